/*
 * Start replaces the button's listeners with one that hands the calls to the gate, so the gate
 * must exist by then; otherwise the button keeps the listeners it had.
 */
#include "gate/ButtonAgeVerifyMiddleWare.h"

#include "gate/AgeVerifyMiddleWare.h"
#include "platform/ui/ui.h"

using namespace platform;

void ButtonAgeVerifyMiddleWare::Start() {
    SetUp(listeners);
}

void ButtonAgeVerifyMiddleWare::SetUp(ActionList givenListeners) {
    Button* button = object().get_component<Button>();
    if (!AgeVerifyMiddleWare::Insance || !button) {
        return;
    }
    button->listeners.clear();
    button->add_listener([calls = std::move(givenListeners)] {
        // The gate is looked up at the click, as the one seen during set-up may be gone. The calls
        // are copied into the action because it runs after this handler has returned.
        if (AgeVerifyMiddleWare* gate = AgeVerifyMiddleWare::Insance.get()) {
            gate->Show([calls] { calls.Invoke(); });
        }
    });
}

void ButtonAgeVerifyMiddleWare::Reflect(TypeBuilder<ButtonAgeVerifyMiddleWare>& t) {
    t.field("listeners", &ButtonAgeVerifyMiddleWare::listeners)
        .field("gameName", &ButtonAgeVerifyMiddleWare::gameName);
}

REGISTER_COMPONENT(ButtonAgeVerifyMiddleWare);
