/*
 * Obtains the app set ID, keeps it in the preferences store and hands a newly fetched one to the
 * backend as the user id. Awake is ready at once when an ID is stored; otherwise it starts the
 * plugin and a routine that polls it every frame.
 */
#include "common/UserID.h"

#include "common/AndroidAppSetId.h"
#include "common/CDebug.h"
#include "common/KeepFirstInstance.h"
#include "platform/backend/backend.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

namespace Common {
namespace {
constexpr const char* kAppSetIdKey = "@AASID";
} // namespace

platform::Handle<UserID> UserID::Instance;

std::string UserID::GetUserIDFV() {
    return _androidAppSetID();
}

std::string UserID::_androidAppSetID() {
    return platform::prefs::preferences().get_string(kAppSetIdKey);
}

void UserID::_setAndroidAppSetID(const std::string& id) {
    platform::prefs::preferences().set_string(kAppSetIdKey, id);
}

void UserID::Awake() {
    if (!KeepFirstInstance(Instance, *this)) {
        return;
    }
    _isReady = true;
    if (const std::string stored = _androidAppSetID(); !stored.empty()) {
        platform::log_info("UserID", "AppSetID was be saved :" + stored);
        return;
    }
    _isReady = false;
    AndroidAppSetId::Instance().Init();
    start_routine(_androidAatchdog());
}

platform::Routine UserID::_androidAatchdog() {
    AndroidAppSetId& plugin = AndroidAppSetId::Instance();
    double elapsed = 0;
    bool warned5 = false;
    bool warned10 = false;
    while (!plugin.FinishSetUpId()) {
        // Unscaled time keeps the count running when game time is slowed or paused.
        elapsed += world().time().unscaled_delta();
        // The limits only log, once each, and the wait goes on. If one long frame takes elapsed
        // from 0 to 12, the 10 message comes first and the 5 message on the next pass.
        if (elapsed > 10 && !warned10) {
            CDebug::LogError("_androidAatchdog timeover 10");
            warned10 = true;
        } else if (elapsed > 5 && !warned5) {
            CDebug::LogError("_androidAatchdog timeover 5");
            warned5 = true;
        }
        co_await platform::next_frame();
    }
    const std::string id = plugin.AppSetId();
    if (id.empty()) {
        CDebug::LogError(plugin.Error());
        // Nothing is stored and _isReady stays false, so the next run fetches again.
        co_return;
    }
    _setAndroidAppSetID(id);
    platform::prefs::preferences().save();
    // Ready means the ID is stored; it does not wait for the backend below.
    _isReady = true;
    platform::log_info("UserID", "AppSetID ready :" + id);
    while (!platform::backend::backend().ready()) {
        co_await platform::next_frame();
    }
    platform::backend::backend().set_user_id(id);
}

void UserID::Reflect(platform::TypeBuilder<UserID>&) {}

} // namespace Common

REGISTER_COMPONENT_AS(Common::UserID, "UserID");
