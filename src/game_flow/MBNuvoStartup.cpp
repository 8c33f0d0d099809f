/*
 * Runs the start-up as one routine: Awake claims the shared instance and starts StartUp, which
 * waits frame by frame for the backend's answer and goes on only after a positive one. From there
 * the order counts, since the links must be in CPDefaultData before CPData::Init receives it.
 */
#include "game_flow/MBNuvoStartup.h"

#include "common/KeepFirstInstance.h"
#include "common/UserData.h"
#include "common/media/MBSFX.h"
#include "platform/backend/backend.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"

#include <memory>
#include <optional>

using namespace platform;

namespace Nuvo {
namespace {

constexpr std::string_view kModule = "MBNuvoStartup";

} // namespace

void MBNuvoStartup::Awake() {
    // Kept from the start, also when the core fails, so that no later scene starts it again.
    if (Common::KeepFirstInstance(instance, *this)) {
        start_routine(StartUp());
    }
}

Routine MBNuvoStartup::StartUp() {
    log_info(kModule, "session " + std::to_string(Common::UserData::Instance().Sessions()));
    // Shared with the answer, which may come after this object is gone.
    auto started = std::make_shared<std::optional<bool>>();
    backend::backend().initialize("production", [started](bool ok) { *started = ok; });
    // An empty optional means no answer yet; a stored false is an answer too, and ends the wait.
    while (!started->has_value()) {
        co_await next_frame();
    }
    // The first star reaches the optional and the second its bool; with one star the test would
    // only ask whether an answer came.
    if (!**started) {
        log_error(kModule, "the services core did not start: no cross-promotion in this run");
        co_return;
    }
    // Replaces the whole entry, so a value loaded through reflection is lost here; a link absent
    // from the settings becomes an empty string.
    CPDefaultData.DefaultDonwnloadAll = {
        .GooglePlayLink = settings().get<std::string>("cp.developerPageLink", ""),
        .AppleStoreLink = settings().get<std::string>("cp.bundlePageLink", "")};
    CPData::Init(*this, CPDefaultData);
    object().add_component<CPServer>();
    object().add_component<Common::MBSFX>();
    const char* layout =
        _screenOrientation == EScreenOrientation::PORTRAIT ? "MenuCPProtrait" : "MenuCPLandscape";
    if (auto popup = world().load_template(layout)) {
        world().instantiate(*popup);
    }
}

void MBNuvoStartup::Reflect(TypeBuilder<MBNuvoStartup>& t) {
    t.field("_screenOrientation", &MBNuvoStartup::_screenOrientation)
        .field("CPDefaultData", &MBNuvoStartup::CPDefaultData);
}

} // namespace Nuvo

REGISTER_COMPONENT_AS(Nuvo::MBNuvoStartup, "MBNuvoStartup");
