/*
 * Runs one pop-up from creation to removal as a single routine. Show makes the object and starts
 * Showing, which polls _close once a frame between its two fades and then destroys the object. The
 * listeners added in Awake do no closing themselves: they play a sound and set _close or open the
 * download page. The static inShow and _shown together hold back a second pop-up.
 */
#include "cross_promotion/MBDownloadAllGames.h"

#include "common/CDebug.h"
#include "common/CommonUtils.h"
#include "common/animation/ComponentsAnimationsExtention.h"
#include "common/media/MBSFX.h"
#include "cross_promotion/CPUtils.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace Nuvo {
namespace {

constexpr float kFadeSeconds = 0.35f;

float linear(float t) {
    return t;
}

} // namespace

void MBDownloadAllGames::Show(World& world, std::string clickSound) {
    if (inShow && _shown) {
        return;
    }
    const auto layout = world.load_template("DownloadAllGames");
    if (!layout) {
        Common::CDebug::LogError("can'y find DownloadAllGames");
        return;
    }
    Object& popup = world.instantiate(*layout);
    if (auto* self = popup.get_component<MBDownloadAllGames>()) {
        self->start_routine(self->Showing(std::move(clickSound)));
    }
}

void MBDownloadAllGames::Awake() {
    const Handle<MBDownloadAllGames> self(this);
    for (Transform* close : Common::CommonUtils::RecursiveFindChildren(transform(), "$CloseBtn")) {
        if (Button* button = close->object().get_component<Button>()) {
            button->add_listener([self] {
                if (self) {
                    self->PlayClick();
                    self->_close = true;
                }
            });
        }
    }
    if (auto* download =
            Common::CommonUtils::RecursiveFindChild<Button>(transform(), "$DownloadAll")) {
        download->add_listener([self] {
            if (self) {
                self->PlayClick();
            }
            // The tap leaves _close alone, so the pop-up stays up behind the gate.
            CPUtils::OpenDownloadAllPage();
        });
    }
}

// A pop-up removed with its scene before it faded out must not block the next one.
void MBDownloadAllGames::OnDestroy() {
    inShow = false;
}

Routine MBDownloadAllGames::Showing(std::string clickSound) {
    inShow = true;
    _shown = this;
    _clickSound = std::move(clickSound);
    _close = false;
    CanvasGroup* group = object().get_component<CanvasGroup>();
    if (group) {
        // Starts from transparent; without a canvas group the pop-up appears and goes without a
        // fade.
        group->alpha = 0;
        co_await Common::ComponentsAnimationsExtention::AnimFade(*group, 1, kFadeSeconds, linear);
    }
    // A close tap during the fade-in is kept in _close and acted on here, once the fade has ended.
    while (!_close) {
        co_await next_frame();
    }
    if (group) {
        co_await Common::ComponentsAnimationsExtention::AnimFade(*group, 0, kFadeSeconds, linear);
    }
    // Leads to OnDestroy, which clears inShow and lets Show make the next pop-up.
    world().destroy(object());
}

void MBDownloadAllGames::PlayClick() const {
    if (Common::MBSFX* sfx = Common::MBSFX::Instance.get(); sfx && !_clickSound.empty()) {
        sfx->Play(_clickSound, 1);
    }
}

void MBDownloadAllGames::Reflect(TypeBuilder<MBDownloadAllGames>& t) {
    // A value from the layout lasts only until Showing puts the argument of Show in its place.
    t.field("_clickSound", &MBDownloadAllGames::_clickSound);
}

} // namespace Nuvo

REGISTER_COMPONENT_AS(Nuvo::MBDownloadAllGames, "MBDownloadAllGames");
