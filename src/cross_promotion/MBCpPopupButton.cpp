/*
 * Connects a tap on either button to MenuCP::ShowUI, and switches the button's object off in Start
 * while StartMenu::HasPlayed() is false. The listeners are added in Awake but look the pop-up up
 * at each tap, so it need not exist before then.
 */
#include "cross_promotion/MBCpPopupButton.h"

#include "common/media/MBSFX.h"
#include "cross_promotion/MenuCP.h"
#include "game_flow/StartMenu.h"
#include "level_play/props/PlayTickSound.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

void on_first_button(Object& o, std::function<void()> handler) {
    if (Button* button = o.get_component_in_children<Button>(true)) {
        button->add_listener(std::move(handler));
    }
}

// Asked once, at Start: an object switched off here is not switched on again by this code.
void hide_until_played(Object& o) {
    if (!StartMenu::HasPlayed()) {
        o.set_active(false);
    }
}

} // namespace

namespace Nuvo {

void MBCpPopupButton::Awake() {
    on_first_button(object(), [self = Handle<MBCpPopupButton>(this)] {
        MenuCP* popup = MenuCP::Instance.get();
        if (!self || !popup || popup->IsShown) {
            return;
        }
        // The sound comes after the test above, so a tap while the pop-up is open is silent.
        if (Common::MBSFX* sfx = Common::MBSFX::Instance.get(); sfx && !self->_click.empty()) {
            sfx->Play(self->_click, 1);
        }
        popup->ShowUI();
    });
}

void MBCpPopupButton::Start() {
    hide_until_played(object());
}

void MBCpPopupButton::Reflect(TypeBuilder<MBCpPopupButton>& t) {
    t.field("_click", &MBCpPopupButton::_click);
}

} // namespace Nuvo

void MBCanvasCPButton::Awake() {
    on_first_button(object(), [] {
        if (PlayTickSound* tick = PlayTickSound::Instance.get()) {
            tick->PlayClickSound();
        }
        if (Nuvo::MenuCP* popup = Nuvo::MenuCP::Instance.get()) {
            popup->ShowUI();
        }
    });
}

void MBCanvasCPButton::Start() {
    hide_until_played(object());
}

REGISTER_COMPONENT_AS(Nuvo::MBCpPopupButton, "MBCpPopupButton");
REGISTER_COMPONENT(MBCanvasCPButton);
