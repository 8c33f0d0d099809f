/*
 * Runs the topping stage from the order card to the finished pizza. Start() picks the toppings
 * wanted on the card; a pick, from a strip button or from a topping lying on the pizza, then fills
 * the carried state (currentTopping, toppingCooked, the picture) and starts the drag. While it
 * lasts, the pizza's trigger sets canDropTopping, and the release reaches LetGo(), which either
 * places a copy of the template through Drop() or discards the topping. Both ways run Clear(),
 * which ends the carry. Complete() refuses further picks before it invokes completeActions.
 */
#include "level_play/toppings/ToppingSelector.h"

#include "common/media/MediaCalls.h"
#include "guidance/InputRecordReplayer.h"
#include "level_play/props/MultipleAnimators.h"
#include "level_play/toppings/AccurateToppingHolder.h"
#include "level_play/toppings/PizzaToppingCollider.h"
#include "level_play/toppings/QMTopping.h"
#include "level_play/toppings/ToppingArea.h"
#include "level_play/toppings/ToppingButton.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <algorithm>

using namespace platform;

namespace {

// Gaps the order card may skip between consecutive buttons.
constexpr int kGoalSkips = 3;
// How far a placed topping sits in front of the pizza.
constexpr float kToppingLift = 0.01f;

// Switches the pizza's sphere trigger, when there is a pizza.
void set_pizza_trigger(bool enabled) {
    if (PizzaToppingCollider* pizza = PizzaToppingCollider::instance.get()) {
        if (SphereCollider* trigger = pizza->Trigger()) {
            trigger->set_enabled(enabled);
        }
    }
}

void play(const Handle<Animator>& animator, const std::string& state) {
    if (Animator* a = animator.get()) {
        a->Play(state);
    }
}

// The animator on a button's own object, or null.
Animator* animator_of(const Handle<Button>& button) {
    return button ? button->object().get_component<Animator>() : nullptr;
}

} // namespace

void ToppingSelector::Reflect(TypeBuilder<ToppingSelector>& t) {
    t.field("thisAnimator", &ToppingSelector::thisAnimator)
        .field("characterAnimator", &ToppingSelector::characterAnimator)
        .field("accurateToppingHolder", &ToppingSelector::accurateToppingHolder)
        .field("toppingDraggable", &ToppingSelector::toppingDraggable)
        .field("toppingTemplate", &ToppingSelector::toppingTemplate)
        .field("toppingButtons", &ToppingSelector::toppingButtons)
        .field("numOfToppingsBeforeHighlight", &ToppingSelector::numOfToppingsBeforeHighlight)
        .field("toppingAreas", &ToppingSelector::toppingAreas)
        .field("toppingImage", &ToppingSelector::toppingImage)
        .field("goalImages", &ToppingSelector::goalImages)
        .field("completeButton", &ToppingSelector::completeButton)
        .field("completeActions", &ToppingSelector::completeActions)
        .field("pickSound", &ToppingSelector::pickSound)
        .field("dropSound", &ToppingSelector::dropSound)
        .field("completeSound", &ToppingSelector::completeSound)
        .field("ScrollView", &ToppingSelector::ScrollView)
        .method("UnlockLockScrolling", &ToppingSelector::UnlockLockScrolling);
}
REGISTER_COMPONENT(ToppingSelector);

float ToppingSelector::RandomValue() {
    return random_source().value();
}

std::function<float()> ToppingSelector::drawRandom = ToppingSelector::RandomValue;

// Whole number from min up to, but not including, max; an empty range gives min without a draw.
// RandomRange(0, 3) with a draw of 0.5 cuts 1.5 down to 1, and a draw of exactly 1 would give 3,
// which the clamp brings back to 2.
int ToppingSelector::RandomRange(int min, int max) {
    if (max <= min) {
        return min;
    }
    const int picked = min + static_cast<int>(drawRandom() * static_cast<float>(max - min));
    return std::clamp(picked, min, max - 1);
}

void ToppingSelector::Start() {
    instance = this;
    if (toppingImage) {
        auto* follow = toppingImage->object().get_component<FollowPointer>();
        if (!follow) {
            follow = toppingImage->object().add_component<FollowPointer>();
        }
        // While a hint carries the topping, the picture follows the hint's hand.
        follow->pointerSource = []() -> std::optional<Vector2> {
            const InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
            if (!replayer || !replayer->IsPlaying()) {
                return std::nullopt;
            }
            const auto at = replayer->GetMousePosition();
            return at ? std::optional<Vector2>(Vector2(at->x, at->y)) : std::nullopt;
        };
    }
    ShowImage(false);
    if (Button* done = completeButton.get()) {
        // The listener holds a handle instead of this, so a click that comes after the selector is
        // gone finds null and does nothing.
        Handle<ToppingSelector> self(this);
        done->add_listener([self] {
            if (ToppingSelector* selector = self.get()) {
                selector->Complete();
            }
        });
    }
    if (toppingAreas.empty()) {
        for (ToppingArea* area : world().find_components<ToppingArea>()) {
            toppingAreas.emplace_back(area);
        }
    }
    ChooseGoals();
    droppingsCounter = 8;
}

// Walks the strip from a random button, one step per picture, with up to three extra steps decided
// by even odds. With five buttons, start 3 and then draws of 0.2 and 0.9, the last picture gets
// button 4 and the one before it button 0, since the index wraps. With at least three more buttons
// than pictures no button is reached twice.
void ToppingSelector::ChooseGoals() {
    const int count = static_cast<int>(toppingButtons.size());
    if (count == 0) {
        if (!goalImages.empty()) {
            log_error("ToppingSelector", object().name + ": no toppingButtons; the order card "
                                                         "stays empty");
        }
        return;
    }
    if (static_cast<int>(goalImages.size()) > count) {
        log_error("ToppingSelector", object().name + ": the order card has " +
                                         std::to_string(goalImages.size()) +
                                         " pictures but the strip only " + std::to_string(count) +
                                         " buttons; toppings repeat on the card");
    }
    int a = RandomRange(0, count);
    int skips = kGoalSkips;
    for (auto goal = goalImages.rbegin(); goal != goalImages.rend(); ++goal) {
        if (skips > 0 && drawRandom() < 0.5f) {
            a = (a + 1) % count;
            --skips;
        }
        const ToppingButton* button = toppingButtons[a].get();
        const Image* shown = button ? button->GetToppingImage() : nullptr;
        if (Image* image = goal->get()) {
            // IsWanted() later looks for this sprite among a button's variants, so the display
            // image must show one of them for the button to count as wanted. A blank picture
            // matches nothing.
            image->sprite = shown ? shown->sprite : "";
        }
        a = (a + 1) % count;
    }
}

void ToppingSelector::ShowImage(bool shown) {
    if (Image* image = toppingImage.get()) {
        image->object().set_active(shown);
    }
}

void ToppingSelector::Carry(const std::string& sprite, const std::string& cooked,
                            ToppingButton& button) {
    if (Image* image = toppingImage.get()) {
        image->sprite = sprite;
        ShowImage(true);
        if (Object* parent = image->object().parent()) {
            if (Animator* intro = parent->get_component<Animator>()) {
                intro->Play("Intro");
            }
        }
    }
    toppingCooked = cooked;
    currentTopping = &button;
    button.PlayAnimation("Bounce");
}

// Returns whether the carry began. A refusal turns strip scrolling back on, because
// ToppingButton::Update() switches it off before it calls here.
bool ToppingSelector::PickTopping(ToppingButton* toppingButton, bool isRealPlayer) {
    if (!toppingButton || completed_) {
        UnlockLockScrolling(true);
        return false;
    }
    // Must come before GetCookedTopping() below, which reads the variant index stored by this
    // draw; otherwise the baked look would belong to the previous pick.
    const std::string sprite = toppingButton->GetRandomTopping();
    if (sprite.empty()) {
        log_error("ToppingSelector",
                  toppingButton->object().name + ": topping button has no pictures in toppings");
        UnlockLockScrolling(true);
        return false;
    }
    set_pizza_trigger(true);
    Carry(sprite, toppingButton->GetCookedTopping(), *toppingButton);
    // Keeps Update() from ending a hint's carry when the player happens to lift a finger.
    carriedByHint_ = !isRealPlayer;
    if (Draggable* carrier = toppingDraggable.get()) {
        carrier->StartDragging(isRealPlayer);
    }
    PlaySound(pickSound);
    return true;
}

// Takes up a topping that already lies on the pizza with its given looks, so no new variant is
// drawn. After completion it refuses silently, while a missing button is logged.
bool ToppingSelector::PickTopping(const std::string& toppingSprite,
                                  const std::string& cookedToppingSprite,
                                  ToppingButton* currentTopping) {
    if (!currentTopping || completed_) {
        if (!currentTopping) {
            log_error("ToppingSelector", "a placed topping without its button cannot be picked");
        }
        return false;
    }
    set_pizza_trigger(true);
    // The finger is on the pizza already: no trigger contact is needed to drop it again.
    canDropTopping = true;
    Carry(toppingSprite, cookedToppingSprite, *currentTopping);
    if (Draggable* carrier = toppingDraggable.get()) {
        carrier->object().set_active(true);
        carrier->StartDragging(true);
    }
    PlaySound(pickSound);
    return true;
}

// Called after an accepted pick from the pizza. The remembered place and pointer let Drop() tell a
// tap from a drag, and the place is forgotten in Clear(). The carrier, or its holder if it has
// one, is moved to the topping's place at once.
void ToppingSelector::PickedUpFrom(Vector3 position) {
    pickedFrom_ = position;
    pickedPointer_ = world().system<Input>().pointer_position();
    if (Draggable* carrier = toppingDraggable.get()) {
        if (Transform* holder = carrier->holder ? carrier->holder.get() : &carrier->transform()) {
            holder->set_position(position);
        }
    }
}

void ToppingSelector::UnlockLockScrolling(bool unlock) {
    Object* holder = ScrollView.get();
    if (!holder) {
        return;
    }
    ScrollRect* scroll = holder->get_component<ScrollRect>();
    if (!scroll) {
        scroll = holder->get_component_in_children<ScrollRect>(true);
    }
    if (scroll) {
        scroll->set_enabled(unlock);
    }
}

float ToppingSelector::GetCanvasScrollFactor() const {
    const Canvas* canvas = object().get_component_in_parent<Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

void ToppingSelector::Update() {
    const Input& input = world().system<Input>();
    // A topping the hint carries is let go by the hint, not by a release of the real pointer.
    if (!input.get_button_up("Fire1") || !currentTopping || carriedByHint_) {
        return;
    }
    const Vector2 pointer = input.pointer_position();
    const Screen& screen = world().screen();
    // A finger let go outside the window is no drop, wherever the carrier was.
    const bool on_screen =
        pointer.x >= 0 && pointer.y >= 0 && pointer.x <= screen.width && pointer.y <= screen.height;
    LetGo(on_screen);
}

// Ends the carry. A topping is placed when the caller allows it and canDropTopping is set;
// otherwise it is discarded. This includes one picked up from the pizza, whose object QMTopping
// has already given up, so dragging it off the pizza removes it.
void ToppingSelector::LetGo(bool drop) {
    if (drop && canDropTopping) {
        Drop();
        return;
    }
    Clear();
    // The pizza's trigger would otherwise stay on and catch the presses meant for the placed
    // toppings in front of it.
    canDropTopping = false;
    set_pizza_trigger(false);
}

// Judges by the centre of the button, so a half-hidden one still counts if its centre is inside.
// The bounds are the strip's rectangle, or the whole screen when the strip has none.
bool ToppingSelector::IsOnStrip(const ToppingButton& button) const {
    const auto* rect = button.object().get_component<RectTransform>();
    if (!rect || !button.object().active_in_hierarchy()) {
        return false;
    }
    const ui::Rect r = rect->rect();
    const Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    const Object* strip = ScrollView.get();
    const auto* view = strip ? strip->get_component<RectTransform>() : nullptr;
    if (view) {
        return view->rect().contains(centre);
    }
    const Screen& screen = world().screen();
    return centre.x >= 0 && centre.y >= 0 && centre.x <= screen.width && centre.y <= screen.height;
}

ToppingButton* ToppingSelector::HintTopping() {
    ToppingButton* next = NextHintTopping();
    if (next) {
        ++hintPicks_;
    }
    return next;
}

ToppingButton* ToppingSelector::NextHintTopping() const {
    if (completed_) {
        return nullptr;
    }
    std::vector<ToppingButton*> shown, wanted;
    for (const Handle<ToppingButton>& entry : toppingButtons) {
        if (ToppingButton* button = entry.get(); button && IsOnStrip(*button)) {
            shown.push_back(button);
            if (IsWanted(*button)) {
                wanted.push_back(button);
            }
        }
    }
    // A wanted topping scrolled out of sight is not shown; any topping on the strip then is.
    const std::vector<ToppingButton*>& choice = wanted.empty() ? shown : wanted;
    if (choice.empty()) {
        return nullptr;
    }
    // The remainder cycles through the choices: with three of them, a count of 4 gives index 1.
    // The list is rebuilt per call, so its length may differ between hints.
    return choice[static_cast<std::size_t>(hintPicks_) % choice.size()];
}

// Places the carried topping. The copying is skipped when the template or button is missing, but
// the clean-up after it still runs, so the carry ends either way.
void ToppingSelector::Drop() {
    ToppingButton* button = currentTopping.get();
    const Object* source = toppingTemplate.get();
    if (!source) {
        log_error("ToppingSelector", object().name + ": no toppingTemplate; nothing is placed");
    }
    Object* placed = nullptr;
    if (source && button) {
        const std::string sprite = toppingImage ? toppingImage->sprite : "";
        Object& copy = world().instantiate(*source, nullptr);
        const Vector2 pointer = world().system<Input>().pointer_position();
        // A topping lifted from the pizza and let go within the drag threshold, in pixels, counts
        // as tapped and not moved. One from the strip has no pickedFrom_ and takes the other
        // branch.
        const bool tapped = pickedFrom_ && glm::distance(pointer, pickedPointer_) <=
                                               world().system<ui::UiSystem>().drag_threshold_px();
        if (tapped) {
            // Lifted again below, so the topping lands exactly where it lay.
            copy.transform().set_position(*pickedFrom_ + Vector3(0, 0, kToppingLift));
        } else {
            copy.transform().set_position(toppingDraggable
                                              ? toppingDraggable->transform().position()
                                              : transform().position());
        }
        copy.transform().set_rotation(Quaternion(1, 0, 0, 0));
        auto* topping = copy.get_component<QMTopping>();
        const SpriteRenderer* cooked = topping ? topping->cookedSpriteRenderer.get() : nullptr;
        // The first renderer that is not the baked one receives the raw picture, then the loop
        // stops, so other renderers of the template keep their own. QMTopping::Start() fills the
        // baked one.
        for (SpriteRenderer* renderer : copy.get_components_in_children<SpriteRenderer>(true)) {
            if (renderer != cooked) {
                renderer->sprite = sprite;
                renderer->sortingOrder = droppingsCounter;
                break;
            }
        }
        ++droppingsCounter;
        if (topping) {
            // These go back to PickTopping() when the placed topping is pressed, which is how it
            // keeps its variant.
            topping->toppingSprite = sprite;
            topping->cookedToppingSprite = toppingCooked;
            topping->currentTopping = button;
        }
        if (PizzaToppingCollider* pizza = PizzaToppingCollider::instance.get()) {
            Transform* parent =
                pizza->toppingsTransform ? pizza->toppingsTransform.get() : &pizza->transform();
            copy.transform().set_parent(parent, true);
        }
        // Reached by both branches: for a tapped topping this cancels the lift added above, while
        // a dragged one from z 0.50 ends at 0.49.
        copy.transform().set_position(copy.transform().position() - Vector3(0, 0, kToppingLift));
        // Switched on last, so a copy of an inactive template appears with its picture, place and
        // parent already set.
        copy.set_active(true);
        placed = &copy;
        // The counter started at 8 and has just grown, so with a threshold of 10 the hint first
        // plays at the third drop, when it reaches 11, and again at later ones.
        if (numOfToppingsBeforeHighlight < droppingsCounter) {
            if (Animator* hint = animator_of(completeButton)) {
                hint->Play("Hint");
            }
        }
        if (IsWanted(*button)) {
            play(characterAnimator, "Good");
        }
    }
    // Must follow the block above, because it forgets pickedFrom_, on which the tap test rests.
    Clear();
    PlaySound(dropSound);
    canDropTopping = false;
    set_pizza_trigger(false);
    MultipleAnimators* registry = MultipleAnimators::instance.get();
    if (Animator* animator = placed ? placed->get_component_in_children<Animator>(true) : nullptr;
        registry && animator) {
        registry->animators.emplace_back(animator);
    }
}

// A match with any variant is enough, so the topping counts whichever picture was drawn. Placing
// one does not tick it off: the answer stays the same for later drops and hints.
bool ToppingSelector::IsWanted(const ToppingButton& button) const {
    return std::ranges::any_of(goalImages, [&](const Handle<Image>& goal) {
        return goal && !goal->sprite.empty() &&
               std::ranges::find(button.toppings, goal->sprite) != button.toppings.end();
    });
}

void ToppingSelector::Clear() {
    pickedFrom_.reset();
    carriedByHint_ = false;
    UnlockLockScrolling(true);
    ShowImage(false);
    if (ToppingArea* marked = toppingArea.get()) {
        if (SpriteRenderer* shadow = marked->shadowRenderer.get()) {
            shadow->sprite.clear();
        }
    }
    toppingArea.reset();
    isAccurateToppingArea = false;
    if (ToppingButton* button = currentTopping.get()) {
        button->PlayAnimation("Bounce");
    }
    currentTopping.reset();
    // Filled slots get a radius of 0.5 to take presses, and empty ones shrink to 0. Slots without
    // theCollider are passed over.
    for (const Handle<ToppingArea>& entry : toppingAreas) {
        if (ToppingArea* area = entry.get()) {
            if (SphereCollider* collider = area->theCollider.get()) {
                collider->radius = area->hasTopping ? 0.5f : 0.0f;
            }
        }
    }
}

void ToppingSelector::Complete() {
    // Set first, so both PickTopping() overloads and the hints refuse from here on.
    completed_ = true;
    if (Button* done = completeButton.get()) {
        done->interactable = false;
    }
    for (const Handle<ToppingArea>& entry : toppingAreas) {
        if (ToppingArea* area = entry.get(); area && !area->hasTopping) {
            world().destroy(area->object());
        }
    }
    // Discards a topping still in the hand without placing it, so a later release finds no
    // currentTopping.
    Clear();
    if (Animator* done = animator_of(completeButton)) {
        done->Play("Complete");
    }
    play(thisAnimator, "Outro");
    play(characterAnimator, "Outro");
    PlaySound(completeSound);
    // Invoked last, so the listed actions find the selector already marked complete and the carry
    // cleared.
    completeActions.Invoke();
}
