// Cost of one fixed physics step with trigger colliders that all move every frame, for
// 100, 1,000 and 10,000 colliders, to see how the trigger contacts grow.
// Run: build/bench_physics
#include "platform/engine/world.h"
#include "platform/physics/physics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

struct Result {
    double mean_ms, p95_ms;
    std::size_t colliders;
};

Result run(int count, int steps) {
    World world({{}, {}});
    world.time().set_fixed_frame_delta(0.02);
    std::mt19937 random(7);
    // Spread so that each collider overlaps a few neighbours, as a busy kitchen table would.
    const float side = std::sqrt(static_cast<float>(count)) * 1.5f;
    std::uniform_real_distribution<float> place(0, side);
    std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
    std::vector<Transform*> moving;
    for (int i = 0; i < count; ++i) {
        Object& o = world.create_object("Collider" + std::to_string(i));
        o.transform().set_position({place(random), place(random), 0});
        if (i % 2 == 0) {
            auto* sphere = o.add_component<SphereCollider>();
            sphere->radius = 0.5f;
            sphere->isTrigger = true;
        } else {
            auto* box = o.add_component<BoxCollider>();
            box->size = {1, 1, 1};
            box->isTrigger = true;
        }
        moving.push_back(&o.transform());
    }
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    world.step();
    std::vector<double> samples;
    for (int s = 0; s < steps; ++s) {
        for (Transform* t : moving) {
            t->set_position(t->position() + Vector3(jitter(random), jitter(random), 0));
        }
        const auto start = Clock::now();
        physics.fixed_step();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    const double mean =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    return {mean, samples[samples.size() * 95 / 100], static_cast<std::size_t>(count)};
}

} // namespace

int main() {
    std::printf("trigger contacts, all colliders moving every step\n");
    std::printf("| colliders | mean ms per step | p95 ms | per collider us |\n|---|---|---|---|\n");
    for (int count : {100, 1000, 10000}) {
        const Result r = run(count, count >= 10000 ? 50 : 200);
        std::printf("| %zu | %.3f | %.3f | %.2f |\n", r.colliders, r.mean_ms, r.p95_ms,
                    r.mean_ms * 1000.0 / static_cast<double>(r.colliders));
    }
    return 0;
}
