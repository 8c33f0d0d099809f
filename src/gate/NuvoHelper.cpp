/*
 * Each legal button adds its handler in Awake; a click then passes an action to the gate, and the
 * address is read from the settings only when that action runs. OpenURL calls the system directly,
 * so it depends on being called from within a passed action.
 */
#include "gate/NuvoHelper.h"

#include "gate/AgeVerifyMiddleWare.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/os/url_opener.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace Nuvo {
namespace {

void open_setting(const char* key) {
    const std::string url = settings().get<std::string>(key, "");
    // A missing setting and an empty one are treated alike: the key is logged and nothing opens.
    if (url.empty()) {
        log_error("gate", std::string("no address in the setting ") + key);
        return;
    }
    os::open_url(url);
}

void on_click(Object& o, std::function<void()> handler) {
    if (Button* button = o.get_component<Button>()) {
        // The handler is added to the listeners already on the button, which still run on a click.
        button->add_listener(std::move(handler));
    }
}

} // namespace

void NuvoHelper::OpenAgeVerifyMiddleWare(std::function<void()> action) {
    if (AgeVerifyMiddleWare* gate = AgeVerifyMiddleWare::Insance.get()) {
        gate->Show(std::move(action));
    }
}

void NuvoHelper::OpenPrivacy() {
    OpenAgeVerifyMiddleWare([] { open_setting("legal.privacyUrl"); });
}

void NuvoHelper::OpenTermsOfUse() {
    OpenAgeVerifyMiddleWare([] { open_setting("legal.termsUrl"); });
}

void MBPrivacyButton::Awake() {
    on_click(object(), NuvoHelper::OpenPrivacy);
}

void MBTermsOfUseButton::Awake() {
    on_click(object(), NuvoHelper::OpenTermsOfUse);
}

} // namespace Nuvo

void OpenURL::GoToURL(std::string url) {
    os::open_url(url);
}

void OpenURL::Reflect(TypeBuilder<OpenURL>& t) {
    t.method("GoToURL", &OpenURL::GoToURL);
}

// Registered without the namespace, so these two are known by their bare class names.
REGISTER_COMPONENT_AS(Nuvo::MBPrivacyButton, "MBPrivacyButton");
REGISTER_COMPONENT_AS(Nuvo::MBTermsOfUseButton, "MBTermsOfUseButton");
REGISTER_COMPONENT(OpenURL);
