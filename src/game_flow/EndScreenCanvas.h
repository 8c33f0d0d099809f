// The end screen of a level: hidden until the picture of the pizza is taken, then it shows its
// content, the sibling apps' promotion buttons and one suggested level per slot, picked at
// random and never the level just played.
#pragma once

#include "cross_promotion/MBCPButton.h"
#include "game_flow/LevelObject.h"
#include "platform/engine/reflection.h"

#include <vector>

class EndScreenCanvas : public platform::Behaviour {
public:
    inline static platform::Handle<EndScreenCanvas> instance;
    // The screen's content, inactive until the reveal; may be empty.
    platform::Handle<platform::Object> container;
    // Seconds between the wake-up and the reveal.
    float wakeUpDelay = 0;
    // Candidate tiles of the two suggestion slots; a tile's object name is its level's name.
    std::vector<platform::Handle<LevelObject>> firstLevelsColumns;
    std::vector<platform::Handle<LevelObject>> secondLevelsColumns;
    // Every promotion button below the screen, inactive ones included (collected at creation).
    std::vector<platform::Handle<Nuvo::MBCPButton>> mbCPButtons;

    // Reveals the screen after wakeUpDelay (called once the picture is taken).
    void WakeUp();
    // The reveal: promotion buttons refreshed, content on, one random other level per slot.
    void WakeUpFunction();

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<EndScreenCanvas>& t);

private:
    // Shows the first tile of `tiles` that is a level other than the one played and other
    // than `shown`; returns its name, or "" when none qualifies.
    std::string show_first_other(const std::vector<platform::Handle<LevelObject>>& tiles,
                                 const std::string& shown) const;
};
