/*
 * Shows, replaces and gives up the topping of one fixed slot by swapping sprite paths on its
 * renderers, with an empty path standing for nothing shown. ShowTopping() fills the slot and
 * HideTopping() empties it; both keep hasTopping and the press radius in step, and the selector's
 * Clear() reads that flag. A press offers the source button to the selector and empties the slot
 * if the pick is accepted.
 */
#include "level_play/toppings/ToppingArea.h"

#include "level_play/toppings/ToppingButton.h"
#include "level_play/toppings/ToppingSelector.h"
#include "platform/engine/world.h"

using namespace platform;

void ToppingArea::Reflect(TypeBuilder<ToppingArea>& t) {
    t.field("toppingsSelector", &ToppingArea::toppingsSelector)
        .field("thisAnimator", &ToppingArea::thisAnimator)
        .field("toppingRenderer", &ToppingArea::toppingRenderer)
        .field("toppingCookedRenderer", &ToppingArea::toppingCookedRenderer)
        .field("toppingCookedLessRenderer", &ToppingArea::toppingCookedLessRenderer)
        .field("previousRenderer", &ToppingArea::previousRenderer)
        .field("shadowRenderer", &ToppingArea::shadowRenderer)
        .field("originalToppingButton", &ToppingArea::originalToppingButton)
        .field("theCollider", &ToppingArea::theCollider)
        .field("hasTopping", &ToppingArea::hasTopping)
        .method("ShowTopping", &ToppingArea::ShowTopping)
        .method("HideTopping", &ToppingArea::HideTopping)
        .method("MaskTopping", &ToppingArea::MaskTopping);
}
REGISTER_COMPONENT(ToppingArea);

namespace {

void show(const Handle<SpriteRenderer>& renderer, const std::string& sprite) {
    if (SpriteRenderer* r = renderer.get()) {
        r->sprite = sprite;
    }
}

} // namespace

void ToppingArea::Start() {
    if (!theCollider) {
        theCollider = object().get_component<SphereCollider>();
    }
    for (const auto* renderer : {&toppingRenderer, &toppingCookedRenderer,
                                 &toppingCookedLessRenderer, &previousRenderer, &shadowRenderer}) {
        if (SpriteRenderer* r = renderer->get()) {
            r->sprite.clear();
            r->sortingLayerName = "Toppings";
        }
    }
}

void ToppingArea::SetRadius(float radius) {
    if (SphereCollider* c = theCollider.get()) {
        c->radius = radius;
    }
}

void ToppingArea::ShowTopping(const std::string& toppingSprite,
                              const std::string& cookedToppingSprite) {
    // Copied before toppingRenderer is overwritten below. A slot that shows nothing leaves
    // previousRenderer as it was.
    if (toppingRenderer && !toppingRenderer->sprite.empty()) {
        show(previousRenderer, toppingRenderer->sprite);
    }
    show(toppingRenderer, toppingSprite);
    show(toppingCookedLessRenderer, toppingSprite);
    show(shadowRenderer, toppingSprite);
    show(toppingCookedRenderer, cookedToppingSprite);
    if (Animator* animator = thisAnimator.get()) {
        animator->Play("Intro");
    }
    SetRadius(0.5f);
    // Whole degrees from -20 to 19, as RandomRange() leaves out its upper end; a draw of 0.75
    // gives -20 + 30 = 10. The turn is added to the current rotation, so repeated toppings pile up
    // their turns.
    const float turn = static_cast<float>(ToppingSelector::RandomRange(-20, 20));
    transform().set_local_rotation(transform().local_rotation() *
                                   euler_to_quaternion({0, 0, turn}));
    hasTopping = true;
}

void ToppingArea::HideTopping() {
    show(previousRenderer, "");
    show(toppingRenderer, "");
    show(toppingCookedLessRenderer, "");
    show(toppingCookedRenderer, "");
    SetRadius(0.2f);
    hasTopping = false;
    // Shared by the slots, so a slot emptied later gets a higher order; from the start value 1 the
    // first one gets 2.
    ++maxLayer;
    if (SpriteRenderer* r = toppingRenderer.get()) {
        r->sortingOrder = maxLayer;
    }
    originalToppingButton.reset();
}

void ToppingArea::MaskTopping() {
    if (SpriteRenderer* r = toppingCookedRenderer.get()) {
        r->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    }
    world().destroy(*this);
}

void ToppingArea::OnMouseDown() {
    ToppingButton* button = originalToppingButton.get();
    ToppingSelector* selector =
        toppingsSelector ? toppingsSelector.get() : ToppingSelector::instance.get();
    if (!button || !selector) {
        return;
    }
    // Emptied after the pick, so a refusal leaves the topping in place. This overload draws a new
    // random variant, so the carried picture may differ from the one the slot showed.
    if (selector->PickTopping(button)) {
        HideTopping();
    }
}
