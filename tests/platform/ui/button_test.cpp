/*
 * Feeds pointer presses and releases straight into the UiSystem and checks when a Button counts
 * them as a click. A click reaches two kinds of receiver: the onClick calls, which are data and
 * here add to a probe's value, and the listeners added from code, which here raise a local
 * counter. The screen is 1920 by 1080, so canvas units and pixels coincide and positions can be
 * given in either.
 */
#include "platform/engine/probe.h"
#include "test_world.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace ui_testing;
using testing_support::TestProbe;

namespace {

// Two buttons side by side: A at (100, 100)-(300, 200), B at (400, 100)-(600, 200). Each click
// of A adds 1 to the probe's value through onClick.
class ButtonClick : public testing::Test {
protected:
    ButtonClick() {
        world->screen() = {1920, 1080};
        a = &button("A", at(100, 100, 200, 100));
        b = &button("B", at(400, 100, 200, 100));
        a->onClick.calls.push_back({Handle<Object>(&probe.object()), "TestProbe", "Add", {1, {}}});
    }
    Button& button(const std::string& name, const Layout& layout) {
        Object& o = make_element(canvas.object(), name, layout);
        o.add_component<Image>();
        return *o.add_component<Button>();
    }
    void down(Vector2 p) { ui().process_pointer(p, true, true, false); }
    void up(Vector2 p) { ui().process_pointer(p, false, false, true); }
    ui::UiSystem& ui() { return world->system<ui::UiSystem>(); }

    // The world has to be declared before the canvas and the probe, because members are
    // initialised in order and both of those are created inside it.
    testing_support::TestWorld world;
    Canvas& canvas = make_canvas(*world, "Canvas");
    TestProbe& probe = *world->create_object("Probe").add_component<TestProbe>();
    Button* a;
    Button* b;
    static constexpr Vector2 kOnA{200, 150};
    static constexpr Vector2 kOnB{500, 150};
};

TEST_F(ButtonClick, DownAndUpOnTheButtonRunsOnClickAndListeners) {
    int heard = 0;
    a->add_listener([&] { ++heard; });
    down(kOnA);
    EXPECT_TRUE(a->is_held());
    up(kOnA);
    EXPECT_FALSE(a->is_held());
    EXPECT_EQ(probe.value, 1);
    EXPECT_EQ(heard, 1);
}

// Tries two gestures that end on B: one pressed on A, the other pressed at x = 350, in the gap
// between A's right edge at 300 and B's left edge at 400. A click needs both its press and its
// release on the same button.
TEST_F(ButtonClick, ReleasingOverAnotherButtonClicksNeither) {
    int heard_b = 0;
    b->add_listener([&] { ++heard_b; });
    down(kOnA);
    up(kOnB);
    down({350, 150});
    up(kOnB);
    EXPECT_EQ(probe.value, 0);
    EXPECT_EQ(heard_b, 0);
    EXPECT_FALSE(a->is_held());
}

TEST_F(ButtonClick, NotInteractableIgnoresThePointerButStillCatchesIt) {
    a->interactable = false;
    down(kOnA);
    EXPECT_FALSE(a->is_held());
    up(kOnA);
    EXPECT_EQ(probe.value, 0);
    // The disabled button still covers what lies behind it, so the pointer counts as being over
    // the UI.
    EXPECT_TRUE(ui().is_pointer_over_ui(kOnA));
}

TEST_F(ButtonClick, CanvasGroupThatForbidsInteractionLocksButtonsBelow) {
    // The group sits on the canvas object, the parent of both buttons, so its setting reaches them
    // from above.
    auto* group = canvas.object().add_component<CanvasGroup>();
    group->interactable = false;
    down(kOnA);
    up(kOnA);
    EXPECT_EQ(probe.value, 0);

    // A disabled group no longer has a say, although its interactable field is still false.
    group->set_enabled(false);
    down(kOnA);
    up(kOnA);
    EXPECT_EQ(probe.value, 1);
}

TEST_F(ButtonClick, InstantiatedButtonKeepsOnClickButNotCodeListeners) {
    int heard = 0;
    a->add_listener([&] { ++heard; });
    Object& copy = world->instantiate(a->object(), &canvas.object().transform());
    EXPECT_TRUE(copy.get_component<Button>()->listeners.empty());
    copy.get_component<Button>()->Press();
    // The copied call still points at the same probe, so pressing the copy raises the value that A
    // would have raised.
    EXPECT_EQ(probe.value, 1);
    EXPECT_EQ(heard, 0);
}

} // namespace
