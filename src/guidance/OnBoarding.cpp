/*
 * Shows the tutorial hand, which repeats the current stage's drag from an item to its target until
 * the player has understood. ClickAndMove and RaiseFinger start each other in turn and so form the
 * endless loop; the sauce stage has a routine of its own with two strokes. Update decides when the
 * hand disappears, and a stored preference keeps a finished tutorial from being started again by
 * Start or ShowCurrentOnboarding.
 */
#include "guidance/OnBoarding.h"

#include "level_play/stages/LevelManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/transform_tweens.h"

using namespace platform;

void OnBoarding::Reflect(TypeBuilder<OnBoarding>& t) {
    t.field("snipTargetTransform", &OnBoarding::snipTargetTransform)
        .field("startTarget", &OnBoarding::startTarget)
        .field("snipTargetsList", &OnBoarding::snipTargetsList)
        .field("targetsList", &OnBoarding::targetsList)
        .field("saucePhaseSecondPart", &OnBoarding::saucePhaseSecondPart)
        .field("sauceFill", &OnBoarding::sauceFill)
        .field("_anim", &OnBoarding::_anim)
        .method("ShowCurrentOnboarding", &OnBoarding::ShowCurrentOnboarding)
        .method("ShowSecondOnboardingSauce", &OnBoarding::ShowSecondOnboardingSauce);
}

REGISTER_COMPONENT(OnBoarding);

bool OnBoarding::IsFinished() {
    return prefs::preferences().get_int("ONBOARDINGFINISHED", 0) == 1;
}

void OnBoarding::Awake() {
    if (Instance && Instance.get() != this) {
        world().destroy(object());
        return;
    }
    Instance = this;
}

int OnBoarding::stage() const {
    const LevelManager* level = LevelManager::instance.get();
    return level ? level->stageIndex : 0;
}

// Both lists must reach the stage and both handles must still be alive. The routines ask again
// after their waits, because an item can vanish while the hand is moving.
bool OnBoarding::has_entry(int s) const {
    return s >= 0 && s < static_cast<int>(targetsList.size()) &&
           s < static_cast<int>(snipTargetsList.size()) && targetsList[s] && snipTargetsList[s];
}

// The first child named "OnboardingFromTarget" marks where the hand begins; without one, the
// item's own position serves. Either way the hand stands one unit to the left.
Vector3 OnBoarding::from_target_point(int s) const {
    const Transform& item = targetsList[s]->transform();
    for (std::size_t i = 0; i < item.child_count(); ++i) {
        if (item.child(i).object().name == "OnboardingFromTarget") {
            return item.child(i).position() - Vector3(1, 0, 0);
        }
    }
    return item.position() - Vector3(1, 0, 0);
}

Vector3 OnBoarding::start_point(int s) const {
    if (s == 2 || s == 3 || s == 6 || s == 8) {
        return from_target_point(s);
    }
    return targetsList[s]->transform().position() - Vector3(1, 0, 0);
}

void OnBoarding::play(const char* state) {
    if (Animator* a = _anim.get()) {
        a->Play(state);
    }
}

void OnBoarding::hide() {
    object().set_active(false);
}

void OnBoarding::Start() {
    targetIndex = stage();
    if (IsFinished() || !has_entry(targetIndex)) {
        hide();
        return;
    }
    if (!_anim) {
        _anim = object().get_component<Animator>();
    }
    transform().set_position(targetsList[targetIndex]->transform().position() - Vector3(1, 0, 0));
    log_info("OnBoarding", "hand shown for stage " + std::to_string(targetIndex));
    start_routine(ClickAndMove(false));
}

void OnBoarding::ShowCurrentOnboarding() {
    // Stored before the IsFinished check below, so the call that passes the last stage already
    // hides the hand.
    if (stage() > LastStage) {
        prefs::preferences().set_int("ONBOARDINGFINISHED", 1);
    }
    if (IsFinished() || !has_entry(stage())) {
        hide();
        return;
    }
    object().set_active(true);
    // Ends the loop of the previous stage; otherwise two loops would pull the same transform in
    // different directions.
    stop_all_routines();
    // Left set, this flag would make Update hide the hand again at once.
    firstItemDragged = false;
    targetIndex = stage();
    transform().set_position(start_point(targetIndex));
    log_info("OnBoarding", "hand shown for stage " + std::to_string(targetIndex));
    start_routine(ClickAndMove(false));
}

// One round with RaiseFinger takes about 3.6 seconds: 1 pressing, 1 moving, 0.1 and 0.5 around
// lifting the finger, 1 going back. The stage is read after the first wait, so the move uses the
// current targetIndex.
Routine OnBoarding::ClickAndMove(bool isSaucePart) {
    play("TapDown");
    co_await wait_seconds(1);
    const int s = targetIndex;
    Transform* to = isSaucePart ? saucePhaseSecondPart.get()
                                : (has_entry(s) ? snipTargetsList[s].get() : nullptr);
    if (to) {
        tween::move(transform(), to->position(), 1, {.ease = tween::Ease::InOutSine});
    }
    co_await wait_seconds(1);
    start_routine(RaiseFinger());
}

Routine OnBoarding::RaiseFinger() {
    co_await wait_seconds(0.1);
    play("RaiseFinger");
    co_await wait_seconds(0.5);
    const int s = targetIndex;
    if (has_entry(s)) {
        // Once the second sauce part has begun, the hand returns to the left of the sauce target
        // instead of the item's start point.
        const Vector3 back = s == SauceStage && secondSaucePartStarted
                                 ? snipTargetsList[SauceStage]->position() - Vector3(1, 0, 0)
                                 : start_point(s);
        tween::move(transform(), back, 1, {.ease = tween::Ease::InOutCubic});
    }
    co_await wait_seconds(1);
    start_routine(ClickAndMove(false));
}

void OnBoarding::ShowSecondOnboardingSauce() {
    if (!has_entry(SauceStage)) {
        return;
    }
    object().set_active(true);
    transform().set_position(from_target_point(SauceStage));
    snipTargetTransform = saucePhaseSecondPart;
    start_routine(StartSauceFillAnimation());
}

// Shows two strokes per round, first to the sauce target and then to saucePhaseSecondPart, in
// about 5 seconds. The stage is tested only between rounds, so a round in progress is played on
// after the stage changes.
Routine OnBoarding::StartSauceFillAnimation() {
    while (stage() <= SauceStage && has_entry(SauceStage)) {
        play("TapDown");
        co_await wait_seconds(1);
        tween::move(transform(), snipTargetsList[SauceStage]->position() - Vector3(1, 0, 0), 1,
                    {.ease = tween::Ease::InOutSine});
        // Slightly longer than the 1 second move, so the hand has arrived before the finger lifts.
        co_await wait_seconds(1.1);
        play("RaiseFinger");
        co_await wait_seconds(0.5);
        play("TapDown");
        co_await wait_seconds(1);
        if (Transform* over = saucePhaseSecondPart.get()) {
            tween::move(transform(), over->position(), 1, {.ease = tween::Ease::InOutCubic});
        }
        co_await wait_seconds(1.1);
        play("RaiseFinger");
        co_await wait_seconds(0.3);
        // from_target_point dereferences the stage's item, which may have gone during the waits.
        if (!has_entry(SauceStage)) {
            co_return;
        }
        transform().set_position(from_target_point(SauceStage));
    }
}

void OnBoarding::Update() {
    const int s = stage();
    if (s > LastStage) {
        hide();
        return;
    }
    // The sauce stage returns before the drag check below, so picking up the item does not hide
    // the hand; a fill target above 0 does. The flag is set before the call, so the second part
    // starts only once.
    if (targetIndex == SauceStage) {
        if (!secondSaucePartStarted) {
            secondSaucePartStarted = true;
            ShowSecondOnboardingSauce();
        } else if (const FillAndSpill* fill = sauceFill.get(); fill && fill->fillTargetValue > 0) {
            hide();
        }
        return;
    }
    if (!has_entry(s)) {
        hide();
        return;
    }
    // isDragging covers the item being dragged now; firstItemDragged is set by InputSimulator when
    // a simulated drag leaves its first hold.
    if (targetsList[s]->isDragging || firstItemDragged) {
        hide();
    }
}
