// One topping type on the strip: its picture variants and their baked looks, and the gesture
// that pulls a topping sideways out of the strip (a mostly vertical pull scrolls the strip).
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

class ToppingButton : public platform::Behaviour, public platform::PointerHandler {
public:
    // The button's animations ("Bounce").
    platform::Handle<platform::Animator> thisAnimator;
    platform::Handle<platform::Button> thisButton;
    // Objects showing the topping on the button; the first one's image is the display image.
    std::vector<platform::Handle<platform::Object>> toppingImages;
    // Picture variants (sprite paths).
    std::vector<std::string> toppings;
    // Baked variants, same index as `toppings`.
    std::vector<std::string> cookedToppings;
    // Index of the variant picked last.
    int randomImage = 0;
    // The pointer is over the button.
    bool mouseOver = false;
    // A press on the button waits for its pull to decide.
    bool mouseDown = false;

    // Picks a uniformly random variant, remembers its index and returns it; "" without variants.
    std::string GetRandomTopping();
    // The baked look of the variant picked last; "" when it has none.
    std::string GetCookedTopping() const;
    // A variant by index; "" outside the list.
    std::string GetToppingAt(int index) const;
    // The button's display image: the first topping image object's image, or null.
    platform::Image* GetToppingImage() const;
    // Plays a state on the button's animator.
    void PlayAnimation(const std::string& name);

    void Update() override;
    void OnPointerDown(const platform::PointerEvent& event) override;
    void OnPointerClick(const platform::PointerEvent& event) override;
    static void Reflect(platform::TypeBuilder<ToppingButton>& t);

private:
    // Where the button sits on the screen: its pivot, in pixels.
    platform::Vector2 ScreenPosition() const;
};
