/*
 * Tests the shared helpers for searching the object tree, shuffling and picking, scaling,
 * rectangle checks and error logging. The search tests share the Tree fixture, whose repeated name
 * "target" at several depths reveals the search order and where it stops. The random tests seed
 * RandomSource first where the exact sequence matters, since its state is shared by all callers.
 * Log captures stand in for the console, and a fake backend shows what would reach crash
 * reporting.
 */
#include "common/CDebug.h"
#include "common/CommonUtils.h"
#include "common/RandomSource.h"
#include "platform/backend/fake_backend.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Common;
using platform::Transform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

struct Marker : platform::Behaviour {};

// root
//   a
//     target        (grandchild under the first child)
//       target      (nested, same name)
//   target          (second child)
//   b
//     item-blue
struct Tree : testing::Test {
    Tree() : world({"A"}) {
        root = &world->create_object("root");
        a = &world->create_object("a", root);
        inner = &world->create_object("target", a);
        nested = &world->create_object("target", inner);
        second = &world->create_object("target", root);
        b = &world->create_object("b", root);
        blue = &world->create_object("item-blue", b);
        // The only Marker in the tree. A typed search for "target" therefore finds an object but
        // no component, which is a different failure from finding no object.
        blue->add_component<Marker>();
    }
    TestWorld world;
    platform::Object *root, *a, *inner, *nested, *second, *b, *blue;
};

TEST_F(Tree, FindChildPrefersTheFirstChildsSubtreeOverALaterSibling) {
    // The search goes down through "a" before it looks at the second child, so the deeper match
    // wins. A level-by-level search would return `second` instead.
    EXPECT_EQ(CommonUtils::RecursiveFindChild(root->transform(), "target"), &inner->transform());
    EXPECT_EQ(CommonUtils::RecursiveFindChild(root->transform(), "root"), nullptr)
        << "the parent itself is not searched";
    EXPECT_EQ(CommonUtils::RecursiveFindChildInName(root->transform(), "blue"), &blue->transform());
}

TEST_F(Tree, FindChildrenStopsBelowAMatch) {
    // `nested` is missing from the result because it lies below `inner`, which already matched.
    // The search goes on with the siblings, so `second` is still found.
    EXPECT_THAT(CommonUtils::RecursiveFindChildren(root->transform(), "target"),
                ElementsAre(&inner->transform(), &second->transform()));
}

TEST_F(Tree, TypedFindsLogWhyTheyFoundNothing) {
    LogCapture log;
    // The first search finds no object, the second finds one without a Marker, and the third
    // succeeds and logs nothing, which leaves two lines.
    EXPECT_EQ(CommonUtils::RecursiveFindChild<Marker>(root->transform(), "missing"), nullptr);
    EXPECT_EQ(CommonUtils::RecursiveFindChild<Marker>(root->transform(), "target"), nullptr);
    EXPECT_EQ(CommonUtils::RecursiveFindChild<Marker>(root->transform(), "item-blue"),
              blue->get_component<Marker>());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0], HasSubstr("can't find child named missing"));
    EXPECT_THAT(log.lines[1], HasSubstr(" in target"));

    Marker* found = nullptr;
    // The result only says that a child matched the name part. The component is handed back
    // separately and stays null here, so a caller must check both.
    EXPECT_TRUE(CommonUtils::RecursiveFindChildInName(root->transform(), found, "targ", true));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(log.errors.size(), 1u) << "a child without the component, logged as an error";

    std::vector<Marker*> markers;
    CommonUtils::RecursiveFindChildren(root->transform(), "target", markers);
    EXPECT_TRUE(markers.empty());
    // One error from the call above plus one for each of the two "target" matches makes three.
    // Index 1 is thus the first of the new ones, for `inner`.
    ASSERT_EQ(log.errors.size(), 3u);
    EXPECT_THAT(log.errors[1], HasSubstr("can't find comp on  root/a/target"));
    CommonUtils::RecursiveFindChildrenInName(root->transform(), "item", markers);
    EXPECT_THAT(markers, ElementsAre(blue->get_component<Marker>()));
}

TEST_F(Tree, FullPathNameRunsFromTheRoot) {
    EXPECT_EQ(CDebug::GetFullPathName(nested->transform()), "root/a/target/target");
    EXPECT_EQ(CDebug::GetFullPathName(root->transform()), "root");
}

TEST(Shuffle, OneElementDrawsNothingAndLargerListsKeepTheirElements) {
    RandomSource::Seed(42);
    std::vector<int> one{7};
    CommonUtils::Shuffle(one);
    // If the shuffle had drawn a number, this would be the second of the sequence, while the draw
    // after seeding again is the first. Equal values show that nothing was drawn.
    const int next = RandomSource::Range(0, 1000000);
    RandomSource::Seed(42);
    EXPECT_EQ(RandomSource::Range(0, 1000000), next) << "the shuffle drew a number";
    EXPECT_THAT(one, ElementsAre(7));

    std::vector<int> many{1, 2, 3, 4, 5, 6};
    CommonUtils::Shuffle(many);
    EXPECT_THAT(many, testing::UnorderedElementsAre(1, 2, 3, 4, 5, 6));
    ReuseList<int> list(6);
    for (int v : {1, 2, 3}) {
        list.Add(v);
    }
    // Writes past the length of 3 but within the capacity of 6. A shuffle that went by capacity
    // could move the 99 into the part in use.
    list[3] = 99;
    CommonUtils::Shuffle(list);
    EXPECT_THAT(list.ToArray(), testing::UnorderedElementsAre(1, 2, 3));
    EXPECT_EQ(list[3], 99) << "slots beyond the length are not touched";
}

TEST(Shuffle, EveryOrderOfThreeIsAboutEquallyLikely) {
    // The fixed seed makes the counts repeatable, so the test cannot fail now and then by chance.
    RandomSource::Seed(7);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{1, 2, 3};
        CommonUtils::Shuffle(std::span<int>(v));
        ++seen[v];
    }
    // The loop below sees only orders that occurred, so a missing one has to be caught here.
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        // 6000 shuffles over 6 orders give 1000 each. The standard deviation is about 29, so 150
        // is wide for an even shuffle but narrow enough to expose a clearly uneven one.
        EXPECT_NEAR(count, 1000, 150);
    }
}

TEST(GetRandom, PicksOnlyAmongTheElementsInUse) {
    ReuseList<int> list(10);
    list.Add(1);
    list.Add(2);
    // Two of ten slots are in use. A pick over the whole capacity would almost surely hit an
    // unused slot within 50 draws.
    for (int i = 0; i < 50; ++i) {
        const int v = CommonUtils::GetRandom(list);
        EXPECT_TRUE(v == 1 || v == 2);
    }
    std::vector<int> one{5};
    EXPECT_EQ(CommonUtils::GetRandom(one), 5);
}

TEST(ConcreteArray, JoinsInOrder) {
    EXPECT_THAT(CommonUtils::ConcreteArray(std::vector<int>{1, 2}, std::vector<int>{3}),
                ElementsAre(1, 2, 3));
}

TEST(SetAlpha, KeepsTheColour) {
    platform::Image image;
    image.color = {1, 0, 0, 1};
    CommonUtils::SetAlpha(image, 0.5f);
    EXPECT_EQ(image.color, (platform::Color{1, 0, 0, 0.5f}));
}

TEST(SetGlobalScale, MakesTheWorldScaleTheGivenOne) {
    TestWorld world({"A"});
    platform::Object& parent = world->create_object("parent");
    parent.transform().set_local_scale({2, 4, 1});
    platform::Object& child = world->create_object("child", &parent);
    CommonUtils::SetGlobalScale(child.transform(), 1.0f);
    EXPECT_EQ(child.transform().lossy_scale(), (platform::Vector3{1, 1, 1}));
    // The world scale is the parent's times the local one, so the local scale must be {2/2, 2/4,
    // 3/1} = {1, 0.5, 3}. The scale left by the first call must not enter the result.
    CommonUtils::SetGlobalScale(child.transform(), platform::Vector3{2, 2, 3});
    EXPECT_EQ(child.transform().local_scale(), (platform::Vector3{1, 0.5f, 3}));
}

// A screen-space element: `size` pixels at `position` (its bottom-left corner).
platform::RectTransform& Element(platform::World& world, platform::Object& canvas,
                                 platform::Vector2 position, platform::Vector2 size) {
    platform::Object& o = world.create_object("element", &canvas);
    auto* rt = o.add_component<platform::RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself. Anchors and pivot at zero make
    // anchoredPosition run from the canvas's bottom-left corner to the element's.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return *rt;
}

TEST(Rects, CollisionNeedsACornerInsideAndPointsAreTestedOnTheRectangle) {
    TestWorld world({"A"});
    world->screen() = {1920, 1080, 96};
    platform::Object& canvas = world->create_object("canvas");
    canvas.add_component<platform::Canvas>();
    auto& big = Element(*world, canvas, {100, 100}, {200, 200});
    auto& corner = Element(*world, canvas, {250, 250}, {100, 100});
    auto& wide = Element(*world, canvas, {50, 150}, {400, 20});
    auto& tall = Element(*world, canvas, {150, 50}, {20, 400});
    auto& far = Element(*world, canvas, {1000, 1000}, {10, 10});
    // `big` spans 100 to 300 on both axes and `corner` 250 to 350, so (250, 250) lies in `big` and
    // (300, 300) in `corner`. The order of the arguments makes no difference.
    EXPECT_TRUE(CommonUtils::IsColision(big, corner));
    EXPECT_TRUE(CommonUtils::IsColision(corner, big));
    // The two bars do overlap, between 150 and 170 on both axes, but their ends all lie outside
    // the other bar. Callers cannot rely on this check for crossing shapes.
    EXPECT_FALSE(CommonUtils::IsColision(wide, tall)) << "a cross holds no corner of the other";
    EXPECT_FALSE(CommonUtils::IsColision(big, far));
    EXPECT_EQ(CommonUtils::GetWorldRect(big), (platform::ui::Rect{100, 100, 200, 200}));
    // The z of 9 plays no part; only x and y are compared with the rectangle.
    EXPECT_TRUE(CommonUtils::IfPointInside(big, {150, 150, 9}));
    EXPECT_FALSE(CommonUtils::IfPointInside(big, {350, 150, 0}));
}

TEST(CDebug, ErrorsReachCrashReportingOnlyOnceTheBackendIsReady) {
    auto fake = std::make_unique<platform::backend::FakeBackend>();
    auto* backend = fake.get();
    platform::backend::set_backend(std::move(fake));
    LogCapture log;
    // Sent before the dependency check was answered, these two reach at most the local log. They
    // are not kept and sent later, as the backend's lists below show.
    CDebug::LogError("early");
    CDebug::CrashLog("early line");
    backend->check_and_fix_dependencies({});
    backend->answer(platform::backend::DependencyStatus::Available);
    CDebug::LogError("late");
    CDebug::CrashLog("late line");
    EXPECT_THAT(log.errors, ElementsAre("Common: early", "Common: late"));
    EXPECT_THAT(backend->exceptions, ElementsAre("late"));
    EXPECT_THAT(backend->log_lines, ElementsAre("late line"));
    // Removes the fake for the tests that follow. The raw pointer must not be used after this.
    platform::backend::set_backend(nullptr);
}

} // namespace
