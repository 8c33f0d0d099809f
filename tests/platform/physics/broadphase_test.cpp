#include "platform/physics/detail/broadphase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace platform::detail {
namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Pairs every_pair_compared(const std::vector<Bounds>& boxes) {
    Pairs pairs;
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
        switch (kind(random)) {
        case 0:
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sorted(overlapping_pairs(c.boxes)), every_pair_compared(c.boxes)) << c.name;
    }
}

} // namespace
} // namespace platform::detail
