// Cost of one fixed physics step with trigger colliders that all move every frame, for
// 100, 1,000 and 10,000 colliders, to see how the trigger contacts grow, and the ratio of
// 10,000 to 1,000 against its target; then the cost of the queries game code makes (rays into
// the table, sphere casts, overlaps) between steps, and of the first query after something
// moved, which takes every collider's bounds again.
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

    // Times a batch of queries at random places, as taps and drags make them: a ray and a sphere
    // cast into the table, and an overlap. The table stands still between the queries.
    void query() {
        const float side = std::sqrt(static_cast<float>(moving_.size())) * 1.5f;
        std::uniform_real_distribution<float> place(0, side);
        const PhysicsWorld& physics = world_.system<PhysicsWorld>();
        std::size_t found = 0;
        const double start = thread_cpu_ms();
        for (int i = 0; i < kQueriesPerBatch; ++i) {
            const Vector3 at{place(random_), place(random_), 0};
            const Ray ray{at + Vector3(0, 0, -10), {0, 0, 1}};
            found += physics.ray_cast(ray).has_value();
            found += physics.sphere_cast(ray, 0.3f).has_value();
            found += physics.overlap_sphere(at, 0.5f).size();
        }
        query_samples_.push_back((thread_cpu_ms() - start) * 1000.0 / kQueriesPerBatch);
        found_ += found;
    }

    // Moves one collider and times the query that follows, which looks at every collider's
    // bounds before it answers.
    void query_after_move() {
        Transform& t = *moving_[moved_++ % moving_.size()];
        t.set_position(t.position() + Vector3(0.01f, 0, 0));
        const Vector3 at = t.position();
        const double start = thread_cpu_ms();
        found_ += world_.system<PhysicsWorld>().overlap_sphere(at, 0.5f).size();
        refresh_samples_.push_back((thread_cpu_ms() - start) * 1000.0);
    }

    std::size_t colliders() const { return moving_.size(); }
    std::size_t found() const { return found_; }
    // Microseconds for one ray cast, one sphere cast and one overlap, median of the batches.
    double query_us() const { return median(query_samples_); }
    double query_after_move_us() const { return median(refresh_samples_); }
    double mean() const {
        return std::accumulate(samples_.begin(), samples_.end(), 0.0) /
               static_cast<double>(samples_.size());
    }
    double percentile(double p) const { return percentile(samples_, p); }

private:
    static constexpr int kQueriesPerBatch = 200;

    static double percentile(std::vector<double> samples, double p) {
        std::sort(samples.begin(), samples.end());
        return samples[static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1))];
    }
    static double median(const std::vector<double>& samples) { return percentile(samples, 0.5); }

    World world_;
    std::mt19937 random_;
    std::vector<Transform*> moving_;
    std::vector<double> samples_;
    std::vector<double> query_samples_;
    std::vector<double> refresh_samples_;
    std::size_t moved_ = 0;
    std::size_t found_ = 0;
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
            scene->query();
            scene->query_after_move();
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

    std::printf("\nqueries between steps: a ray cast, a sphere cast (radius 0.3) and an overlap "
                "(radius 0.5) at a random place (CPU time, median of 200 batches of 200)\n");
    std::printf("| colliders | us per ray + sphere cast + overlap | first query after a move us "
                "| hits |\n|---|---|---|---|\n");
    for (const auto& scene : scenes) {
        std::printf("| %zu | %.2f | %.1f | %zu |\n", scene->colliders(), scene->query_us(),
                    scene->query_after_move_us(), scene->found());
    }
    const double query_ratio = scenes[2]->query_us() / scenes[1]->query_us();
    std::printf("\n| measure | ratio | target | met |\n|---|---|---|---|\n");
    std::printf("| queries, cost(10k) / cost(1k), medians | %.2f | <= 12 | %s |\n", query_ratio,
                query_ratio <= 12 ? "yes" : "NO");
    return 0;
}
