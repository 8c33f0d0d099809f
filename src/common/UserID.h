// The device identity: the app-set identifier, obtained once, kept in the preferences store
// ("@AASID"), sent to the promotion server as the user id and given to analytics as theirs.
#pragma once

#include "platform/engine/reflection.h"

#include <string>

namespace Common {

class UserID : public platform::Behaviour {
public:
    // The live identity component, empty when there is none.
    static platform::Handle<UserID> Instance;

    // The stored identifier, empty until it is known.
    static std::string GetUserIDFV();

    // True when the identifier is known (or was never asked for); false while it is obtained,
    // and for the rest of the run when obtaining it failed.
    bool IsReady() const { return _isReady; }

    // Becomes the instance (a second copy destroys its own object) and, unless an identifier is
    // stored, asks for one and watches for the answer.
    void Awake() override;

    static void Reflect(platform::TypeBuilder<UserID>& t);

private:
    static std::string _androidAppSetID();
    static void _setAndroidAppSetID(const std::string& id);
    // Waits frame by frame for the answer, warning after 5 and 10 seconds, then stores it and,
    // once the hosted backend is ready, hands it to analytics.
    platform::Routine _androidAatchdog();

    bool _isReady = true;
};

} // namespace Common
