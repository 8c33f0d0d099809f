// The topping stage as a level scene holds it, built in code: a camera, a canvas with the
// vertical strip of buttons, the order card, the "done" button and the floating picture; the
// pizza with its trigger, the invisible carrier, the placed-topping template, the animator
// registry and the character. The random draws are scripted.
#pragma once

#include "game_flow/MainCamera.h"
#include "level_play/dragging/Draggable.h"
#include "level_play/props/MultipleAnimators.h"
#include "level_play/toppings/PizzaToppingCollider.h"
#include "level_play/toppings/QMTopping.h"
#include "level_play/toppings/ToppingButton.h"
#include "level_play/toppings/ToppingHolder.h"
#include "level_play/toppings/ToppingSelector.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "test_world.h"

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace level_play_testing {

// Counts for build(). With no variants the buttons get empty topping lists and their pictures an
// empty sprite path.
struct StageOptions {
    int buttons = 3;
    int variants = 3;
    int goals = 3;
};

// A test sets up draws if it needs them, calls build() once and then runs frames; until build()
// the pointers below are null. The constructor body can use the world because members are
// initialised before it runs.
class ToppingStageTest : public testing::Test {
protected:
    ToppingStageTest() {
        world->screen() = {1280, 720};
        const std::filesystem::path animations = world.assets.path() / "animations" / "toppings";
        std::filesystem::create_directories(animations);
        // The controller file has to be in the temporary assets before an animator loads it, since
        // animator_on names it by its path below the assets.
        std::filesystem::copy(
            PIZZERIA_SOURCE_DIR
            "/tests/level_play/toppings/fixtures/toppings/topping.controller.json",
            animations);
        // drawRandom is static, so this script replaces the draw for the whole process. Scripted
        // values are used up from the front; once they run out, 0.99 is returned, so a test that
        // scripts nothing still gets the same result on each run.
        ToppingSelector::drawRandom = [this] {
            if (draws.empty()) {
                return 0.99f;
            }
            const float value = draws.front();
            draws.pop_front();
            return value;
        };
        // This is static too and would otherwise carry a draggable over from the previous test's
        // world.
        Draggable::previousDraggable.reset();
    }
    // The lambda holds this fixture's address, so leaving it installed would let a later draw read
    // a destroyed deque.
    ~ToppingStageTest() override { ToppingSelector::drawRandom = ToppingSelector::RandomValue; }

    platform::Animator* animator_on(platform::Object& object) {
        auto* animator = object.add_component<platform::Animator>();
        animator->controller = "animations/toppings/topping.controller.json";
        return animator;
    }
    // Anchors are fractions of the parent's rectangle. Where the two anchors differ on an axis the
    // element stretches with the parent, and size is then added to that span instead of being the
    // full extent.
    platform::Object& element(const std::string& name, platform::Object& parent,
                              platform::Vector2 anchor_min, platform::Vector2 anchor_max,
                              platform::Vector2 position, platform::Vector2 size,
                              platform::Vector2 pivot = {0.5f, 0.5f}) {
        platform::Object& o = world->create_object(name, &parent);
        auto* rect = o.add_component<platform::RectTransform>();
        rect->anchorMin = anchor_min;
        rect->anchorMax = anchor_max;
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        rect->pivot = pivot;
        return o;
    }

    // Builds the stage; the selector starts on the first frame run afterwards.
    void build(StageOptions options = {}) {
        using namespace platform;
        world->system<ui::UiSystem>();
        Object& cam = world->create_object("Camera");
        cam.transform().set_position({0, 0, -10});
        camera = cam.add_component<Camera>();
        cam.add_component<MainCamera>();

        canvas = &world->create_object("UI");
        canvas->add_component<Canvas>();
        // Anchored along the whole left edge: 300 wide, as tall as the canvas, with the pivot on
        // the edge so that it extends to the right.
        Object& strip = element("Strip", *canvas, {0, 0}, {0, 1}, {0, 0}, {300, 0}, {0, 0.5f});
        strip.add_component<Image>();
        scroll = strip.add_component<ScrollRect>();
        scroll->horizontal = false;
        // Hangs from the top of the strip and grows downwards. Three buttons give 300 * 3 + 600 =
        // 1500, well above the 720 pixel screen height, which leaves room to scroll.
        Object& content = element("Content", strip, {0, 1}, {1, 1}, {0, 0},
                                  {0, 300.0f * options.buttons + 600}, {0.5f, 1});
        scroll->content = content.get_component<RectTransform>();

        Object& selector_object = world->create_object("Selector", canvas);
        selector = selector_object.add_component<ToppingSelector>();
        selector->thisAnimator = animator_on(selector_object);
        selector->ScrollView = &strip;

        for (int i = 0; i < options.buttons; ++i) {
            const std::string topping = "t" + std::to_string(i);
            // Centres lie 150, 450 and 750 below the top of the content, and a 250 high button
            // leaves a gap of 50 to the next one.
            Object& b = element("Button " + topping, content, {0.5f, 1}, {0.5f, 1},
                                {0, -150.0f - 300.0f * i}, {250, 250});
            b.add_component<Image>();
            auto* button = b.add_component<ToppingButton>();
            button->thisButton = b.add_component<Button>();
            button->thisAnimator = animator_on(b);
            for (int v = 0; v < options.variants; ++v) {
                // The raw and the cooked list are filled in step, so one index means the same
                // variant in both.
                button->toppings.push_back(variant(i, v));
                button->cookedToppings.push_back(baked(i, v));
            }
            Object& picture = element("Picture", b, {0, 0}, {1, 1}, {0, 0}, {0, 0});
            picture.add_component<Image>()->sprite = options.variants > 0 ? variant(i, 0) : "";
            button->toppingImages.emplace_back(&picture);
            // The selector's list and the fixture's list have the same order, so an index given to
            // pull() or drop() also fits toppingButtons.
            selector->toppingButtons.emplace_back(button);
            buttons.push_back(button);
        }
        // The cards run leftwards from the top right corner at -100, -250 and -400; being 120
        // wide, they stay 30 apart.
        for (int g = 0; g < options.goals; ++g) {
            Object& goal = element("Goal " + std::to_string(g), *canvas, {1, 1}, {1, 1},
                                   {-100.0f - 150.0f * g, -100}, {120, 120});
            auto* image = goal.add_component<Image>();
            image->raycastTarget = false;
            selector->goalImages.emplace_back(image);
        }
        Object& done = element("Done", *canvas, {1, 0}, {1, 0}, {-150, 150}, {200, 200});
        done.add_component<Image>();
        selector->completeButton = done.add_component<Button>();
        doneAnimator = animator_on(done);

        // The parent covers the canvas but has no image of its own. The picture inside is anchored
        // to the bottom left corner, so its position counts from there.
        Object& floating = element("Floating", *canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        floatingAnimator = animator_on(floating);
        Object& picture = element("Picture", floating, {0, 0}, {0, 0}, {0, 0}, {150, 150});
        selector->toppingImage = picture.add_component<Image>();
        // The picture would otherwise be a pointer target itself and could hide what lies beneath
        // it.
        selector->toppingImage->raycastTarget = false;

        Object& pizza_object = world->create_object("Pizza");
        trigger = pizza_object.add_component<SphereCollider>();
        trigger->radius = 2;
        trigger->isTrigger = true;
        // The trigger starts switched off, so the pizza notices no carrier until something enables
        // it.
        trigger->set_enabled(false);
        pizza = pizza_object.add_component<PizzaToppingCollider>();
        pizza->toppingsTransform = &world->create_object("Toppings", &pizza_object).transform();

        Object& carrier_object = world->create_object("Carrier");
        // Starts 8 units from the pizza's centre. The radii add up to 2 + 0.25 = 2.25, so the two
        // are well apart until the carrier is moved.
        carrier_object.transform().set_position({0, -8, 0});
        carrier_object.add_component<SphereCollider>()->radius = 0.25f;
        carrier_object.add_component<ToppingHolder>();
        carrier = carrier_object.add_component<Draggable>();
        selector->toppingDraggable = carrier;

        Object& topping = world->create_object("Topping");
        // Switched off before its components are added, so the template itself takes no part in
        // the scene.
        topping.set_active(false);
        topping.add_component<SphereCollider>()->radius = 0.4f;
        auto* placed = topping.add_component<QMTopping>();
        // art_of() looks this child up by name, so the name must stay the same in both places.
        Object& art = world->create_object("Art", &topping);
        art.add_component<SpriteRenderer>()->sortingLayerName = "Toppings";
        animator_on(art);
        Object& baked_art = world->create_object("Baked", &topping);
        placed->cookedSpriteRenderer = baked_art.add_component<SpriteRenderer>();
        selector->toppingTemplate = &topping;

        registry = world->create_object("Registry").add_component<MultipleAnimators>();
        Object& character = world->create_object("Character");
        characterAnimator = animator_on(character);
        selector->characterAnimator = characterAnimator;
    }

    // For example, variant(1, 2) is "sprites/t1/v2.svg" and baked(1, 2) is
    // "sprites/t1/baked2.svg".
    static std::string variant(int button, int v) {
        return "sprites/t" + std::to_string(button) + "/v" + std::to_string(v) + ".svg";
    }
    static std::string baked(int button, int v) {
        return "sprites/t" + std::to_string(button) + "/baked" + std::to_string(v) + ".svg";
    }

    platform::Input& input() { return world->system<platform::Input>(); }
    platform::Vector2 screen_of(platform::Vector3 p) {
        return platform::Vector2(camera->world_to_screen_point(p));
    }
    platform::Vector2 centre_of(platform::Object& ui) {
        return ui.get_component<platform::RectTransform>()->rect().center();
    }
    // Presses on button `index` and pulls by `by` pixels in `steps` frames.
    void pull(int index, platform::Vector2 by, int steps = 5) {
        // Read once before the press, so the path stays a straight line from there even if the
        // button moves during the pull.
        const platform::Vector2 from = centre_of(buttons[index]->object());
        input().inject_pointer_move(from);
        input().inject_pointer_down();
        // The press gets a frame of its own, so that it is handled at the starting point before
        // the pointer moves.
        world.frames(1);
        for (int s = 1; s <= steps; ++s) {
            // The cast keeps the division from being done in integers, which would give 0 until
            // the last step. A pull of 200 in 5 steps visits 40, 80, 120, 160 and 200.
            input().inject_pointer_move(from + by * (static_cast<float>(s) / steps));
            world.frames(1);
        }
    }
    // Moves the pointer there and gives the carrier time to follow and touch the pizza.
    void carry_to(platform::Vector3 p) {
        // Twenty frames of 1/60 s give the carrier a third of a second.
        input().inject_pointer_move(screen_of(p));
        world.frames(20);
    }
    void release() {
        input().inject_pointer_up();
        world.frames(1);
    }
    // Pulls a topping out of button `index` and lets it go over world point `at`.
    void drop(int index, platform::Vector3 at) {
        // Buttons are centred in the 300 wide strip, so 200 to the right ends at 350, outside it.
        pull(index, {200, 0});
        carry_to(at);
        release();
    }
    std::vector<platform::Object*> placed() {
        std::vector<platform::Object*> found;
        for (const auto& child : pizza->toppingsTransform->object().children()) {
            // An object marked for destruction can still be listed as a child, so it is skipped
            // here to count just the toppings that remain.
            if (!child->destroy_pending()) {
                found.push_back(child.get());
            }
        }
        return found;
    }
    static platform::SpriteRenderer* art_of(platform::Object& topping) {
        return topping.transform().find("Art")->object().get_component<platform::SpriteRenderer>();
    }

    // Owns the objects that the pointers below refer to, so none of them may be used after the
    // fixture is gone.
    testing_support::TestWorld world{{"A"}, 1.0 / 60.0};
    std::deque<float> draws;
    platform::Camera* camera = nullptr;
    platform::Object* canvas = nullptr;
    platform::ScrollRect* scroll = nullptr;
    ToppingSelector* selector = nullptr;
    std::vector<ToppingButton*> buttons;
    platform::Animator* doneAnimator = nullptr;
    platform::Animator* floatingAnimator = nullptr;
    platform::Animator* characterAnimator = nullptr;
    platform::SphereCollider* trigger = nullptr;
    PizzaToppingCollider* pizza = nullptr;
    Draggable* carrier = nullptr;
    MultipleAnimators* registry = nullptr;
};

} // namespace level_play_testing
