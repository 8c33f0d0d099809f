// The level map's focus zoom: the tile the snapping row centres zooms in, the one it leaves
// zooms out, with a sound each time the focus moves.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

class UIZoomScroll : public platform::Behaviour {
public:
    // Played each time the focus moves (a clip path below assets/).
    std::string LevelSelectorFocusSound;
    // Index of the tile in focus; -1 before the first.
    int nearest = -1;
    // Parent whose direct children are the tiles.
    platform::Handle<platform::RectTransform> sizeParent;
    // The tiles, in child order, collected at start.
    std::vector<platform::Handle<platform::RectTransform>> contentList;

    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<UIZoomScroll>& t);

private:
    // Plays `state` on the tile's state machine.
    void play(std::size_t tile, const char* state) const;
    void set_play_button(std::size_t tile, bool active) const;
};
