// Cost of one fixed physics step with trigger colliders that all move every frame, for
// 100, 1,000 and 10,000 colliders, to see how the trigger contacts grow, and the ratio of
// 10,000 to 1,000 against its target.
// Run: build/bench_physics
#include "platform/engine/world.h"
#include "platform/physics/physics.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace platform;

namespace {

// CPU time of this thread: on a shared machine a long step is interrupted more often than a
// short one, which wall time would count against it.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A table of trigger colliders that all move every step.
class Scene {
public:
    explicit Scene(int count) : world_({{}, {}}), random_(7) {
        world_.time().set_fixed_frame_delta(0.02);
        // Spread so that each collider overlaps a few neighbours, as a busy kitchen table would.
        const float side = std::sqrt(static_cast<float>(count)) * 1.5f;
        std::uniform_real_distribution<float> place(0, side);
        for (int i = 0; i < count; ++i) {
            Object& o = world_.create_object("Collider" + std::to_string(i));
            o.transform().set_position({place(random_), place(random_), 0});
            if (i % 2 == 0) {
                auto* sphere = o.add_component<SphereCollider>();
                sphere->radius = 0.5f;
                sphere->isTrigger = true;
            } else {
                auto* box = o.add_component<BoxCollider>();
                box->size = {1, 1, 1};
                box->isTrigger = true;
            }
            moving_.push_back(&o.transform());
        }
        world_.step();
    }

    // Moves every collider a little and times one fixed step.
    void step() {
        std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
        for (Transform* t : moving_) {
            t->set_position(t->position() + Vector3(jitter(random_), jitter(random_), 0));
        }
        const double start = thread_cpu_ms();
        world_.system<PhysicsWorld>().fixed_step();
        samples_.push_back(thread_cpu_ms() - start);
    }

    std::size_t colliders() const { return moving_.size(); }
    double mean() const {
        return std::accumulate(samples_.begin(), samples_.end(), 0.0) /
               static_cast<double>(samples_.size());
    }
    double percentile(double p) const {
        std::vector<double> sorted = samples_;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
    }

private:
    World world_;
    std::mt19937 random_;
    std::vector<Transform*> moving_;
    std::vector<double> samples_;
};

} // namespace

int main() {
    // The sizes step in turn, so that changes in machine load hit all of them alike; medians
    // keep a busy moment from deciding the ratio.
    std::vector<std::unique_ptr<Scene>> scenes;
    for (int count : {100, 1000, 10000}) {
        scenes.push_back(std::make_unique<Scene>(count));
    }
    for (int s = 0; s < 200; ++s) {
        for (auto& scene : scenes) {
            scene->step();
        }
    }
    std::printf("trigger contacts, all colliders moving every step (CPU time of the step)\n");
    std::printf("| colliders | mean ms per step | median ms | p95 ms | per collider us |\n"
                "|---|---|---|---|---|\n");
    for (const auto& scene : scenes) {
        std::printf("| %zu | %.3f | %.3f | %.3f | %.2f |\n", scene->colliders(), scene->mean(),
                    scene->percentile(0.5), scene->percentile(0.95),
                    scene->percentile(0.5) * 1000.0 / static_cast<double>(scene->colliders()));
    }
    const double ratio = scenes[2]->percentile(0.5) / scenes[1]->percentile(0.5);
    std::printf("\n| measure | ratio | target | met |\n|---|---|---|---|\n");
    std::printf("| trigger contacts, cost(10k) / cost(1k), medians | %.2f | <= 12 | %s |\n", ratio,
                ratio <= 12 ? "yes" : "NO");
    return 0;
}
