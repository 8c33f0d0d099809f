// The attract mode: plays the open level by itself through its hints, one hinted drag after
// another, and goes back to the menu once the level is won. A stage with nothing to hint is
// finished for it after a while. Any press or touch hands the game to the child at once.
#pragma once

#include "platform/engine/reflection.h"

class AutoPlayer : public platform::Behaviour {
public:
    // Real seconds the hint button is shown before it is pressed.
    float pressDelay = 1.5f;
    // Real seconds a stage without hints waits before it is finished for the viewer.
    float stageWithoutHintDelay = 6;
    // Real seconds between the level's end and the way back to the menu.
    float menuDelay = 3;
    // Above 0: the attract mode stays for the whole run and starts the first level by itself
    // after this many real seconds without a press on the menu. At 0 it plays the open level
    // once and a touch ends it for good.
    float menuIdleSeconds = 0;
    // Whether it plays the scene it starts in (false: it starts by waiting on the menu).
    bool playFirstScene = true;

    // Whether a level was played to its end and the menu is open again.
    bool IsDone() const { return done_; }

    void Start() override { playing_ = playFirstScene; }
    void Update() override;
    static void Reflect(platform::TypeBuilder<AutoPlayer>& t);

private:
    void hand_over();
    // On the menu: counts idle time towards a level played by itself.
    void wait_on_menu();
    bool playing_ = true;
    float waited_ = 0;
    bool inLevel_ = false;
    bool leaving_ = false;
    bool done_ = false;
};
