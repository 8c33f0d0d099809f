// The Escape key. A pop-up that carries this component is closed by it, the one opened last
// first; with no pop-up open, a level goes back to the start menu. In the menu with nothing open
// the key does nothing, so a child's stray press never quits the game.
#pragma once

#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"

#include <vector>

class CloseOnEscape : public platform::Behaviour {
public:
    // What closing the pop-up does; when empty, its object is switched off.
    platform::ActionList closeActions;

    // Closes this pop-up.
    void Close();
    // The key was pressed in `world`: closes the pop-up opened last, or leaves a level for the
    // start menu. False when there was nothing to do.
    static bool Escape(platform::World& world);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(platform::TypeBuilder<CloseOnEscape>& t);

private:
    // The open pop-ups, in the order they opened.
    inline static std::vector<platform::Handle<CloseOnEscape>> open_;
};
