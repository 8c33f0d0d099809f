// Cost of one frame's update with many tweens and many animation sequences running at once:
// N tweens of the tween service plus N component animations (eased moves, each a routine
// stepping its value sequence), for N = 1,000 and 10,000. Targets: 1,000 + 1,000 under 1 ms,
// and ten times as many under 12 times the cost.
// Run: build/bench_animation
#include "common/animation/Animators.h"
#include "common/animation/ComponentsAnimationsExtention.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

struct Host : Behaviour {};

// The median, not the mean: the machine is shared, and one frame stalled by another program
// should not decide the ratio.
struct Result {
    double median_ms, p95_ms;
};

Result run(int count, int frames) {
    World world({{}, {}});
    world.time().set_fixed_frame_delta(1.0 / 60.0);
    Host* host = world.create_object("host").add_component<Host>();
    std::vector<float> tweened(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* value = &tweened[static_cast<std::size_t>(i)];
        world.tweens().start({.apply = [value](float p) { *value = p; },
                              .duration = 1000,
                              .ease = tween::Ease::InOutCubic});
        Transform& t = world.create_object("moving").transform();
        host->start_routine(Common::ComponentsAnimationsExtention::AnimLocalPosition(
            t, {static_cast<float>(i), 1, 0}, 1000, Common::Animators::easeOutBack));
    }
    world.step();
    std::vector<double> samples;
    for (int f = 0; f < frames; ++f) {
        const auto start = Clock::now();
        world.step();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 95 / 100]};
}

} // namespace

int main() {
    std::printf("tweens and animation sequences running at once, update of one frame\n");
    std::printf(
        "| tweens + sequences | median ms | p95 ms | target | ratio to 1,000 | target ratio |\n");
    std::printf("|---|---|---|---|---|---|\n");
    const Result small = run(1000, 300);
    const Result large = run(10000, 100);
    std::printf("| 1,000 + 1,000 | %.3f | %.3f | < 1 ms | 1.0 | |\n", small.median_ms,
                small.p95_ms);
    std::printf("| 10,000 + 10,000 | %.3f | %.3f | | %.1f | < 12 |\n", large.median_ms,
                large.p95_ms, large.median_ms / small.median_ms);
    return 0;
}
