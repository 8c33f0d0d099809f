// The topping stage: a scrolling strip of topping buttons, a picture that follows the finger
// while an invisible carrier follows it in the scene, drops onto the pizza in growing drawing
// order, the order card with the toppings the character asks for, and the completion button
// whose action list completes the stage goal.
#pragma once

#include "level_play/dragging/Draggable.h"
#include "platform/animator/animator.h"
#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class AccurateToppingHolder;
class ToppingArea;
class ToppingButton;

class ToppingSelector : public platform::Behaviour {
public:
    // The stage's selector, set at start.
    inline static platform::Handle<ToppingSelector> instance;

    // The selector panel; plays "Outro" on completion.
    platform::Handle<platform::Animator> thisAnimator;
    // The character; "Good" when a wanted topping lands, "Outro" on completion.
    platform::Handle<platform::Animator> characterAnimator;
    // The precise slot picker; optional.
    platform::Handle<AccurateToppingHolder> accurateToppingHolder;
    // The invisible carrier that follows the finger in the scene (it carries a ToppingHolder).
    platform::Handle<Draggable> toppingDraggable;
    // A placed topping (usually an inactive object): a QMTopping, a sprite renderer and an
    // animator; every drop places a copy.
    platform::Handle<platform::Object> toppingTemplate;
    // The strip's buttons, in strip order.
    std::vector<platform::Handle<ToppingButton>> toppingButtons;
    // The button of the topping being carried; empty while idle.
    platform::Handle<ToppingButton> currentTopping;
    // Once more toppings than this were dropped, each drop nudges the completion button.
    int numOfToppingsBeforeHighlight = 4;
    // Drawing order of the next placed topping; 8 at start, one more per drop.
    int droppingsCounter = 8;
    // The fixed topping slots; every slot in the scene when left empty.
    std::vector<platform::Handle<ToppingArea>> toppingAreas;
    // The slot currently marked with a shadow.
    platform::Handle<ToppingArea> toppingArea;
    // The marked slot came from the precise picker.
    bool isAccurateToppingArea = false;
    // The carrier is over the pizza: a release places the topping.
    bool canDropTopping = false;
    // The topping picture that follows the pointer (through a FollowPointer, added at start
    // when it has none); its parent's animator plays "Intro".
    platform::Handle<platform::Image> toppingImage;
    // Baked look of the carried variant (a sprite path).
    std::string toppingCooked;
    // The order card's pictures.
    std::vector<platform::Handle<platform::Image>> goalImages;
    // The "done" button; its own animator plays "Hint" and "Complete".
    platform::Handle<platform::Button> completeButton;
    // Invoked on completion; completes the stage goal.
    platform::ActionList completeActions;
    // Clip paths.
    std::string pickSound, dropSound, completeSound;
    // Holder of the strip's scroll area.
    platform::Handle<platform::Object> ScrollView;

    // The uniform draw in [0, 1) behind every random choice of the topping stage (variants,
    // the order card, slot turns). Tests replace it to make choices repeatable and put it back.
    static std::function<float()> drawRandom;
    // The default draw: the game's own random engine.
    static float RandomValue();
    // A whole number in [min, max) from drawRandom; min when the range is empty.
    static int RandomRange(int min, int max);

    // Starts carrying a new random variant of `toppingButton`'s topping, for the child's finger
    // or (isRealPlayer false) for the hint's pointer. False (the strip scrolls again, nothing is
    // carried) for a missing button, one without pictures, or once the stage is complete.
    bool PickTopping(ToppingButton* toppingButton, bool isRealPlayer = true);
    // Picks a placed topping up again: the finger is over the pizza already, and the variant
    // stays. False (nothing carried) without a button or once the stage is complete.
    bool PickTopping(const std::string& toppingSprite, const std::string& cookedToppingSprite,
                     ToppingButton* currentTopping);
    // The placed topping just picked up again lay at `position`: the carrier starts there, and a
    // tap that lets go before the pointer moves past the drag threshold puts it back exactly.
    void PickedUpFrom(platform::Vector3 position);
    // What letting go of the carried topping does: placed where the carrier is when `drop` and
    // the carrier is over the pizza, otherwise put back on the strip.
    void LetGo(bool drop);
    // The topping a hint shows next: one the order card asks for, on the visible part of the
    // strip, the next wanted one each time. Null without buttons or once the stage is complete.
    ToppingButton* HintTopping();
    // The topping the next hint will show, without taking it (the idle highlight nudges it).
    ToppingButton* NextHintTopping() const;
    // Lets the strip scroll, or stops it, when ScrollView is set.
    void UnlockLockScrolling(bool unlock);
    // The scale factor of the canvas the selector sits on (1 without a canvas).
    float GetCanvasScrollFactor() const;

    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<ToppingSelector>& t);

private:
    // Fills the order card with consecutive buttons from a random start, with up to three gaps.
    void ChooseGoals();
    // Shows the floating picture and makes `button` current (shared by both pick-ups).
    void Carry(const std::string& sprite, const std::string& cooked, ToppingButton& button);
    // Places a copy of the template where the carrier is, on the pizza.
    void Drop();
    // Back to idle: strip scrolls, picture hidden, slot unmarked, no current button.
    void Clear();
    // The completion button was pressed: ends the stage.
    void Complete();
    // Shows or hides the floating picture.
    void ShowImage(bool shown);
    // Whether the carried topping is one the order card asks for.
    bool IsWanted(const ToppingButton& button) const;

    // Whether `button` sits on the visible part of the strip.
    bool IsOnStrip(const ToppingButton& button) const;

    // The completion button was pressed: nothing is picked any more.
    bool completed_ = false;
    // Toppings the hints have picked so far; the next hint picks the next wanted one.
    int hintPicks_ = 0;
    // The carried topping is the hint's.
    bool carriedByHint_ = false;
    // Where the carried topping lay before it was picked up again, and where the pointer was.
    std::optional<platform::Vector3> pickedFrom_;
    platform::Vector2 pickedPointer_{0, 0};
};
