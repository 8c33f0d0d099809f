// The legal links: the privacy notice and the terms of service open in the browser, always
// behind the parental gate. Their addresses are the settings "legal.privacyUrl" and
// "legal.termsUrl".
#pragma once

#include "platform/engine/reflection.h"

#include <functional>
#include <string>

namespace Nuvo {

namespace NuvoHelper {

// Opens the parental gate with `action` as its guarded action; without a gate, nothing happens.
void OpenAgeVerifyMiddleWare(std::function<void()> action);
void OpenPrivacy();
void OpenTermsOfUse();

} // namespace NuvoHelper

// On a button: a click opens the privacy notice behind the gate.
class MBPrivacyButton : public platform::Behaviour {
public:
    void Awake() override;
    static void Reflect(platform::TypeBuilder<MBPrivacyButton>&) {}
};

// On a button: a click opens the terms of service behind the gate.
class MBTermsOfUseButton : public platform::Behaviour {
public:
    void Awake() override;
    static void Reflect(platform::TypeBuilder<MBTermsOfUseButton>&) {}
};

} // namespace Nuvo

// Opens an address with no gate in front; scene data binds it only behind a gate button.
class OpenURL : public platform::Behaviour {
public:
    void GoToURL(std::string url);
    static void Reflect(platform::TypeBuilder<OpenURL>& t);
};
