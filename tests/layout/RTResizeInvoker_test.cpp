#include "layout/HorizontalGroup.h"
#include "layout/HorizontalGroupV2.h"
#include "layout/HorizontalRepeatInfinitely.h"
#include "layout/JustListener.h"
#include "layout/RTAutoResizeInvoker.h"
#include "layout/RTAutoScreenChange.h"
#include "layout/VerticalGroup.h"
#include "layout_test_support.h"

#include <gtest/gtest.h>

using namespace platform;
using Core::HorizontalGroup;
using Core::RTResizeInvoker;
using testing_support::LogCapture;

namespace {

// Remembers every size it was given.
class RecordingListener : public RTResizeInvoker::ABSMBListener {
public:
    std::vector<Vector2> sizes;
    static void Reflect(TypeBuilder<RecordingListener>& t) { t.base<ABSMBListener>(); }

protected:
    void Resize(float p_w, float p_h) override {
        sizes.push_back({p_w, p_h});
        ReporteSize();
    }
};

struct Scheme : testing::Test, layout_test::LayoutWorld {};

TEST_F(Scheme, AReportTravelsDownTheTreeInOnePass) {
    Object& root = Element("Root", {400, 200});
    auto* invoker = root.add_component<RTResizeInvoker>();
    Object& middle = Element("Middle", {10, 10}, &root);
    middle.add_component<Core::JustListener>();
    auto* leaf = Element("Leaf", {30, 20}, &middle).add_component<RecordingListener>();
    // Lists are collected at creation: the root's was made before its child existed.
    invoker->UpdateListener(true);
    int after = 0;
    invoker->AfterReporteSize.push_back([&] { ++after; });
    invoker->ReporteSize();
    EXPECT_EQ(leaf->sizes, (std::vector<Vector2>{{10, 10}}));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(invoker->_last_sd_w, 400);
    EXPECT_EQ(invoker->_last_sd_h, 200);
}

TEST_F(Scheme, AListenerDisabledDuringReportsAppliesOnlyTheLastSizeWhenEnabled) {
    Object& root = Element("Root", {400, 200});
    Object& child = Element("Child", {10, 10}, &root);
    auto* listener = child.add_component<RecordingListener>();
    auto* invoker = root.add_component<RTResizeInvoker>();
    listener->set_enabled(false);
    invoker->ReporteSize();
    Rect(root).sizeDelta = {600, 300};
    invoker->ReporteSize();
    EXPECT_TRUE(listener->sizes.empty());
    listener->set_enabled(true);
    EXPECT_EQ(listener->sizes, (std::vector<Vector2>{{600, 300}}));
    EXPECT_FALSE(listener->noactivedata);
}

TEST_F(Scheme, ADestroyedListenerIsNamedAndTheOthersStillGetTheSize) {
    Object& root = Element("Root", {400, 200});
    Object& gone = Element("Gone", {10, 10}, &root);
    gone.add_component<RecordingListener>();
    auto* kept = Element("Kept", {10, 10}, &root).add_component<RecordingListener>();
    auto* invoker = root.add_component<RTResizeInvoker>();
    world->destroy(gone);
    world.frames(1);
    LogCapture log;
    invoker->ReporteSize();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("cur is null on Canvas/Root,Listeners count on 2, i is 0"),
              std::string::npos)
        << log.errors[0];
    EXPECT_EQ(kept->sizes.size(), 1u);
}

TEST_F(Scheme, ForcingAParentThatHasNoInvokerIsAnError) {
    auto* orphan = Element("Orphan", {10, 10}).add_component<RecordingListener>();
    LogCapture log;
    orphan->ForceParentToReport(false);
    EXPECT_TRUE(log.errors.empty());
    orphan->ForceParentToReport(true);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("ForceParentToReport"), std::string::npos);
}

TEST_F(Scheme, TriggersReportOnlyWhenTheirSizeChanged) {
    Object& root = Element("Root", {400, 200});
    Object& panel = Element("Panel", {100, 100}, &root);
    auto* leaf = Element("Leaf", {10, 10}, &panel).add_component<RecordingListener>();
    auto* panel_listener = panel.add_component<RecordingListener>();
    panel.add_component<Core::RTAutoResizeInvoker>();
    root.add_component<Core::RTAutoScreenChange>();
    world.frames(3);
    EXPECT_EQ(panel_listener->sizes.size(), 1u) << "the screen changed once, at the start";
    const std::size_t leaf_reports = leaf->sizes.size();
    Rect(panel).sizeDelta = {150, 100};
    world.frames(3);
    EXPECT_EQ(leaf->sizes.size(), leaf_reports + 1) << "the panel's own size changed once";
    world->screen() = {1200, 500};
    world.frames(3);
    EXPECT_EQ(panel_listener->sizes.size(), 2u);
}

struct Row : testing::Test, layout_test::LayoutWorld {
    Object& row = Element("Row", {0, 0});
    HorizontalGroup* group = nullptr;
    void Add(const std::string& name, Vector2 size, bool active = true) {
        Element(name, size, &row).set_active(active);
    }
    void Lay(float p_w, float p_h) {
        group = group ? group : row.add_component<HorizontalGroup>();
        // Resize is the parent's to call: a plain invoker above the row delivers it.
        group->SafeResize(p_w, p_h);
    }
};

TEST_F(Row, ChildrenAreScaledToTheRowsHeightAndPlacedEndToEnd) {
    Add("A", {60, 100});
    Add("B", {30, 50});
    row.add_component<HorizontalGroup>()->Spacing = 10;
    group = row.get_component<HorizontalGroup>();
    Lay(0, 200);
    const RectTransform& b = Rect(*row.children()[1]);
    EXPECT_EQ(row.children()[0]->transform().local_scale(), Vector3(2, 2, 2));
    EXPECT_EQ(row.children()[1]->transform().local_scale(), Vector3(4, 4, 4));
    EXPECT_EQ(b.anchoredPosition, Vector2(2 * 60 + 10, 0));
    EXPECT_EQ(Rect(row).sizeDelta, Vector2(120 + 10 + 120, 200));
    EXPECT_EQ(group->Children.size(), 2u);
}

TEST_F(Row, AnInactiveFirstChildLeavesOneSpacingBeforeTheFirstLaidOut) {
    Add("Hidden", {50, 50}, false);
    Add("Shown", {50, 50});
    row.add_component<HorizontalGroup>()->Spacing = 10;
    group = row.get_component<HorizontalGroup>();
    Lay(0, 50);
    EXPECT_EQ(Rect(*row.children()[1]).anchoredPosition.x, 10);
    ASSERT_EQ(group->Children.size(), 1u);
}

TEST_F(Row, AChildWithoutARectangleIsSkippedWithALogLine) {
    world->create_object("Plain", &row);
    Add("A", {50, 50});
    LogCapture log;
    Lay(0, 50);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"layout: you have no RectTransform"}));
    EXPECT_EQ(group->Children.size(), 1u);
}

// A scroll view of 300 x 100 around the row.
struct ScrolledRow : Row {
    ScrolledRow() {
        Object& view = Element("View", {300, 100});
        view.add_component<Image>();
        scroll = view.add_component<ScrollRect>();
        row.transform().set_parent(&view.transform());
        scroll->content = &Rect(row);
        Rect(row).anchorMin = Rect(row).anchorMax = Rect(row).pivot = {0, 0.5f};
        group = row.add_component<HorizontalGroup>();
        group->_scrollRect = scroll;
        group->TryRolling = true;
    }
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrolledRow, RollsWhenLongerThanTheViewByMoreThanItsFirstChild) {
    struct Case {
        int children;
        float width;
        bool enabled;
        bool rolls;
    } cases[] = {
        {2, 400, true, false},  // two children never roll
        {3, 100, false, false}, // 300 fits the view
        {3, 120, true, false},  // 360: longer than the view, by less than one child
        {4, 120, true, true},   // 480: longer by more than one child
    };
    for (const Case& c : cases) {
        for (const auto& child : row.children()) {
            world->destroy(*child);
        }
        world.frames(1);
        for (int i = 0; i < c.children; ++i) {
            Add("Item", {c.width, 100});
        }
        Lay(0, 100);
        SCOPED_TRACE(testing::Message() << c.children << " x " << c.width);
        EXPECT_EQ(group->ShouldRoll(), c.rolls);
        EXPECT_EQ(scroll->enabled(), c.enabled || c.children == 2);
        if (c.rolls) {
            EXPECT_EQ(scroll->movementType, MovementType::Unrestricted);
        }
    }
}

TEST_F(ScrolledRow, AnEndlessRowScrolledFarKeepsCoveringTheViewInVisualOrder) {
    for (int i = 0; i < 5; ++i) {
        Add("Item" + std::to_string(i), {100, 100});
    }
    Lay(0, 100);
    ASSERT_TRUE(group->ShouldRoll());
    const ui::Rect view = Rect(scroll->object()).rect();
    for (int step = 0; step < 40; ++step) {
        Rect(row).anchoredPosition.x -= 70;
        world.frames(1);
        const ui::Rect first = group->Children.front()->rect();
        const ui::Rect last = group->Children.back()->rect();
        ASSERT_LE(first.x, view.x) << "step " << step;
        ASSERT_GE(last.x + last.width, view.x + view.width) << "step " << step;
        for (std::size_t i = 1; i < group->Children.size(); ++i) {
            ASSERT_LT(group->Children[i - 1]->rect().x, group->Children[i]->rect().x);
        }
    }
}

TEST(VerticalGroupTest, ASingleChildTurnsTheScrollViewOnAndTheColumnDoesNotReport) {
    layout_test::LayoutWorld w;
    Object& view = w.Element("View", {100, 100});
    view.add_component<Image>();
    auto* scroll = view.add_component<ScrollRect>();
    Object& column = w.Element("Column", {0, 0}, &view);
    scroll->content = &layout_test::LayoutWorld::Rect(column);
    w.Element("Tall", {100, 300}, &column);
    auto* after = w.Element("Below", {10, 10}, &column).add_component<RecordingListener>();
    after->object().set_active(false);
    auto* group = column.add_component<Core::VerticalGroup>();
    group->_scrollRect = scroll;
    group->TryRolling = true;
    scroll->set_enabled(false);
    group->SafeResize(100, 0);
    EXPECT_TRUE(scroll->enabled());
    EXPECT_EQ(scroll->movementType, MovementType::Elastic);
    EXPECT_FALSE(group->ShouldRoll());
    EXPECT_FALSE(after->noactivedata) << "the column passes no size on";
}

TEST(HorizontalGroupV2Test, AWideRowShrinksToTheReportedWidth) {
    layout_test::LayoutWorld w;
    Object& row = w.Element("Row", {0, 0});
    for (int i = 0; i < 2; ++i) {
        w.Element("Item", {100, 100}, &row);
    }
    auto* group = row.add_component<Core::HorizontalGroupV2>();
    group->Spacing = 20;
    group->_maxWidthAsParent = true;
    group->SafeResize(110, 100);
    const RectTransform& second = layout_test::LayoutWorld::Rect(*row.children()[1]);
    EXPECT_FLOAT_EQ(second.anchoredPosition.x, 50 + 10);
    EXPECT_FLOAT_EQ(row.children()[1]->transform().local_scale().x, 0.5f);
    EXPECT_FLOAT_EQ(layout_test::LayoutWorld::Rect(row).sizeDelta.x, 110);
}

} // namespace

REGISTER_COMPONENT(RecordingListener);
