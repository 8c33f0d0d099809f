/*
 * Feeds pointer frames to the UI system and checks which objects receive which events, then checks
 * how UI components load from scene files. The pointer tests share one scheme: recorders on the
 * elements append "tag:Event" strings to the fixture's `events`, so a single list shows the
 * receivers as well as the order. A frame is a position with three flags, pressed, held and
 * released, and a gesture is a sequence of such frames. `UiHitTest` covers picking, bubbling and
 * clicks, and `UiDrag` covers the change from press to drag. The scene tests write JSON into a
 * test world's assets before opening the scene.
 */
#include "platform/input/input.h"
#include "test_world.h"
#include "ui_test_support.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace ui_testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A canvas with a full-screen backdrop, and two overlapping panels on top of it:
//   Back  (0, 0)-(1920, 1080)   Left (100, 100)-(600, 600)   Right (400, 100)-(900, 600)
class UiHitTest : public testing::Test {
protected:
    // Creation order is sibling order, so Right lies above Left and Left above Back. The screen
    // has the canvas's reference size, which makes one canvas unit one pixel and lets the tests
    // use layout numbers as pointer positions.
    UiHitTest() {
        world->screen() = {1920, 1080};
        back = &element(canvas.object(), "Back", at(0, 0, 1920, 1080));
        left = &element(canvas.object(), "Left", at(100, 100, 500, 500));
        right = &element(canvas.object(), "Right", at(400, 100, 500, 500));
    }
    // An element with an Image and a recorder of its pointer events.
    Object& element(Object& parent, const std::string& name, const Layout& layout) {
        Object& o = make_element(parent, name, layout);
        o.add_component<Image>();
        record(o);
        return o;
    }
    // Kept apart from `element` so that a test can record events on an object that has no Image.
    // The tag is taken from the object's name.
    void record(Object& o) {
        auto* recorder = o.add_component<PointerRecorder>();
        recorder->log = &events;
        recorder->tag = o.name;
    }
    // A press and release at one point in a single frame.
    void tap(Vector2 at) { ui().process_pointer(at, true, true, true); }
    ui::UiSystem& ui() { return world->system<ui::UiSystem>(); }

    testing_support::TestWorld world;
    Canvas& canvas = make_canvas(*world, "Canvas");
    Object* back;
    Object* left;
    Object* right;
    std::vector<std::string> events;
};

TEST_F(UiHitTest, LaterSiblingIsOnTop) {
    // (500, 300) lies in the overlap of Left and Right, x 400 to 600, and over Back as well.
    tap({500, 300});
    EXPECT_THAT(events, ElementsAre("Right:Down", "Right:Up", "Right:Click"));
}

TEST_F(UiHitTest, HigherSortingOrderCanvasIsOnTopWhateverItsCreationOrder) {
    canvas.sortingOrder = 5;
    // Created later but with order 1 against 5, its full-screen element must stay behind Left at
    // (150, 150).
    Canvas& lower = make_canvas(*world, "Lower", 1);
    element(lower.object(), "Below", at(0, 0, 1920, 1080));
    tap({150, 150});
    EXPECT_THAT(events, ElementsAre("Left:Down", "Left:Up", "Left:Click"));
}

TEST_F(UiHitTest, ElementsThatDoNotCatchRaysAreSeenThrough) {
    // Right would otherwise win at (500, 300); without its raycast target the tap falls to Left,
    // the next one down.
    right->get_component<Image>()->raycastTarget = false;
    Object& label = make_element(*back, "Label", at(400, 100, 500, 500));
    label.add_component<Text>()->text = "labels let the pointer through by default";
    record(label);
    tap({500, 300});
    EXPECT_THAT(events, ElementsAre("Left:Down", "Left:Up", "Left:Click"));
}

TEST_F(UiHitTest, InactiveObjectsAndDisabledImagesAreNotHit) {
    right->set_active(false);
    // Disabling the Image is enough to take Left out of picking: the object and its recorder stay
    // active, yet the tap goes on to Back.
    left->get_component<Image>()->set_enabled(false);
    tap({500, 300});
    EXPECT_THAT(events, ElementsAre("Back:Down", "Back:Up", "Back:Click"));
}

TEST_F(UiHitTest, EventsBubbleToTheNearestAncestorWithAHandler) {
    Object& holder = make_element(*right, "Holder", {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
    // Centred in Right at (650, 350), exactly where the tap lands. Neither Icon nor Holder has a
    // handler, so the events climb two levels to Right's recorder.
    Object& icon = make_element(holder, "Icon", {.sizeDelta = {50, 50}});
    icon.add_component<Image>();
    tap({650, 350});
    EXPECT_THAT(events, ElementsAre("Right:Down", "Right:Up", "Right:Click"));
}

TEST_F(UiHitTest, AnswersWhetherThePointerIsOverTheUi) {
    // Back covers the whole screen and would make each position count as over the UI.
    back->set_active(false);
    EXPECT_TRUE(ui().is_pointer_over_ui({150, 150}));
    EXPECT_FALSE(ui().is_pointer_over_ui({1000, 800}));
    // Left is still active under the same point, so the change to false comes from the canvas
    // alone.
    canvas.set_enabled(false);
    EXPECT_FALSE(ui().is_pointer_over_ui({150, 150}));
}

TEST_F(UiHitTest, CanvasGroupThatLetsRaysThroughHidesItsWholeSubtree) {
    auto* group = right->add_component<CanvasGroup>();
    group->blocksRaycasts = false;
    // The child has an Image of its own filling Right, so this fails if the group affects just the
    // object it sits on.
    make_element(*right, "Child", at(0, 0, 500, 500)).add_component<Image>();
    tap({800, 300});
    EXPECT_THAT(events, ElementsAre("Back:Down", "Back:Up", "Back:Click"));

    // With Back and Left gone, a true answer could come only from Right or its child.
    back->set_active(false);
    left->set_active(false);
    EXPECT_FALSE(ui().is_pointer_over_ui({800, 300}));
}

// The press starts on Left, moves while held to a point over Right, and ends there. Left still
// gets the Up because it took the press, but no Click; Right gets nothing, as the press did not
// begin on it.
TEST_F(UiHitTest, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
    ui().process_pointer({150, 150}, true, true, false);
    ui().process_pointer({800, 300}, false, true, false);
    ui().process_pointer({800, 300}, false, false, true);
    EXPECT_THAT(events, ElementsAre("Left:Down", "Left:Up"));
}

TEST_F(UiHitTest, LostPointerEndsThePressWithoutAClick) {
    ui().process_pointer({150, 150}, true, true, false);
    // No flag is set although a press is open, which is how a lost pointer looks. That ends the
    // press with an Up, and the release in the next frame finds nothing left to end.
    ui().process_pointer({150, 150}, false, false, false);
    ui().process_pointer({150, 150}, false, false, true);
    EXPECT_THAT(events, ElementsAre("Left:Down", "Left:Up"));
}

TEST_F(UiHitTest, PressedObjectDestroyedBeforeReleaseGetsNothing) {
    // Driven through the world's input, which the UI reads every frame.
    ui();
    Input& input = world->system<Input>();
    // Each injected change is followed by a step, so press, destruction and release fall into
    // separate frames.
    input.inject_pointer_move({150, 150});
    input.inject_pointer_down();
    world->step();
    // The UI system has seen the press on Left by now. The later release must reach neither the
    // destroyed object nor whatever lies beneath it, so Down stays the single entry.
    world->destroy(*left);
    world->step();
    input.inject_pointer_up();
    world->step();
    EXPECT_THAT(events, ElementsAre("Left:Down"));
}

TEST_F(UiHitTest, NestedCanvasIsHitInItsOwnSortingOrder) {
    Canvas& nested = *make_element(*left, "Popup", {}).add_component<Canvas>();
    // By tree order the popup's panel would cover Back, since it hangs below Left, a later
    // sibling. Order -1 puts the nested canvas behind the outer one at 0, so Back takes the tap at
    // (1000, 800), a point outside both Left and Right.
    nested.sortingOrder = -1;
    element(nested.object(), "PopupPanel", at(0, 0, 1920, 1080));
    tap({1000, 800});
    EXPECT_THAT(events, ElementsAre("Back:Down", "Back:Up", "Back:Click"));
}

// A list that takes drags, (100, 100)-(900, 400), holding an item that does not, at
// (150, 150)-(250, 250). Both record their events.
class UiDrag : public testing::Test {
protected:
    UiDrag() {
        world->screen() = {1920, 1080};
        list = &element(canvas.object(), "List", at(100, 100, 800, 300));
        list->takes_drags = true;
        // Placed relative to the list: 100 + 50 puts its corner at (150, 150). As its child, the
        // item passes drags it does not take up to the list.
        item = &element(list->object(), "Item", at(50, 50, 100, 100));
    }
    PointerRecorder& element(Object& parent, const std::string& name, const Layout& layout) {
        Object& o = make_element(parent, name, layout);
        o.add_component<Image>();
        auto* recorder = o.add_component<PointerRecorder>();
        recorder->log = &events;
        recorder->tag = name;
        return *recorder;
    }
    // A gesture is one `down`, some `move` calls and one `up`, each a frame of its own. `up`
    // clears the held flag, so the release frame differs from a move in both flags.
    void down(Vector2 p) { ui().process_pointer(p, true, true, false); }
    void move(Vector2 p) { ui().process_pointer(p, false, true, false); }
    void up(Vector2 p) { ui().process_pointer(p, false, false, true); }
    ui::UiSystem& ui() { return world->system<ui::UiSystem>(); }

    testing_support::TestWorld world;
    Canvas& canvas = make_canvas(*world, "Canvas");
    PointerRecorder* list;
    PointerRecorder* item;
    std::vector<std::string> events;
    // The centre of the item, with 50 pixels to each of its edges.
    static constexpr Vector2 kOnItem{200, 200};
};

TEST_F(UiDrag, MovementWithinTheThresholdStillClicks) {
    down(kOnItem);
    // The distance is measured along the diagonal: about 8.5 pixels, below the 10 at which a drag
    // may start.
    move(kOnItem + Vector2(6, 6));
    up(kOnItem + Vector2(6, 6));
    EXPECT_THAT(events, ElementsAre("Item:Down", "Item:Up", "Item:Click"));
}

TEST_F(UiDrag, MovementPastTheThresholdDragsTheNearestReceiverAndThePressLetsGoUnclicked) {
    down(kOnItem);
    // Crossing the threshold does it all in one frame: the item gets its Up without a Click, then
    // the list gets BeginDrag and a first Drag. That Drag carries the whole way from the press,
    // (11, 0), so the list doesn't lag behind the pointer.
    move(kOnItem + Vector2(11, 0));
    // The pointer rests for a frame, which adds no Drag event.
    move(kOnItem + Vector2(11, 0));
    move(kOnItem + Vector2(40, -5));
    up(kOnItem + Vector2(40, -5));
    EXPECT_THAT(events, ElementsAre("Item:Down", "Item:Up", "List:BeginDrag", "List:Drag",
                                    "List:Drag", "List:EndDrag"));
    // The second delta counts from the previous position: 40 - 11 = 29 and -5 - 0 = -5.
    EXPECT_THAT(list->drag_deltas, ElementsAre(Vector2(11, 0), Vector2(29, -5)));
}

TEST_F(UiDrag, PressedObjectThatTakesDragsGetsThemItself) {
    // The search for a receiver begins at the pressed object, so the list, which takes drags too,
    // is not reached. The item still gets its Up before BeginDrag.
    item->takes_drags = true;
    down(kOnItem);
    move(kOnItem + Vector2(0, 30));
    up(kOnItem + Vector2(0, 30));
    EXPECT_THAT(events,
                ElementsAre("Item:Down", "Item:Up", "Item:BeginDrag", "Item:Drag", "Item:EndDrag"));
}

TEST_F(UiDrag, LostPointerEndsTheDrag) {
    down(kOnItem);
    move(kOnItem + Vector2(30, 0));
    // With no flag set the drag ends at once. The move and release that follow belong to no press
    // and log nothing.
    ui().process_pointer(kOnItem + Vector2(30, 0), false, false, false);
    move(kOnItem + Vector2(60, 0));
    up(kOnItem + Vector2(60, 0));
    EXPECT_THAT(events,
                ElementsAre("Item:Down", "Item:Up", "List:BeginDrag", "List:Drag", "List:EndDrag"));
}

TEST_F(UiDrag, WithoutADragReceiverAPressMovedFarStillClicksWhenReleasedOverIt) {
    list->takes_drags = false;
    down(kOnItem);
    // x = 240 is still inside the item, which ends at 250. Without a receiver the distance alone
    // doesn't cancel the click.
    move(kOnItem + Vector2(40, 0));
    up(kOnItem + Vector2(40, 0));
    EXPECT_THAT(events, ElementsAre("Item:Down", "Item:Up", "Item:Click"));
}

TEST_F(UiDrag, DisabledReceiverIsPassedOverForTheNextOneUp) {
    Object& panel = make_element(canvas.object(), "Panel", at(0, 0, 1920, 1080));
    // Panel's bottom-left corner is the canvas's own, so the list and item stay where `kOnItem`
    // expects them. Panel has no Image and can be reached only by climbing from the item.
    list->object().transform().set_parent(&panel.transform());
    auto* outer = panel.add_component<PointerRecorder>();
    outer->log = &events;
    outer->tag = "Panel";
    outer->takes_drags = true;
    list->set_enabled(false);
    down(kOnItem);
    move(kOnItem + Vector2(30, 0));
    up(kOnItem + Vector2(30, 0));
    EXPECT_THAT(events, ElementsAre("Item:Down", "Item:Up", "Panel:BeginDrag", "Panel:Drag",
                                    "Panel:EndDrag"));
}

// `distance` is how far the pointer moves, in screen pixels, and `drags` whether that should start
// a drag at the given `dpi`.
struct ThresholdCase {
    const char* name;
    float dpi;
    float distance;
    bool drags;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) {
    *out << c.name;
}

class UiDragThreshold : public UiDrag, public testing::WithParamInterface<ThresholdCase> {};

TEST_P(UiDragThreshold, GrowsWithTheScreenDensityAboveNinetySixDpi) {
    world->screen().dpi = GetParam().dpi;
    down(kOnItem);
    move(kOnItem + Vector2(0, GetParam().distance));
    // Released back at the starting point, so the outcome hangs on the distance reached during the
    // move.
    up(kOnItem);
    EXPECT_EQ(std::ranges::count(events, "List:BeginDrag"), GetParam().drags ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    , UiDragThreshold,
    testing::Values(ThresholdCase{"TenPixelsAt96Dpi", 96, 10, false},
                    ThresholdCase{"JustPastTenAt96Dpi", 96, 10.5f, true},
                    ThresholdCase{"TenPixelsAtLowDensity", 48, 10.5f, true},
                    ThresholdCase{"DoubleAtDoubleDensity", 192, 19.5f, false},
                    ThresholdCase{"PastDoubleAtDoubleDensity", 192, 20.5f, true}),
    [](const testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

TEST(UiSceneData, ReadsAUiTreeFromASceneFile) {
    testing_support::TestWorld world({"Menu"});
    // The sprite and the scene are both written before the scene is opened, so the button's
    // picture can be found.
    world.assets.write_picture("sprites/ui/button.svg");
    world.assets.write("scenes/Menu.json", R"({"objects": [
        { "name": "HUD", "components": [ { "type": "Canvas", "referenceResolution": [960, 540],
                                           "matchWidthOrHeight": 1, "sortingOrder": 2 } ],
          "children": [
            { "name": "Play", "components": [
                { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                  "pivot": [0.5, 0], "sizeDelta": [300, 120], "anchoredPosition": [0, 40] },
                { "type": "Image", "sprite": "sprites/ui/button.svg", "color": "#FFCC66",
                  "fillAmount": 0.5, "raycastTarget": true, "preserveAspect": true },
                { "type": "CanvasGroup", "alpha": 0.5, "interactable": true,
                  "blocksRaycasts": true },
                { "type": "Button", "interactable": true, "onClick": [] } ],
              "children": [
                { "name": "Label", "components": [
                    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                      "sizeDelta": [0, 0] },
                    { "type": "Text", "text": "<b>Play</b>", "fontSize": 48, "color": "#000000",
                      "alignment": "Center", "wrap": false, "raycastTarget": true } ] } ] } ] } ]})");
    world->screen() = {1920, 1080};
    world->open_scene(0);

    Object* play = world->find_object("Play");
    ASSERT_NE(play, nullptr);
    // The canvas scale is 1080 / 540 = 2. In canvas units the button is centred on x = 480, so it
    // spans from 480 - 150 = 330 and starts at y = 40; doubled, that is (660, 80) with size 600 x
    // 240.
    EXPECT_EQ(play->get_component<RectTransform>()->rect(), (ui::Rect{660, 80, 600, 240}));
    const Text* label = world->find_component<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment, TextAlignment::Center);
    EXPECT_FALSE(label->wrap);
    // Anchors from 0 to 1 with a zero `sizeDelta` stretch the label over its whole parent, so both
    // rects are equal.
    EXPECT_EQ(label->object().get_component<RectTransform>()->rect(),
              (ui::Rect{660, 80, 600, 240}));
    EXPECT_TRUE(world->system<ui::UiSystem>().is_pointer_over_ui({960, 200}));
}

// `component` is a JSON object inserted into the scene as it stands, and `message` is text that
// the logged error must contain.
struct BadValueCase {
    const char* name;
    const char* component;
    const char* message;
};

void PrintTo(const BadValueCase& c, std::ostream* out) {
    *out << c.name;
}

class UiBadData : public testing::TestWithParam<BadValueCase> {};

TEST_P(UiBadData, OutOfRangeValueIsLoggedOnceAndReplacedKeepingTheRest) {
    testing_support::TestWorld world({"Menu"});
    // The bad component goes last in Bar's list, after a valid RectTransform, and the final string
    // closes the arrays and objects opened before it.
    world.assets.write(
        "scenes/Menu.json",
        std::string(R"({"objects": [{ "name": "HUD", "components": [)") +
            R"({ "type": "Canvas" }], "children": [ { "name": "Bar",)" +
            R"( "components": [ { "type": "RectTransform", "sizeDelta": [40, 20] },)" +
            GetParam().component + "] } ] } ]}");
    // Capturing has to begin before the scene is opened, as the tests expect the error from that
    // call.
    testing_support::LogCapture log;
    world->open_scene(0);

    // Exactly one error, and an assertion because the next line reads the first entry.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], testing::HasSubstr(GetParam().message));
    Object* bar = world->find_object("Bar");
    ASSERT_NE(bar, nullptr);
    // Bar and its other component must survive the bad value: 40 x 20 differs from the 100 x 100
    // that a `Layout` starts with and can come only from the scene.
    EXPECT_EQ(bar->get_component<RectTransform>()->sizeDelta, Vector2(40, 20));
}

INSTANTIATE_TEST_SUITE_P(
    , UiBadData,
    testing::Values(BadValueCase{"FillAmount", R"({ "type": "Image", "fillAmount": 1.5 })",
                                 "ui: Image on 'HUD/Bar': fillAmount 1.5 is outside 0..1; using 1"},
                    BadValueCase{"FontSize", R"({ "type": "Text", "fontSize": 0 })",
                                 "ui: Text on 'HUD/Bar': fontSize 0 is outside 1..1000; using 1"},
                    BadValueCase{"GroupAlpha", R"({ "type": "CanvasGroup", "alpha": -1 })",
                                 "ui: CanvasGroup on 'HUD/Bar': alpha -1 is outside 0..1; using 0"},
                    BadValueCase{"DecelerationRate",
                                 R"({ "type": "ScrollRect", "decelerationRate": 1.5 })",
                                 "ui: ScrollRect on 'HUD/Bar': decelerationRate 1.5 is outside "
                                 "0..1; using 1"},
                    BadValueCase{"NestedCanvasResolution",
                                 R"({ "type": "Canvas", "referenceResolution": [0, 1080] })",
                                 "ui: Canvas on 'HUD/Bar': referenceResolution must be positive"}),
    [](const testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

} // namespace
