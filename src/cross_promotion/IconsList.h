// The icon page: two sibling apps with their icons and names, from the icons the storage holds.
// Without any icon to show it removes itself.
#pragma once

#include "cross_promotion/IconGameItem.h"
#include "platform/engine/reflection.h"

#include <string>
#include <vector>

class IconsList : public platform::Behaviour {
public:
    inline static platform::Handle<IconsList> Instance;

    // This game's own bundle id, never listed.
    std::string currentGameBundleId;
    // The items to fill, at least two.
    std::vector<platform::Handle<IconGameItem>> Icons;

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<IconsList>& t);
};
