// An app-set identifier service for tests: keeps each request until the test answers it.
#pragma once

#include "platform/appsetid/appsetid.h"

namespace platform::appsetid {

class FakeAppSetId : public AppSetIdService {
public:
    void Init(std::shared_ptr<Callback> callback) override {
        pending.push_back(std::move(callback));
    }

    // Answers every pending request with `id` (on a thread of its own, as the real plugin may).
    void succeed(const std::string& id);
    // Answers every pending request with the error `msg`.
    void fail(const std::string& msg);

    std::vector<std::shared_ptr<Callback>> pending;
    int requests() const { return answered_ + static_cast<int>(pending.size()); }

private:
    int answered_ = 0;
};

} // namespace platform::appsetid
