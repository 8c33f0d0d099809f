/*
 * Each request has an Answer of its own, shared by the callback that fills it and the requester
 * that reads it. The callback stores its text before it sets `finished` with release order, and
 * the getters load the flag with acquire order before they touch a text, so no lock is needed.
 * Before the first Init() the getters report unfinished and empty.
 */
#include "common/AndroidAppSetId.h"

#include "platform/appsetid/appsetid.h"

namespace Common {

class AndroidAppSetId::AndroidPluginCallback : public platform::appsetid::Callback {
public:
    explicit AndroidPluginCallback(std::shared_ptr<Answer> answer) : _answer(std::move(answer)) {}

    void onSuccess(std::string appSetId) override {
        _answer->appSetId = std::move(appSetId);
        _answer->finished.store(true, std::memory_order_release);
    }
    void onError(std::string msg) override {
        _answer->error = "AndroidAppSetId.AndroidPluginCallback.onError " + msg;
        _answer->finished.store(true, std::memory_order_release);
    }

private:
    std::shared_ptr<Answer> _answer;
};

AndroidAppSetId& AndroidAppSetId::Instance() {
    static AndroidAppSetId instance;
    return instance;
}

void AndroidAppSetId::Init() {
    // A callback of an earlier request still holds the old Answer and writes there, so it can't
    // mark this request finished.
    _answer = std::make_shared<Answer>();
    platform::appsetid::service().Init(std::make_shared<AndroidPluginCallback>(_answer));
}

bool AndroidAppSetId::FinishSetUpId() const {
    return _answer && _answer->finished.load(std::memory_order_acquire);
}

std::string AndroidAppSetId::AppSetId() const {
    return FinishSetUpId() ? _answer->appSetId : std::string();
}

std::string AndroidAppSetId::Error() const {
    return FinishSetUpId() ? _answer->error : std::string();
}

} // namespace Common
