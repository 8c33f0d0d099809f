/*
 * Checks the answers of the physics queries: ray casts, sphere casts, sphere overlaps and the
 * layer masks that filter them. The first fixture places a few shapes at known spots and compares
 * hits with distances worked out by hand. The second fills a world with random shapes, changes it
 * step by step and compares each query with a plain scan over the colliders, bit for bit. The
 * layer tests come last; names share one table for the whole process, so the test that fills it
 * runs in a child process.
 */
#include "platform/engine/world.h"
#include "platform/physics/physics.h"
#include "platform/render/scene/camera.h"
#include "test_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Allowed error for single distances and, through Near, for the distance between two points.
constexpr float tolerance = 1e-3f;

MATCHER_P(Near, expected, "") {
    return glm::distance(arg, expected) < tolerance;
}

class PhysicsWorldTest : public testing::Test {
protected:
    // Returns the collider so a test can go on to change it; its object and transform are reached
    // from there.
    BoxCollider& box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        Object& o = world->create_object(name);
        o.transform().set_position(position);
        auto* c = o.add_component<BoxCollider>();
        c->size = size;
        return *c;
    }
    SphereCollider& sphere(const std::string& name, Vector3 position, float radius) {
        Object& o = world->create_object(name);
        o.transform().set_position(position);
        auto* c = o.add_component<SphereCollider>();
        c->radius = radius;
        return *c;
    }
    PhysicsWorld& physics() { return world->system<PhysicsWorld>(); }
    // The name of the object the ray meets first, or "" for none.
    std::string first_hit(const Ray& ray, float max_distance = PhysicsWorld::infinity,
                          LayerMask mask = LayerMask::all(), Triggers triggers = Triggers::Hit) {
        auto hit = physics().ray_cast(ray, max_distance, mask, triggers);
        return hit ? hit->collider->object().name : "";
    }

    TestWorld world;
    // Shared by many tests: it runs along +z from the origin, so a unit box at z = 5 is met at
    // 4.5.
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

// An empty distance means that no hit is expected.
struct OneBoxCase {
    const char* name;
    Ray ray;
    float max_distance;
    std::optional<float> distance;
};

TEST_F(PhysicsWorldTest, RayCastAgainstOneBox) {
    // The box spans z 4.5..5.5 and half a unit to each side. From z = 10 backwards its far face is
    // 10 - 5.5 = 4.5 away. The diagonal ray starts at x = -4.5 and gains as much x as z, so it
    // meets the face's middle after 4.5 * sqrt(2), about 6.36.
    box("box", {0, 0, 5});
    const OneBoxCase cases[] = {
        {"straight at the front face", {{0, 0, 0}, {0, 0, 1}}, 100, 4.5f},
        {"an unnormalised direction still measures world units", {{0, 0, 0}, {0, 0, 3}}, 100, 4.5f},
        {"just inside the edge", {{0.49f, -0.49f, 0}, {0, 0, 1}}, 100, 4.5f},
        {"beside the box", {{0.51f, 0, 0}, {0, 0, 1}}, 100, std::nullopt},
        {"pointing away", {{0, 0, 0}, {0, 0, -1}}, 100, std::nullopt},
        {"from behind, through the back face", {{0, 0, 10}, {0, 0, -1}}, 100, 4.5f},
        {"starting inside", {{0, 0, 5}, {0, 0, 1}}, 100, std::nullopt},
        {"stopping short", {{0, 0, 0}, {0, 0, 1}}, 4.4f, std::nullopt},
        {"reaching exactly the face", {{0, 0, 0}, {0, 0, 1}}, 4.5f, 4.5f},
        {"along a diagonal",
         {{-4.5f, 0, 0}, glm::normalize(Vector3(1, 0, 1))},
         100,
         4.5f * std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        const auto hit = physics().ray_cast(c.ray, c.max_distance);
        // Compared first, so that below a hit also means there is an expected distance to read.
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.name;
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, tolerance) << c.name;
            // The direction is normalised before it is scaled: with direction (0, 0, 3), origin +
            // direction * 4.5 would land at z = 13.5 and not on the face at 4.5.
            EXPECT_THAT(hit->point,
                        Near(c.ray.origin + glm::normalize(c.ray.direction) * *c.distance))
                << c.name;
        }
    }
}

TEST_F(PhysicsWorldTest, NearestHitWinsWithItsNormal) {
    // The farther box is made first, so an answer in order of creation would fail.
    box("far", {0, 0, 10});
    box("near", {0, 0, 5});
    const auto hit = physics().ray_cast(forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name, "near");
    EXPECT_THAT(hit->normal, Near(Vector3(0, 0, -1)));
    const auto all = physics().ray_cast_all(forward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->object().name, "near");
    EXPECT_EQ(all[1].collider->object().name, "far");
    EXPECT_NEAR(all[1].distance, 9.5f, tolerance);
}

TEST_F(PhysicsWorldTest, EquallyNearHitsGoToTheOlderColliderEvenAfterReenabling) {
    BoxCollider& older = box("older", {0, 0, 5});
    box("younger", {0, 0, 5});
    // Switching a collider off and on must not make it count as newer: ties go by age, not by when
    // a collider last joined.
    older.set_enabled(false);
    older.set_enabled(true);
    EXPECT_EQ(first_hit(forward), "older");
}

TEST_F(PhysicsWorldTest, LayerMaskAndTriggerFlagFilterHits) {
    box("near trigger", {0, 0, 3}).isTrigger = true;
    box("default", {0, 0, 5});
    // The layer is set after the collider was added, so the queries have to use the object's
    // current layer.
    box("draggable", {0, 0, 7}).object().layer = "Draggable";
    EXPECT_EQ(first_hit(forward), "near trigger") << "triggers are hit unless told otherwise";
    // The trigger is the nearest of the three, so skipping it uncovers the default box behind it;
    // masks then reach past that one to z = 7.
    EXPECT_EQ(first_hit(forward, 100, LayerMask::all(), Triggers::Ignore), "default");
    EXPECT_EQ(first_hit(forward, 100, LayerMask::of({"Draggable"})), "draggable");
    // No object is on this layer, so the mask leaves nothing to hit.
    EXPECT_EQ(first_hit(forward, 100, LayerMask::of({"DropToppings"})), "");
    EXPECT_EQ(first_hit(forward, 100, LayerMask::of({"DropToppings", "Draggable"})), "draggable");
}

TEST_F(PhysicsWorldTest, OnlyEnabledCollidersOnActiveObjectsTakePart) {
    BoxCollider& disabled = box("disabled", {0, 0, 3});
    disabled.set_enabled(false);
    Object& parent = world->create_object("parent");
    // The colliders kept out stand nearer than the live one, so one wrongly taking part would win
    // the cast.
    BoxCollider& in_inactive = box("child of inactive", {0, 0, 4});
    in_inactive.transform().set_parent(&parent.transform());
    parent.set_active(false);
    BoxCollider& doomed = box("destroyed", {0, 0, 5});
    world->destroy(doomed.object());
    box("live", {0, 0, 6});
    // Destruction happens at the end of a frame, so the doomed box is gone only after this step.
    world->step();
    EXPECT_EQ(first_hit(forward), "live");

    // From here on no step is taken: switching an object or a collider on counts for the very next
    // query. Each one switched on is nearer than the last answer.
    parent.set_active(true);
    EXPECT_EQ(first_hit(forward), "child of inactive");
    disabled.set_enabled(true);
    EXPECT_EQ(first_hit(forward), "disabled");
}

TEST_F(PhysicsWorldTest, BoxTurnsAndScalesWithItsObjectAndParents) {
    BoxCollider& b = box("box", {0, 0, 0}, {1, 1, 1});
    // Scaling by 2 stretches 0..1 to 0..2, and the quarter turn lays that along y. The box then
    // covers y 0..2 and x -0.5..0.5, which gives 10 from below, 10 - 2 = 8 from above and 9.5 from
    // the left.
    b.center = {0.5f, 0, 0}; // local: spans x 0..1 before scaling
    b.transform().set_local_scale({2, 1, 1});
    b.transform().set_euler_angles({0, 0, 90}); // the long axis now points along +y
    const auto from_below = physics().ray_cast({{0, -10, 0}, {0, 1, 0}});
    ASSERT_TRUE(from_below);
    EXPECT_NEAR(from_below->distance, 10, tolerance) << "the box starts at the pivot";
    const auto from_above = physics().ray_cast({{0, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(from_above);
    EXPECT_NEAR(from_above->distance, 8, tolerance) << "and reaches 2 units up";
    EXPECT_THAT(from_above->normal, Near(Vector3(0, 1, 0)));
    const auto from_left = physics().ray_cast({{-10, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(from_left);
    EXPECT_NEAR(from_left->distance, 9.5f, tolerance);
    EXPECT_THAT(b.bounds().min, Near(Vector3(-0.5f, 0, -0.5f)));
    EXPECT_THAT(b.bounds().max, Near(Vector3(0.5f, 2, 0.5f)));

    Object& parent = world->create_object("parent");
    parent.transform().set_local_scale({1, 1, 3});
    // With false the box's local values are kept as they are, so the parent's scale comes on top
    // of them. A depth of 1 becomes 3, and the near face lies at z = -1.5, which is 8.5 from the
    // ray's start.
    b.transform().set_parent(&parent.transform(), false);
    b.transform().set_local_rotation({1, 0, 0, 0});
    b.center = {0, 0, 0};
    const auto through_depth = physics().ray_cast({{0, 0, -10}, {0, 0, 1}});
    ASSERT_TRUE(through_depth);
    EXPECT_NEAR(through_depth->distance, 8.5f, tolerance) << "the parent's scale counts";

    // A unit square turned by 45 degrees points a corner at the ray. It reaches sqrt(0.5), about
    // 0.707, from the centre, so the hit comes at about 9.293.
    b.transform().set_local_euler_angles({0, 0, 45});
    b.transform().set_local_scale({1, 1, 1});
    const auto at_corner = physics().ray_cast({{-10, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(at_corner);
    EXPECT_NEAR(at_corner->distance, 10 - std::sqrt(0.5f), tolerance);
}

TEST_F(PhysicsWorldTest, SphereRadiusFollowsTheLargestScale) {
    SphereCollider& s = sphere("ball", {0, 0, 10}, 0.5f);
    // The sign is ignored and the largest axis decides: 0.5 * 3 = 1.5. The ball stays round
    // although its object is scaled unevenly, so it is met at 10 - 1.5 = 8.5 and missed by a ray
    // 1.6 to the side.
    s.transform().set_local_scale({1, -3, 2});
    EXPECT_NEAR(s.world_radius(), 1.5f, tolerance);
    const auto hit = physics().ray_cast(forward);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.5f, tolerance);
    EXPECT_THAT(hit->normal, Near(Vector3(0, 0, -1)));
    EXPECT_FALSE(physics().ray_cast({{1.6f, 0, 0}, {0, 0, 1}})) << "passes beside";
    EXPECT_FALSE(physics().ray_cast({{0, 0, 10}, {0, 0, 1}})) << "starts inside";
}

TEST_F(PhysicsWorldTest, EdgeCollidersAreSeenByOverlapsButNotByCasts) {
    Object& border = world->create_object("border");
    border.transform().set_position({0, 0, 5});
    auto* edge = border.add_component<EdgeCollider2D>();
    // The cast below goes straight through the first segment at (-2, 0), so its miss comes from
    // the kind of collider and not from the aim.
    edge->points = {{-2, -1}, {-2, 1}, {2, 1}};
    EXPECT_FALSE(physics().ray_cast({{-2, 0, 0}, {0, 0, 1}}));
    EXPECT_FALSE(physics().sphere_cast({{-2, 0, 0}, {0, 0, 1}}, 1));
    EXPECT_THAT(edge->closest_point({0, 3, 5}), Near(Vector3(0, 1, 5)));
    // Beyond the end of the line the nearest point is the end itself.
    EXPECT_THAT(edge->closest_point({-3, -4, 5}), Near(Vector3(-2, -1, 5)));
    // The line is 0.5 from the sphere's centre, just within 0.6.
    EXPECT_THAT(physics().overlap_sphere({0, 1.5f, 5}, 0.6f), ElementsAre(edge));
    EXPECT_THAT(edge->bounds().max, Near(Vector3(2, 1, 5)));
}

// The distance is how far the ball's centre travels, the point lies on the box, and the normal
// points from there towards the ball's centre. The last two are not looked at when no hit is
// expected.
struct SphereCastCase {
    const char* name;
    Vector3 origin;
    std::optional<float> distance;
    Vector3 point;
    Vector3 normal;
};

TEST_F(PhysicsWorldTest, SphereCastTouchesFacesAndRoundedEdges) {
    box("box", {0, 0, 5});
    // On the edge the centre stops at (0.9, 0, 4.2), so the offset from the touched point is (0.4,
    // 0, -0.3); divided by the radius 0.5 it gives the normal (0.8, 0, -0.6). At x = 1.1 the ball
    // passes 0.6 from the edge, more than its radius. Started at z = 4.2 it is only 0.3 from the
    // face, and an overlap at the start is no hit.
    const SphereCastCase cases[] = {
        {"onto the face", {0, 0, 0}, 4.0f, {0, 0, 4.5f}, {0, 0, -1}},
        // 0.4 to the side of the edge, a 0.5 ball touches it 0.3 before the face's plane.
        {"onto the edge", {0.9f, 0, 0}, 4.2f, {0.5f, 0, 4.5f}, {0.8f, 0, -0.6f}},
        {"past the edge", {1.1f, 0, 0}, std::nullopt, {}, {}},
        {"already overlapping", {0, 0, 4.2f}, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        const auto hit = physics().sphere_cast({c.origin, {0, 0, 1}}, 0.5f);
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.name;
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, tolerance) << c.name;
            EXPECT_THAT(hit->point, Near(c.point)) << c.name;
            EXPECT_THAT(hit->normal, Near(c.normal)) << c.name;
        }
    }
}

TEST_F(PhysicsWorldTest, SphereCastFindsTheNearestWithinReach) {
    sphere("ball", {0.8f, 0, 10}, 0.5f);
    box("box", {0, 0, 20});
    const auto hit = physics().sphere_cast(forward, 0.5f, 30);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name, "ball");
    // sqrt(1 - 0.8 * 0.8) = 0.6, so contact comes 0.6 before the ball's own depth, at 9.4.
    EXPECT_NEAR(hit->distance, 10 - 0.6f, tolerance) << "centres 1 apart, 0.8 of it sideways";
    // A reach of 9 ends before the contact at 9.4.
    EXPECT_FALSE(physics().sphere_cast(forward, 0.5f, 9));
    // The radii now add up to 0.7, less than the 0.8 sideways, so the cast slips past the ball and
    // goes on to the box.
    EXPECT_EQ(physics().sphere_cast(forward, 0.2f, 30)->collider->object().name, "box");
}

TEST_F(PhysicsWorldTest, OverlapSphereListsTouchingCollidersOldestFirst) {
    BoxCollider& a = box("a", {1, 0, 0});
    SphereCollider& b = sphere("b", {-1.2f, 0, 0}, 0.5f);
    box("far", {3, 0, 0});
    BoxCollider& trigger = box("trigger", {0, 1, 0});
    trigger.isTrigger = true;
    // The boxes' faces are 0.5 away and the ball's surface 1.2 - 0.5 = 0.7, all within 0.75. The
    // far box starts at 2.5.
    EXPECT_THAT(physics().overlap_sphere({0, 0, 0}, 0.75f), ElementsAre(&a, &b, &trigger));
    EXPECT_THAT(physics().overlap_sphere({0, 0, 0}, 0.75f, LayerMask::all(), Triggers::Ignore),
                ElementsAre(&a, &b));
}

TEST_F(PhysicsWorldTest, CameraRayThroughAPixelHitsWhatIsDrawnThere) {
    Object& eye = world->create_object("camera");
    eye.transform().set_position({0, 0, -10});
    eye.add_component<Camera>(); // 60° tall view, framed 16:9, on a 1280x720 screen
    box("centre", {0, 0, 0});
    // Three quarters up the screen is half way from the centre to the top edge of the view.
    box("upper", {0, 10 * std::tan(glm::radians(30.0f)) / 2, 0});
    Camera* camera = Camera::main(*world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(first_hit(camera->screen_point_to_ray({640, 360})), "centre");
    // Half the view's height at this distance is 10 * tan(30°), about 5.77, so the box sits near y
    // = 2.89. Pixel 540 is (540 - 360) / 360 = half way up, counting rows from the bottom of the
    // screen; 180 is the same distance below the centre, where nothing stands.
    EXPECT_EQ(first_hit(camera->screen_point_to_ray({640, 540})), "upper");
    EXPECT_EQ(first_hit(camera->screen_point_to_ray({640, 180})), "");
}

TEST_F(PhysicsWorldTest, CollidersComeFromSceneFilesAndCopies) {
    world.assets.write("scenes/A.json", R"({"objects":[
        {"name": "Holder", "components": [{"type": "Rigidbody"}]},
        {"name": "Flour", "layer": "Draggable", "transform": {"position": [0, 0, 5]},
         "components": [{"type": "BoxCollider", "size": [2, 2, 0], "center": [3, 0, 0],
                         "isTrigger": true}]}]})");
    world->open_scene(0);
    Object* flour = world->find_object("Flour");
    ASSERT_NE(flour, nullptr);
    EXPECT_NE(flour->get_component("Collider"), nullptr) << "found by its base type's name";
    EXPECT_NE(world->find_object("Holder")->get_component<RigidbodyMarker>(), nullptr);
    // The file puts the box's centre 3 to the side of its object, so this ray hits only if
    // `center` was read. It also shows that a box of zero depth can still be hit.
    const Ray at_centre{{3, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(first_hit(at_centre, 100, LayerMask::of({"Draggable"})), "Flour");

    Object& copy = world->instantiate(*flour);
    copy.transform().set_position({0, 0, 5});
    // The original goes so that the hit below can come from the copy alone, with the size and
    // centre it took over.
    world->destroy(*flour);
    world->step();
    EXPECT_EQ(first_hit(at_centre), "Flour (Clone)");
}

TEST_F(PhysicsWorldTest, ABareColliderCannotBeCreatedFromAScene) {
    world.assets.write("scenes/A.json",
                       R"({"objects":[{"name": "X", "components": [{"type": "Collider"}]}]})");
    try {
        world->open_scene(0);
        // Reached only when open_scene did not throw; without it the test would pass silently.
        FAIL() << "a bare collider was created";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("unknown component type 'Collider'"));
    }
}

// Every query against a scan of every collider taking part, the way the queries looked before
// they went through a grid, on random tables that change between queries.
class PhysicsQueryScanTest : public testing::Test {
protected:
    // Colliders hit and the bits of their distances (a broken ray meets things at NaN).
    using Hits = std::vector<std::pair<const Collider*, std::uint32_t>>;

    // A kitchen's worth of shapes: small items, children of turned and scaled parents, a few
    // zones over much of the table, borders, and the odd broken or endless one.
    void fill(int count) {
        std::uniform_real_distribution<float> place(-15, 15);
        std::uniform_real_distribution<float> side(0.1f, 2);
        std::uniform_int_distribution<int> kind(0, 19);
        // Four more parents with every fill, turned by up to 180 degrees either way and scaled
        // unevenly. They carry no collider, so change() never picks them for destruction and the
        // plain pointers stay good.
        for (int i = 0; i < 4; ++i) {
            Object& parent = world->create_object("parent " + std::to_string(i));
            parent.transform().set_position({place(random), place(random), 0});
            parent.transform().set_local_euler_angles({0, 0, place(random) * 12});
            parent.transform().set_local_scale({side(random), side(random), 1});
            parents.push_back(&parent);
        }
        for (int i = 0; i < count; ++i) {
            const int k = kind(random);
            // k picks both parent and shape: 0 to 3 are boxes under a parent, 4 to 7 free boxes, 8
            // to 13 balls, 14 and 15 lines, 16 a zone and the rest balls of default size. As k
            // stays below 4 here, later fills hang their items on the first fill's parents too.
            Object* parent = k < 4 ? parents[static_cast<std::size_t>(k)] : nullptr;
            Object& o = world->create_object("item " + std::to_string(i), parent);
            o.transform().set_position({place(random), place(random), place(random) * 0.1f});
            o.layer = i % 3 == 0 ? "Draggable" : "Default";
            Collider* c = nullptr;
            if (k < 8) {
                auto* b = o.add_component<BoxCollider>();
                b->size = {side(random), side(random), side(random)};
                c = b;
            } else if (k < 14) {
                auto* s = o.add_component<SphereCollider>();
                s->radius = side(random) * 0.5f;
                c = s;
            } else if (k < 16) {
                auto* e = o.add_component<EdgeCollider2D>();
                e->points = {{0, 0}, {side(random) * 3, 0}, {side(random) * 3, side(random) * 3}};
                c = e;
            } else if (k == 16) {
                auto* b = o.add_component<BoxCollider>();
                b->size = {25, 20, 1}; // a zone over much of the table
                c = b;
            } else {
                c = o.add_component<SphereCollider>();
            }
            // Every fourth item is a trigger and every third is draggable, so all four
            // combinations turn up within twelve items.
            c->isTrigger = i % 4 == 0;
            colliders.emplace_back(c);
        }
        // Odd ones: flat, endless, broken.
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // These are added even when count is 0, so the first round of queries already runs on four
        // colliders, all of them odd.
        for (Vector3 scale : {Vector3(0), Vector3(1e30f), Vector3(inf), Vector3(nan, 1, 1)}) {
            Object& o = world->create_object("odd");
            o.transform().set_position({place(random), place(random), 0});
            o.transform().set_local_scale(scale);
            colliders.emplace_back(o.add_component<BoxCollider>());
        }
    }

    // A random collider still there, or null once none is.
    Collider* pick() {
        std::vector<Collider*> alive;
        for (const auto& handle : colliders) {
            if (Collider* c = handle.get()) {
                alive.push_back(c);
            }
        }
        // Needed before the draw below: with an empty list, size() - 1 would wrap round to a huge
        // index.
        if (alive.empty()) {
            return nullptr;
        }
        // Disabled and inactive colliders are among the candidates, so later changes can bring
        // them back.
        return alive[std::uniform_int_distribution<std::size_t>(0, alive.size() - 1)(random)];
    }

    // One random change to the table; shapes' own fields change only between frames.
    void change() {
        std::uniform_real_distribution<float> place(-15, 15);
        std::uniform_real_distribution<float> side(0.1f, 3);
        Collider* picked = pick();
        if (!picked) {
            return;
        }
        Collider& c = *picked;
        // Apart from the two cases that step the world, a change is followed directly by queries,
        // so they have to notice moves, switching, flags and layers without a frame in between.
        switch (std::uniform_int_distribution<int>(0, 7)(random)) {
        case 0:
            c.transform().set_position({place(random), place(random), 0});
            break;
        case 1:
            c.transform().set_local_scale({side(random), side(random), 1});
            break;
        case 2:
            // Moves the children of one parent without touching their own transforms, whichever
            // collider was picked.
            parents[0]->transform().set_local_euler_angles({0, 0, place(random) * 12});
            break;
        case 3:
            c.set_enabled(!c.enabled());
            break;
        case 4:
            c.object().set_active(!c.object().active_self());
            break;
        case 5:
            if (auto* s = dynamic_cast<SphereCollider*>(&c)) {
                s->radius = side(random);
            } else if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
                b->size = {side(random), side(random), 1};
            }
            // Lines match neither cast above, so for them only the centre changes.
            c.center = {place(random) * 0.1f, 0, 0};
            // The step puts a frame between the new shape and the next query, which changes to a
            // shape's own fields need.
            world->step();
            break;
        case 6:
            world->destroy(c.object());
            // Ends the frame, so the object is really gone and its handle gives null from now on.
            world->step();
            break;
        default:
            c.isTrigger = !c.isTrigger;
            c.object().layer = c.object().layer == "Default" ? "Draggable" : "Default";
        }
    }

    // The colliders taking part, oldest first, as the world's registry holds them.
    std::vector<Collider*> scanned(LayerMask mask, Triggers triggers) const {
        std::vector<Collider*> found;
        for (const auto& handle : colliders) {
            Collider* c = handle.get();
            // The same conditions the queries apply: still there, enabled on an active object, not
            // a trigger when those are ignored, and on a layer of the mask.
            if (c && c->is_active_and_enabled() && (triggers == Triggers::Hit || !c->isTrigger) &&
                mask.contains(c->object().layer)) {
                found.push_back(c);
            }
        }
        // Age is the order overlaps answer in and the rule for ties, so the scan must start from
        // it.
        std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
            return a->creation_order() < b->creation_order();
        });
        return found;
    }

    template <class Cast> Hits scanned_hits(LayerMask mask, Triggers triggers, Cast cast) const {
        std::vector<RaycastHit> sorted;
        for (Collider* c : scanned(mask, triggers)) {
            if (auto hit = cast(*c)) {
                sorted.push_back(*hit);
            }
        }
        // Stable, so colliders at equal distance stay oldest first, the order the queries promise.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.distance < b.distance; });
        return hits_of(sorted);
    }

    static Hits hits_of(const std::vector<RaycastHit>& hits) {
        Hits out;
        for (const RaycastHit& h : hits) {
            // Bits are compared in place of floats because NaN is not equal to itself, and because
            // the grid may not change a distance by even the last digit.
            out.emplace_back(h.collider.get(), std::bit_cast<std::uint32_t>(h.distance));
        }
        return out;
    }
    static Hits hits_of(const std::optional<RaycastHit>& hit) {
        return hit ? hits_of(std::vector<RaycastHit>{*hit}) : Hits{};
    }
    static Hits first_of(Hits hits) {
        // Keeps at most one hit and leaves an empty list empty, so a single cast is checked
        // against the head of the full answer.
        hits.resize(std::min<std::size_t>(hits.size(), 1));
        return hits;
    }

    // A ray as the game casts them: mostly straight into the table from a camera, some slanted,
    // some from inside it, and an odd broken one.
    Ray random_ray() {
        std::uniform_real_distribution<float> place(-16, 16);
        std::uniform_real_distribution<float> slant(-1, 1);
        const Vector3 from{place(random), place(random), -10};
        // Seven rays in ten take the default path, leaning at most 0.05 sideways for each unit of
        // depth. The others are slanted, lie flat within the table or start at a NaN x.
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
            return {from, {slant(random), slant(random), 0.3f}};
        case 1:
            return {{from.x, from.y, 0}, {slant(random), slant(random), 0}};
        case 2:
            return {{std::numeric_limits<float>::quiet_NaN(), from.y, from.z}, {0, 0, 1}};
        default:
            return {from, {slant(random) * 0.05f, slant(random) * 0.05f, 1}};
        }
    }
    float random_reach() {
        // A reach of 0 is included, so some rays have no length at all.
        const float reaches[] = {PhysicsWorld::infinity, 50, 8, 0};
        return reaches[std::uniform_int_distribution<int>(0, 3)(random)];
    }

    // Casts and overlaps of each kind, each against the scan.
    void compare_queries(const std::string& when) {
        std::uniform_real_distribution<float> place(-16, 16);
        std::uniform_real_distribution<float> radius(0, 3);
        const LayerMask masks[] = {LayerMask::all(), LayerMask::of({"Draggable"})};
        for (int q = 0; q < 12; ++q) {
            // The two remainders together go through all four pairs of mask and trigger setting
            // every six queries.
            const LayerMask mask = masks[q % 2];
            const Triggers triggers = q % 3 == 0 ? Triggers::Ignore : Triggers::Hit;
            const Ray ray = random_ray();
            const float reach = random_reach();
            // The world's queries take the ray as it is, while the colliders are asked directly
            // with a unit direction, so distances on both sides are in world units.
            const Ray unit{ray.origin, glm::normalize(ray.direction)};
            const Hits along = scanned_hits(
                mask, triggers, [&](const Collider& c) { return c.ray_cast(unit, reach); });
            ASSERT_EQ(hits_of(physics().ray_cast_all(ray, reach, mask, triggers)), along)
                << when << ": ray_cast_all, query " << q;
            ASSERT_EQ(hits_of(physics().ray_cast(ray, reach, mask, triggers)), first_of(along))
                << when << ": ray_cast, query " << q;

            const float r = radius(random);
            // The radius can be close to 0, so thin casts are compared along with wide ones up to
            // 3.
            ASSERT_EQ(hits_of(physics().sphere_cast(ray, r, reach, mask, triggers)),
                      first_of(scanned_hits(
                          mask, triggers,
                          [&](const Collider& c) { return c.sphere_cast(unit, r, reach); })))
                << when << ": sphere_cast, query " << q;

            const Vector3 at{place(random), place(random), 0};
            // Two of the twelve overlaps use odd radii. An infinite one takes in each collider
            // whose distance is a number, and with NaN the comparison below is never true, so the
            // expected answer is empty.
            const float overlap = q == 5   ? PhysicsWorld::infinity
                                  : q == 7 ? std::numeric_limits<float>::quiet_NaN()
                                           : r;
            std::vector<Collider*> touching;
            for (Collider* c : scanned(mask, triggers)) {
                // Lines count here as well, though casts pass through them.
                if (glm::distance(at, c->closest_point(at)) <= overlap) {
                    touching.push_back(c);
                }
            }
            ASSERT_EQ(physics().overlap_sphere(at, overlap, mask, triggers), touching)
                << when << ": overlap_sphere, query " << q;
        }
    }

    PhysicsWorld& physics() { return world->system<PhysicsWorld>(); }

    TestWorld world;
    std::mt19937 random{5};
    std::vector<Object*> parents;
    std::vector<Handle<Collider>> colliders;
};

TEST_F(PhysicsQueryScanTest, QueriesAnswerAsAScanOfEveryColliderWhileTheTableChanges) {
    // Each fill adds to what is left from the rounds before. With four odd ones per fill, 1 + 30 +
    // 400 + 16 = 447 colliders are made in all, less those that change() destroys.
    for (int count : {0, 1, 30, 400}) {
        fill(count);
        compare_queries(std::to_string(count) + " more colliders");
        for (int round = 0; round < 60; ++round) {
            change();
            compare_queries(std::to_string(count) + " more colliders, change " +
                            std::to_string(round));
            if (round % 20 == 0) {
                // Called directly, outside a frame, to show that the answers still match the scan
                // when a fixed step ran between two queries.
                physics().fixed_step();
                compare_queries("after a fixed step");
            }
        }
    }
}

TEST(PhysicsLayerMask, NamesTakeBitsInOrderOfFirstUse) {
    EXPECT_EQ(layer_index("Default"), 0);
    // Index 0 is bit 0, so the mask's value is 1.
    EXPECT_EQ(LayerMask::of({"Default"}).bits(), 1u);
    // A name of this test's own, so it can be new to the table whatever other tests have used;
    // asking again must give the same index.
    const int index = layer_index("PhysicsLayerMaskTestLayer");
    EXPECT_GT(index, 0);
    EXPECT_EQ(layer_index("PhysicsLayerMaskTestLayer"), index);
    const LayerMask mask = LayerMask::of({"PhysicsLayerMaskTestLayer"});
    EXPECT_TRUE(mask.contains("PhysicsLayerMaskTestLayer"));
    EXPECT_FALSE(mask.contains("Default"));
    EXPECT_TRUE((mask | LayerMask::of({"Default"})).contains("Default"));
    // A mask made without names contains nothing, not even the default layer.
    EXPECT_FALSE(LayerMask().contains("Default"));
}

// Fills the layer table; true when every name that did not fit was logged once and only all()
// contains it.
bool overflowing_names_are_refused() {
    LogCapture log;
    std::size_t refused = 0;
    for (int i = 0; i < 40; ++i) {
        // A negative index means the table had no room. With space for 32 names, at least 8 of
        // these 40 are refused, and more when other names were there first.
        refused += layer_index("overflow" + std::to_string(i)) < 0 ? 1 : 0;
    }
    // Taken before the mask below asks for overflow39 again; the count must not grow, as a refused
    // name is logged only the first time.
    const std::size_t logged = log.errors.size();
    // The refused name adds no bit, while "Default" in the same list still counts.
    const LayerMask mask = LayerMask::of({"overflow39", "Default"});
    return refused > 0 && logged == refused && log.errors.size() == logged &&
           !mask.contains("overflow39") && mask.contains("Default") &&
           LayerMask::all().contains("overflow39");
}

// The child reports through its exit code, 0 when all the conditions held, and its full table ends
// with it.
TEST(PhysicsLayerMaskDeathTest, NamesPastThirtyTwoAreLoggedOnceAndOnlyInAll) {
    // In a child process: a full table would leave no layer names for the other tests.
    EXPECT_EXIT(std::exit(overflowing_names_are_refused() ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
