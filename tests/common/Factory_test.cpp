/*
 * Tests the item pool, the builder that pools copies of a component, and the fixed-capacity list.
 * A pool hands out handles; freeing a handle puts its item among the free ones, and the next
 * request takes from there before a new item is made. MaxItems is the room left for new items, so
 * it falls as items are made and rises again as they are destroyed. The list keeps its array for
 * life and tracks only how much of it is in use.
 */
#include "common/ComponentFacrotyBuilder.h"
#include "common/Factory.h"
#include "common/ReuseList.h"
#include "platform/engine/reflection.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Common;
using testing::ElementsAre;
using testing_support::TestWorld;

namespace {

// A pool of numbered items that notes which ones it destroyed.
struct CountingPool {
    // The callbacks hold `this`, so the struct must stay where it was built. Items are numbered
    // from 1 in the order they are made.
    explicit CountingPool(int maxItems)
        : pool([this] { return ++made; }, [] { return std::make_shared<CachedItem<int>>(); },
               [this](int& item) { destroyed.push_back(item); }, maxItems) {}
    int made = 0;
    std::vector<int> destroyed;
    // Declared last because its callbacks use the two members above, which must be alive for the
    // pool's whole life.
    Factory<int> pool;
};

TEST(Factory, GivesNothingOnceItsCapacityIsUsedUpAndReusesFreedItems) {
    CountingPool p(2);
    auto first = p.pool.Provide();
    auto second = p.pool.Provide();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(p.pool.Provide(), nullptr);
    first->Free();
    auto again = p.pool.Provide();
    ASSERT_TRUE(again);
    // The freed handle still shows its item, which now belongs to the new handle as well. Only the
    // new one stands for the item from here on.
    EXPECT_EQ(again->Item, first->Item);
    EXPECT_NE(again, first) << "every hand-out gets a new handle";
    EXPECT_EQ(p.made, 2);
}

TEST(Factory, FreeingTwiceGivesTheItemBackOnce) {
    CountingPool p(5);
    auto handle = p.pool.Provide();
    handle->Free();
    // The second call must do nothing, or the same item would be free twice and could go to two
    // users.
    handle->Free();
    EXPECT_EQ(p.pool.CachedCount(), 1);
    EXPECT_TRUE(p.pool.Occupied().empty());
}

TEST(Factory, ReserveWithClearDestroysFreeItemsAboveTheCount) {
    CountingPool p(100);
    std::vector<std::shared_ptr<CachedItem<int>>> out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(p.pool.Provide());
    }
    for (int i = 3; i < 8; ++i) {
        out[static_cast<std::size_t>(i)]->Free();
    }
    ASSERT_EQ(p.pool.CachedCount(), 5);
    const int capacity = p.pool.MaxItems();
    // Five items are free and three are handed out. The call destroys four of the free ones and
    // leaves one; the room left grows by the same four, from 92 to 96.
    p.pool.Reserve(4, true);
    EXPECT_EQ(p.destroyed.size(), 4u);
    EXPECT_EQ(p.pool.CachedCount(), 1);
    EXPECT_EQ(p.pool.MaxItems(), capacity + 4);
    EXPECT_EQ(p.made, 8) << "4 - 5 < 1: nothing new is made";
}

TEST(Factory, ReserveMakesCountItemsNotTheShortfall) {
    CountingPool p(100);
    p.pool.Reserve(3, false);
    p.pool.Reserve(5, false);
    // The second call adds its full 5 to the 3 already free instead of filling up to 5.
    EXPECT_EQ(p.pool.CachedCount(), 8);
    CountingPool small(2);
    small.pool.Reserve(5, false);
    EXPECT_EQ(small.pool.CachedCount(), 2) << "capped by the capacity";
    EXPECT_EQ(small.pool.MaxItems(), 0);
}

TEST(Factory, FreeAllOccupiedAndClearCachedEmptyThePool) {
    CountingPool p(3);
    auto a = p.pool.Provide();
    auto b = p.pool.Provide();
    p.pool.ClearCachedAndOccupied();
    EXPECT_TRUE(a->IsReleased());
    EXPECT_TRUE(b->IsReleased());
    EXPECT_EQ(p.pool.CachedCount(), 0);
    EXPECT_THAT(p.destroyed, testing::UnorderedElementsAre(1, 2));
    // Both items were made and destroyed again, so the room is back at its starting value.
    EXPECT_EQ(p.pool.MaxItems(), 3);
}

TEST(Factory, PrintLogDataCountsFreeAndHandedOutItems) {
    auto pool = SimpleFactory<int>::Create([] { return 7; });
    pool.Reserve(3, false);
    auto held = pool.Provide();
    // The spelling "cacheed" is part of the pool's text and has to match it exactly.
    EXPECT_EQ(pool.PrintLogData("Bullets"), "<Bullets> cacheed items: 2, occupied items 1");
}

TEST(Factory, AHandleFreedAfterItsPoolIsGoneDoesNothing) {
    std::shared_ptr<CachedItem<int>> handle;
    {
        auto pool = SimpleFactory<int>::Create([] { return 1; });
        handle = pool.Provide();
    }
    // The pool died with the block above while the handle lived on, so freeing has no pool to
    // return to and must only mark the handle.
    handle->Free();
    EXPECT_TRUE(handle->IsReleased());
}

struct Star : platform::Behaviour {
    static void Reflect(platform::TypeBuilder<Star>&) {}
};
REGISTER_COMPONENT_AS(Star, "FactoryTestStar");

TEST(ComponentFacrotyBuilder, FreedCopiesWaitInactiveUnderTheCacheParent) {
    TestWorld world({"A"});
    platform::Object& cache = world->create_object("cache");
    platform::Object& templ = world->create_object("star");
    templ.transform().set_local_position({1, 2, 0});
    Star& original = *templ.add_component<Star>();
    platform::Object& stage = world->create_object("stage");

    auto pool =
        ComponentFacrotyBuilder<Star>(cache.transform(), original).MaxItems(3).Reserve(2).Build();
    EXPECT_EQ(pool.CachedCount(), 2);
    EXPECT_EQ(cache.children().size(), 2u);
    EXPECT_FALSE(cache.children()[0]->active_self());

    auto handle = pool.Provide();
    ASSERT_TRUE(handle && handle->Item);
    platform::Object& copy = handle->Item->object();
    EXPECT_NE(&copy, &templ);
    copy.set_active(true);
    copy.transform().set_parent(&stage.transform(), false);
    copy.transform().set_local_position({5, 6, 0});
    // Freeing switches the copy off and moves it back under the cache parent, but leaves its local
    // position at {5, 6, 0} and not at the template's {1, 2, 0}. Users have to place each copy
    // themselves.
    handle->Free();
    EXPECT_FALSE(copy.active_self());
    EXPECT_EQ(copy.parent(), &cache);
    EXPECT_EQ(copy.transform().local_position(), (platform::Vector3{5, 6, 0}));

    pool.ClearCached();
    // A frame runs before the check, so the copies need not vanish within the call itself.
    world.frames(1);
    EXPECT_TRUE(cache.children().empty());
}

TEST(ReuseList, RemoveAtShiftsTheRestDown) {
    ReuseList<std::string> list(4);
    list.Add("a");
    list.Add("b");
    list.RemoveAt(0);
    EXPECT_EQ(list.Length(), 1);
    EXPECT_EQ(list[0], "b");
    const auto is_a = [](const std::string& s) { return s == "a"; };
    EXPECT_EQ(list.Find(is_a), -1);
    EXPECT_FALSE(list.Exist(is_a));
}

TEST(ReuseList, ResetKeepsTheArrayAndRefillsItInPlace) {
    ReuseList<int> list(3);
    for (int v : {5, 1, 3}) {
        list.Add(v);
    }
    list.Reset();
    EXPECT_EQ(list.Length(), 0);
    // Reset only sets the length back, so indexing past the length reads old values without
    // complaint.
    EXPECT_EQ(list[2], 3) << "slots beyond the length keep their old contents";
    list.Add(9);
    EXPECT_THAT(list.ToArray(), ElementsAre(9));
    // An explicit count may exceed the length: the 9 replaced the 5 in slot 0, and the old 1 and 3
    // follow it.
    EXPECT_THAT(list.ToArray(3), ElementsAre(9, 1, 3));
}

TEST(ReuseList, SortFindRemoveAndCopyWorkOnTheElementsInUse) {
    ReuseList<int> list(5);
    for (int v : {4, 2, 8, 6}) {
        list.Add(v);
    }
    list.Sort([](int a, int b) { return a < b; });
    EXPECT_THAT(list.ToArray(), ElementsAre(2, 4, 6, 8));
    // Removes only the first match: 6 goes and 8 stays although it also passes the test.
    list.Remove([](int v) { return v > 5; });
    EXPECT_THAT(list.ToArray(), ElementsAre(2, 4, 8));
    list.Remove([](int v) { return v > 100; });
    EXPECT_EQ(list.Length(), 3);
    ReuseList<int> copy(5, true);
    copy.Add(1);
    list.CopyTo(copy);
    // CopyTo appends to what the target holds; the 1 added before stays in front.
    EXPECT_THAT(copy.ToArray(), ElementsAre(1, 2, 4, 8));
}

} // namespace
