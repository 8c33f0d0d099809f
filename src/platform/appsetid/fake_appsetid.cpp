/*
 * Answers stored requests one after another, each on a thread joined at once, so every callback
 * has returned before succeed() or fail() does.
 */
#include "platform/appsetid/fake_appsetid.h"

namespace platform::appsetid {

void FakeAppSetId::succeed(const std::string& id) {
    for (auto& callback : pending) {
        std::jthread([&] { callback->onSuccess(id); }).join();
        ++answered_;
    }
    pending.clear();
}

void FakeAppSetId::fail(const std::string& msg) {
    for (auto& callback : pending) {
        std::jthread([&] { callback->onError(msg); }).join();
        ++answered_;
    }
    pending.clear();
}

} // namespace platform::appsetid
