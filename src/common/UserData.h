// The run counter and the first version ever installed, kept in the preferences store.
#pragma once

namespace Common {

class UserData {
public:
    // The process-wide record; making it counts this run.
    static UserData& Instance();

    // Counts one more run ("cmb_ud_Sessions") and keeps this build's version as the first one
    // ("cmd_frstversion") unless one is stored already.
    UserData();

    // The number of runs, this one included.
    int Sessions() const;
    void SetSessions(int sessions);
    // The build version of the first run, 0 before it is known.
    float FirstVersion() const;
    // Stores `version` only when no first version is stored yet.
    void SetFirstVersion(float version);
};

} // namespace Common
