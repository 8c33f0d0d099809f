// The shipped scenes through a minute of the window changing size every frame, with a made-up
// notch: no transform or rectangle ever holds a number that is not finite, and once the window
// is back to its first size the safe-area panels sit over the safe area again.
#include "layout/CanvasSafeArea.h"
#include "level_play/stages/LevelManager.h"
#include "platform/prefs/prefs.h"
#include "platform/render/scene/camera.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

using namespace platform;

namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The first object (by path) with a transform or rectangle that is not finite, or "".
std::string FirstNotFinite(const Object& o, const std::string& parent) {
    // NotFinite passes an empty parent, so a root named Canvas reads "/Canvas" and its child Panel
    // "/Canvas/Panel".
    const std::string path = parent + "/" + o.name;
    const Transform& t = o.transform();
    // The local values are what an object stores itself, while position() also depends on its
    // parents, so both are tested.
    if (!Finite(t.local_position()) || !Finite(t.local_rotation()) || !Finite(t.local_scale()) ||
        !Finite(t.position())) {
        return path;
    }
    // The stored sizes and anchors are tested along with the rectangle worked out from them,
    // because a finite anchor can still lead to a rectangle that is not finite.
    if (const auto* rect = o.get_component<RectTransform>()) {
        const ui::Rect r = rect->rect();
        if (!Finite(rect->sizeDelta) || !Finite(rect->anchoredPosition) ||
            !Finite(rect->anchorMin) || !Finite(rect->anchorMax) || !Finite(Vector2(r.x, r.y)) ||
            !Finite(Vector2(r.width, r.height))) {
            return path + " (rectangle)";
        }
    }
    // Parents are tested before their children, so the path that comes back names the topmost bad
    // object on its branch and not something that merely inherited the bad value.
    for (const auto& child : o.children()) {
        if (std::string bad = FirstNotFinite(*child, path); !bad.empty()) {
            return bad;
        }
    }
    return "";
}

class Resizing : public testing::TestWithParam<int> {
protected:
    Resizing() {
        prefs::set_preferences(nullptr);
        // At 1/60 s a frame, the 3600 frames of the test make one minute, however fast the machine
        // runs.
        world.time().set_fixed_frame_delta(1.0 / 60.0);
        world.screen() = {1280, 720, 96, {60, 30, 60, 0}};
    }
    std::string NotFinite() const {
        for (const auto& root : world.roots()) {
            if (std::string bad = FirstNotFinite(*root, ""); !bad.empty()) {
                return bad;
            }
        }
        return "";
    }

    // Must stay declared before the world, whose initialiser reads it.
    std::filesystem::path assets = std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets";
    World world{{assets,
                 {"MainMenu", "GameOriginal", "GameHalloween", "GameChristmas", "GameCandy",
                  "GameUnicorn", "GameAnimals", "GameUSA"}}};
};

TEST_P(Resizing, AMinuteOfNewSizesEveryFrameLeavesEveryTransformFinite) {
    // The parameter is an index into the world's scene list: 0 opens MainMenu, 1 opens
    // GameOriginal.
    world.open_scene(GetParam());
    world.step();
    // A fixed seed gives the same sizes on every run, so a failing frame number can be reproduced.
    std::mt19937 random(7);
    const Screen extremes[] = {{1, 1}, {10000, 100}, {100, 10000}, {0, 0}, {1, 720}};
    for (int frame = 0; frame < 3600; ++frame) {
        Screen& screen = world.screen();
        // Once a second the next extreme replaces the random size: frame 0 takes 1 x 1, frame 60
        // takes 10000 x 100, and frame 300 starts over. Width and height are copied alone, which
        // keeps the insets of the notch. The random branch adds 1, so a size of zero comes from
        // the extremes alone.
        if (frame % 60 == 0) {
            const Screen& e = extremes[(frame / 60) % std::size(extremes)];
            screen.width = e.width;
            screen.height = e.height;
        } else {
            screen.width = static_cast<int>(random() % 2000) + 1;
            screen.height = static_cast<int>(random() % 1200) + 1;
        }
        // Completing a stage every two seconds takes the level onwards, so later stages are
        // resized as well.
        if (GetParam() == 1 && frame % 120 == 0) {
            if (LevelManager* level = LevelManager::instance.get()) {
                level->CompleteCurrentStage();
            }
        }
        world.step();
        const std::string bad = NotFinite();
        ASSERT_EQ(bad, "") << "frame " << frame << " at " << screen.width << " x " << screen.height;
    }
    // The insets were never touched, so restoring the two sizes restores the whole first screen.
    world.screen().width = 1280;
    world.screen().height = 720;
    world.step();
    world.step();
    for (Common::CanvasSafeArea* safe : world.find_components<Common::CanvasSafeArea>()) {
        if (safe->SafeAreaRect && safe->is_active_and_enabled()) {
            // 1280 - 60 - 60 leaves a width of 1160, and 720 - 30 - 0 a height of 690.
            EXPECT_EQ(safe->SafeAreaRect->rect(), (ui::Rect{60, 30, 1160, 690}))
                << safe->object().name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MenuAndLevel, Resizing, testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Menu" : "Level"; });

} // namespace
