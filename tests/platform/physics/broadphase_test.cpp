/*
 * Checks the broad phase of collision finding against brute force. overlapping_pairs must give the
 * same pairs as testing each box against each later one, and BoxGrid's region and segment queries
 * must offer at least the boxes that a direct test says are met. Random scenes from fixed seeds
 * cover the ordinary mix of shapes, while hand-written tables cover infinities, NaN, touching
 * edges and the limits of float. The grid may offer too many boxes on the random scenes but never
 * too few; only the last test pins its exact answers.
 */
#include "platform/physics/detail/broadphase.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace platform::detail {
namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Pairs every_pair_compared(const std::vector<Bounds>& boxes) {
    Pairs pairs;
    // With j starting above i, a pair appears once, smaller index first, and the list is already
    // in sorted order: three boxes that all meet give (0,1), (0,2), (1,2). That is why the tests
    // sort only the other side of the comparison.
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i].intersects(boxes[j])) {
                pairs.emplace_back(i, j);
            }
        }
    }
    return pairs;
}

Pairs sorted(Pairs pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

Bounds box(Vector3 min, Vector3 size) {
    return {min, min + size};
}

// Depth is left out because segment_meets, which this goes with, looks at x and y only.
bool finite_box(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}

// Random tables of the shapes a kitchen has: many small items, a few zones over much of the
// scene, flat borders, points, items stacked on one spot, and a stray far away.
std::vector<Bounds> random_scene(std::mt19937& random, int count) {
    std::uniform_real_distribution<float> place(-20, 20);
    std::uniform_real_distribution<float> depth(-1, 1);
    std::uniform_real_distribution<float> side(0, 2);
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<Bounds> boxes;
    for (int i = 0; i < count; ++i) {
        const Vector3 at{place(random), place(random), depth(random)};
        // Cases 0 to 4 come up about once in ten boxes each, and the remaining half are ordinary
        // small boxes.
        switch (kind(random)) {
        case 0:
            // The low corner stays within 10 of the origin and the box is at least 25 wide and
            // high, so any two of these zones overlap.
            boxes.push_back(box(at * 0.5f, {30, 25 + side(random), 2}));
            break;
        case 1:
            boxes.push_back(box(at, {0, 0, 0}));
            break;
        case 2:
            boxes.push_back(box({at.x, at.y, 0}, {side(random) * 10, 0, 0}));
            break;
        case 3:
            boxes.push_back(box({1, 1, 0}, {1, 1, 1}));
            break;
        case 4:
            // Up to 1000 from the origin on x and y, while the other kinds start within 20, so a
            // few strays stretch the scene's extent enormously.
            boxes.push_back(box(at * 50.0f, {1, 1, 1}));
            break;
        default:
            boxes.push_back(box(at, {side(random), side(random), side(random)}));
        }
    }
    return boxes;
}

TEST(Broadphase, FindsTheSamePairsAsComparingEveryPairOnRandomScenes) {
    std::mt19937 random(11);
    for (int count : {0, 1, 2, 3, 10, 50, 200, 800}) {
        for (int scene = 0; scene < 5; ++scene) {
            const std::vector<Bounds> boxes = random_scene(random, count);
            // Sorting forgives the order in which pairs are found but nothing else: a pair
            // reported twice, or with its larger index first, still differs from the brute-force
            // list.
            ASSERT_EQ(sorted(overlapping_pairs(boxes)), every_pair_compared(boxes))
                << count << " boxes, scene " << scene;
        }
    }
}

TEST(Broadphase, HandlesBoxesAllInOnePlaceTouchingEdgesAndEndlessOnes) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Bounds> boxes;
    };
    // No expected pairs are written down: Bounds::intersects decides what touching edges or a NaN
    // corner mean, and the broad phase has to agree with it. In the float range case the boxes run
    // from -3e38 to about 3e38, a span of 6e38 that is beyond the largest float (about 3.4e38), so
    // an extent worked out in float would be infinite.
    const Case cases[] = {
        {"all on one point", {box({2, 2, 2}, {}), box({2, 2, 2}, {}), box({2, 2, 2}, {})}},
        {"edges touching only",
         {box({0, 0, 0}, {1, 1, 1}), box({1, 0, 0}, {1, 1, 1}), box({1, 1, 0}, {1, 1, 1}),
          box({2, 2, 1}, {1, 1, 1})}},
        {"apart in depth only", {box({0, 0, 0}, {1, 1, 1}), box({0, 0, 5}, {1, 1, 1})}},
        {"an endless zone",
         {Bounds{{-inf, -inf, -inf}, {inf, inf, inf}}, box({0, 0, 0}, {1, 1, 1}),
          box({100, 100, 0}, {1, 1, 1})}},
        {"a broken box", {Bounds{{nan, nan, nan}, {nan, nan, nan}}, box({0, 0, 0}, {1, 1, 1})}},
        {"only broken boxes",
         {Bounds{{nan, nan, nan}, {nan, nan, nan}}, Bounds{{nan, 0, 0}, {1, 1, 1}}}},
        {"at both ends of the float range",
         {box({-3e38f, -3e38f, 0}, {1e38f, 1e38f, 1}),
          box({2.9e38f, 2.9e38f, 0}, {1e37f, 1e37f, 1}), box({0, 0, 0}, {1, 1, 1})}},
        {"one huge box among small ones",
         {box({-1e30f, -1e30f, 0}, {2e30f, 2e30f, 1}), box({0, 0, 0}, {1, 1, 1}),
          box({0.5f, 0.5f, 0}, {1, 1, 1}), box({5, 5, 0}, {1, 1, 1})}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sorted(overlapping_pairs(c.boxes)), every_pair_compared(c.boxes)) << c.name;
    }
}

// Whether the segment from + t * direction, 0 <= t <= length, comes within `margin` of `b` in
// x and y (each axis on its own, as a square around each point of the segment).
bool segment_meets(const Vector3& from, const Vector3& direction, float length, float margin,
                   const Bounds& b) {
    // The stretch of t still inside the box on the axes seen so far; each axis can only shrink it.
    // From x = -10 with direction 1 and length 20, a box over 0..1 gives t 10..11 and is met. A
    // box over 40..41 gives 50..51, so enter becomes 50 while leave stays 20, and it is missed. A
    // negative length starts out empty.
    double enter = 0;
    double leave = length;
    for (int axis = 0; axis < 2; ++axis) {
        const double low = static_cast<double>(b.min[axis]) - margin;
        const double high = static_cast<double>(b.max[axis]) + margin;
        // No division is possible on an axis without movement: the start is either within the
        // box's range for the whole segment or outside it throughout.
        if (direction[axis] == 0) {
            if (from[axis] < low || from[axis] > high) {
                return false;
            }
            continue;
        }
        double t0 = (low - from[axis]) / direction[axis];
        double t1 = (high - from[axis]) / direction[axis];
        // A negative direction reaches the high side first, so the two crossings trade places.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave;
}

// Every box that meets the query is among those offered, each once and in order.
void expect_offered(const std::vector<std::uint32_t>& offered, const std::vector<Bounds>& boxes,
                    const std::function<bool(const Bounds&)>& meets, const std::string& what) {
    // Both checks come before the search below, since binary_search needs sorted input. A failing
    // ASSERT leaves this helper only, not the test that called it.
    ASSERT_TRUE(std::is_sorted(offered.begin(), offered.end())) << what;
    ASSERT_EQ(std::adjacent_find(offered.begin(), offered.end()), offered.end()) << what;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        // The check goes one way: boxes offered without meeting the query are accepted, as the
        // grid is only a first filter.
        if (meets(boxes[i])) {
            ASSERT_TRUE(std::binary_search(offered.begin(), offered.end(), i))
                << what << ": box " << i << " is missing";
        }
    }
}

TEST(Broadphase, OffersEveryBoxAQueryMeetsOnRandomScenes) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> place(-30, 30);
    std::uniform_real_distribution<float> reach(0, 4);
    std::uniform_real_distribution<float> turn(-1, 1);
    for (int count : {0, 1, 10, 200, 800}) {
        for (int scene = 0; scene < 3; ++scene) {
            const std::vector<Bounds> boxes = random_scene(random, count);
            const BoxGrid grid(boxes);
            // The remainders of q mix the settings: one query in four is slanted, one in three
            // endless and every second one has no margin, so the pattern repeats after twelve.
            for (int q = 0; q < 100; ++q) {
                const std::string what = std::to_string(count) + " boxes, scene " +
                                         std::to_string(scene) + ", query " + std::to_string(q);
                const Vector3 at{place(random), place(random), 0};
                const Bounds region{at, at + Vector3(reach(random), reach(random), 0)};
                expect_offered(
                    grid.near(region), boxes, [&](const Bounds& b) { return b.intersects(region); },
                    what + ", region");
                // Mostly nearly straight into the table, as a camera looks; some slanted.
                const Vector3 direction = q % 4 == 0 ? Vector3(turn(random), turn(random), 0.2f)
                                                     : Vector3(turn(random) * 0.02f, 0, 1);
                const float length = q % 3 == 0 ? std::numeric_limits<float>::infinity() : 40;
                const float margin = q % 2 == 0 ? 0 : reach(random);
                expect_offered(
                    grid.near_segment(at, direction, length, margin), boxes,
                    [&](const Bounds& b) {
                        return finite_box(b) && segment_meets(at, direction, length, margin, b);
                    },
                    what + ", segment");
            }
        }
    }
}

TEST(Broadphase, QueriesThatAreNotNumbersOrEndlessGetEveryBoxThatMayMeetThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Box 2 has no usable place, so it appears in every expected list below: a grid that dropped
    // it would hide it from the exact test that follows.
    const std::vector<Bounds> boxes = {box({0, 0, 0}, {1, 1, 1}), box({40, 40, 0}, {1, 1, 1}),
                                       Bounds{{nan, nan, nan}, {nan, nan, nan}}};
    const BoxGrid grid(boxes);
    using Offered = std::vector<std::uint32_t>;
    struct Case {
        const char* name;
        Offered offered;
        Offered expected;
    };
    // The queries run while this table is being built. For the ray cut short, 20 steps of (1, 1)
    // from (-10, -10) end at (10, 10), beyond the box over 0..1 and short of the one at 40. When
    // the query itself holds NaN or is endless, leaving a box out cannot be justified, so all
    // three are expected.
    const Case cases[] = {
        {"an endless region", grid.near({Vector3(-inf), Vector3(inf)}), {0, 1, 2}},
        {"a region with no number", grid.near({Vector3(nan), Vector3(0)}), {0, 1, 2}},
        {"a region far off the table", grid.near({Vector3(500), Vector3(600)}), {2}},
        {"an empty region", grid.near({Vector3(1), Vector3(0)}), {2}},
        {"a ray along depth onto one box",
         grid.near_segment({0.5f, 0.5f, -5}, {0, 0, 1}, inf, 0),
         {0, 2}},
        {"an endless slanted ray over both",
         grid.near_segment({-10, -10, 0}, {1, 1, 0}, inf, 0),
         {0, 1, 2}},
        {"a ray cut short before the far box",
         grid.near_segment({-10, -10, 0}, {1, 1, 0}, 20, 0),
         {0, 2}},
        {"a ray pointing away", grid.near_segment({-10, -10, 0}, {-1, -1, 0}, inf, 0), {2}},
        {"a negative length", grid.near_segment({0.5f, 0.5f, 0}, {0, 0, 1}, -1, 0), {2}},
        {"a ray from no number", grid.near_segment({nan, 0, 0}, {0, 0, 1}, 1, 0), {0, 1, 2}},
        {"an endless margin", grid.near_segment({100, 100, 0}, {0, 0, 1}, 1, inf), {0, 1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.offered, c.expected) << c.name;
    }
    EXPECT_EQ(BoxGrid().near({Vector3(-inf), Vector3(inf)}), Offered{}) << "no boxes";
}

} // namespace
} // namespace platform::detail
