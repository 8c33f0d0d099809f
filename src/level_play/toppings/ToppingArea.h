// A fixed topping slot on the pizza: five renderers show the topping raw, baked, less baked,
// the one it replaced and its shadow. A press on a slot that came from a button picks its
// topping up again.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/physics/physics.h"
#include "platform/render/scene/sprite_renderer.h"

#include <string>

class ToppingSelector;
class ToppingButton;

class ToppingArea : public platform::Behaviour {
public:
    // The stage's selector; ToppingSelector::instance when unset.
    platform::Handle<ToppingSelector> toppingsSelector;
    // Plays "Intro" when a topping appears.
    platform::Handle<platform::Animator> thisAnimator;
    platform::Handle<platform::SpriteRenderer> toppingRenderer;
    platform::Handle<platform::SpriteRenderer> toppingCookedRenderer;
    platform::Handle<platform::SpriteRenderer> toppingCookedLessRenderer;
    platform::Handle<platform::SpriteRenderer> previousRenderer;
    platform::Handle<platform::SpriteRenderer> shadowRenderer;
    // The button the slot's topping came from; a press picks from it again.
    platform::Handle<ToppingButton> originalToppingButton;
    // The slot's sphere collider; its own when unset.
    platform::Handle<platform::SphereCollider> theCollider;
    bool hasTopping = false;
    // Drawing order handed to the next emptied slot; grows by one per emptied slot.
    inline static int maxLayer = 1;

    // Shows `toppingSprite` (raw, less baked and shadow) and `cookedToppingSprite` (baked); the
    // sprite shown before moves to the previous renderer. The slot turns by a random angle.
    void ShowTopping(const std::string& toppingSprite, const std::string& cookedToppingSprite);
    // Empties the slot and puts it on top of the emptied slots.
    void HideTopping();
    // Shows the baked look only inside sprite masks, and removes this component.
    void MaskTopping();

    void Start() override;
    void OnMouseDown() override;
    static void Reflect(platform::TypeBuilder<ToppingArea>& t);

private:
    void SetRadius(float radius);
};
