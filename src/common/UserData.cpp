/*
 * Counts runs and records the first version, going to the preferences store on each call because
 * the object keeps no fields of its own.
 */
#include "common/UserData.h"

#include "common/_generatedData.h"
#include "platform/prefs/prefs.h"

namespace Common {
namespace {
constexpr const char* kSessions = "cmb_ud_Sessions";
constexpr const char* kFirstVersion = "cmd_frstversion";
} // namespace

UserData& UserData::Instance() {
    static UserData instance;
    return instance;
}

UserData::UserData() {
    // With no count stored this writes 0 + 1 = 1. Constructing a second UserData would count the
    // same run twice, so go through Instance().
    SetSessions(Sessions() + 1);
    SetFirstVersion(_generatedData::Version);
}

int UserData::Sessions() const {
    return platform::prefs::preferences().get_int(kSessions, 0);
}

void UserData::SetSessions(int sessions) {
    platform::prefs::preferences().set_int(kSessions, sessions);
}

float UserData::FirstVersion() const {
    return platform::prefs::preferences().get_float(kFirstVersion, 0);
}

void UserData::SetFirstVersion(float version) {
    auto& store = platform::prefs::preferences();
    if (!store.has_key(kFirstVersion)) {
        store.set_float(kFirstVersion, version);
    }
}

} // namespace Common
