// Obtains the device's app-set identifier once per request through the platform's identifier
// service, whose answer comes on a thread of its own; the main thread polls FinishSetUpId().
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace Common {

class AndroidAppSetId {
public:
    // The process-wide requester.
    static AndroidAppSetId& Instance();

    // Asks the identifier service; a later answer to an earlier request is ignored.
    void Init();
    // Whether the service has answered the last request, with either result.
    bool FinishSetUpId() const;
    // The identifier delivered; empty until the service answered with one.
    std::string AppSetId() const;
    // "AndroidAppSetId.AndroidPluginCallback.onError " and the service's message; empty unless
    // it failed.
    std::string Error() const;

private:
    // What one request's answer writes: the texts first, then the flag that publishes them.
    struct Answer {
        std::string appSetId;
        std::string error;
        std::atomic<bool> finished{false};
    };
    class AndroidPluginCallback;

    std::shared_ptr<Answer> _answer;
};

} // namespace Common
