#include "guidance/InputRecordReplayer.h"

#include "common/media/AudioManager.h"
#include "game_flow/MainCamera.h"
#include "game_flow/ThemeManager.h"
#include "level_play/stages/LevelManager.h"
#include "level_play/toppings/ToppingButton.h"
#include "level_play/toppings/ToppingSelector.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/scene/camera.h"
#include "platform/tween/transform_tweens.h"

#include <cmath>

using namespace platform;

namespace {

// How far from the recorded drop the hint spreads its toppings, as a share of the screen width.
constexpr float kToppingSpread = 0.045f;

// The camera the level is seen through.
Camera* level_camera(World& world) {
    if (MainCamera* main = MainCamera::instance.get(); main && main->GetCamera()) {
        return main->GetCamera();
    }
    return Camera::main(world);
}

// The topping stage's selector when `item` is its carrier: a drag of it takes a topping from
// the strip, and the done button ends the stage.
ToppingSelector* selector_carrying(const Draggable* item) {
    ToppingSelector* selector = ToppingSelector::instance.get();
    return selector && item && selector->toppingDraggable.get() == item ? selector : nullptr;
}

// The centre of a user-interface element as a fraction of the screen, or none.
std::optional<Vector3> normalised_centre(const Object& element, const Screen& screen) {
    const auto* rect = element.get_component<RectTransform>();
    if (!rect || screen.width <= 0 || screen.height <= 0) {
        return std::nullopt;
    }
    const ui::Rect r = rect->rect();
    return Vector3((r.x + r.width / 2) / static_cast<float>(screen.width),
                   (r.y + r.height / 2) / static_cast<float>(screen.height), 0);
}

// The recorded path bent so that it starts at `from` and ends at `to`, blending from one shift
// to the other along the way: the recorded topping drag starts at whichever strip button the
// hint takes and ends on a free spot of the pizza.
std::vector<Vector3> bent_between(std::vector<Vector3> path, Vector3 from, Vector3 to) {
    if (path.size() < 2) {
        return path;
    }
    const Vector3 start_shift = from - path.front();
    const Vector3 end_shift = to - path.back();
    const float last = static_cast<float>(path.size() - 1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const float t = static_cast<float>(i) / last;
        path[i] += start_shift * (1 - t) + end_shift * t;
    }
    return path;
}

// Where the hint's `k`-th topping lands, near the recorded drop: the first on it, the next ones
// around it, turning by the golden angle so none covers another.
Vector3 drop_spot(Vector3 recorded, int k, const Screen& screen) {
    if (k <= 0 || screen.width <= 0 || screen.height <= 0) {
        return recorded;
    }
    const float angle = 2.4f * static_cast<float>(k);
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    return recorded +
           Vector3(kToppingSpread * std::cos(angle), kToppingSpread * aspect * std::sin(angle), 0);
}

} // namespace

Vector3 InputRecordReplayer::normalised_screen_point(Vector3 at) {
    const Camera* camera = level_camera(world());
    const Vector3 screen = camera ? camera->world_to_screen_point(at) : Vector3(0);
    const Screen& s = world().screen();
    return {screen.x / static_cast<float>(s.width), screen.y / static_cast<float>(s.height), 0};
}

void InputRecordReplayer::PhaseRecordsObjects::Reflect(Fields<PhaseRecordsObjects>& f) {
    f.field("recordName", &PhaseRecordsObjects::recordName)
        .field("draggable", &PhaseRecordsObjects::draggable);
}

void InputRecordReplayer::PhaseRecordsActions::Reflect(Fields<PhaseRecordsActions>& f) {
    f.field("name", &PhaseRecordsActions::name)
        .field("sleepBetweenActions", &PhaseRecordsActions::sleepBetweenActions)
        .field("timeScale", &PhaseRecordsActions::timeScale)
        .field("actions", &PhaseRecordsActions::actions);
}

void InputRecordReplayer::Reflect(TypeBuilder<InputRecordReplayer>& t) {
    t.field("knifeDraggable", &InputRecordReplayer::knifeDraggable)
        .field("knifeTargetA", &InputRecordReplayer::knifeTargetA)
        .field("cuttable1", &InputRecordReplayer::cuttable1)
        .field("cuttable2", &InputRecordReplayer::cuttable2)
        .field("cuttable3", &InputRecordReplayer::cuttable3)
        .field("cuttable4", &InputRecordReplayer::cuttable4)
        .field("phases", &InputRecordReplayer::phases)
        .field("skipButton", &InputRecordReplayer::skipButton)
        .field("pointerSprite", &InputRecordReplayer::pointerSprite)
        .field("skipSound", &InputRecordReplayer::skipSound)
        .field("recordFolder", &InputRecordReplayer::recordFolder)
        .method("StartPlaying", &InputRecordReplayer::StartPlaying)
        .method("StopPlaying", &InputRecordReplayer::StopPlaying)
        .method("SetCurrentPhaseIndex", &InputRecordReplayer::SetCurrentPhaseIndex)
        .method("Unlock", &InputRecordReplayer::Unlock)
        .method("loadRecords", &InputRecordReplayer::loadRecords);
}

REGISTER_COMPONENT(InputRecordReplayer);

void InputRecordReplayer::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
}

void InputRecordReplayer::Start() {
    loadRecords();
    if (Button* button = skipButton.get()) {
        Handle<InputRecordReplayer> self(this);
        button->add_listener([self] {
            if (InputRecordReplayer* r = self.get()) {
                r->StartPlaying();
            }
        });
    }
    show_button(false);
}

void InputRecordReplayer::OnDestroy() {
    // Leaving the scene in the middle of a replay must not leave the game at double speed.
    if (isPlaying) {
        set_time_scale(1);
    }
    if (Transform* pointer = virtualMousePointer.get()) {
        world().destroy(pointer->object());
    }
    if (Object* canvas = handCanvas_.get()) {
        world().destroy(*canvas);
    }
}

std::string InputRecordReplayer::RecordFolder() const {
    return recordFolder.empty() ? ThemeManager::instance().currentLevelName : recordFolder;
}

void InputRecordReplayer::loadRecords() {
    const std::string level = RecordFolder();
    allRecords.assign(phases.size(), {});
    allRecordsPositions.assign(phases.size(), {});
    allRecordsDurations.assign(phases.size(), {});
    for (std::size_t i = 0; i < phases.size(); ++i) {
        for (const PhaseRecordsObjects& action : phases[i].actions) {
            std::vector<RecordChunk> samples;
            // The knife's stage is scripted; it has no records.
            if (phases[i].name == "knife") {
                allRecordsDurations[i].push_back(0);
                allRecords[i].emplace_back();
                allRecordsPositions[i].emplace_back();
                continue;
            }
            const std::string path = InputRecords::ResourcePath(level, action.recordName);
            // A missing file is logged by the loader itself, naming it.
            if (const auto text = world().load_text(path + ".json")) {
                std::string error;
                if (auto parsed = InputRecords::Parse(*text, error)) {
                    samples = std::move(*parsed);
                } else {
                    log_error("InputRecordReplayer",
                              path + ": " + error + "; this hint is not offered");
                }
            }
            std::vector<Vector3> positions;
            for (const RecordChunk& s : samples) {
                positions.push_back(s.mousePosition);
            }
            allRecordsDurations[i].push_back(samples.empty() ? 0 : samples.back().duration);
            allRecords[i].push_back(std::move(samples));
            allRecordsPositions[i].push_back(std::move(positions));
        }
    }
    SetCurrentAction(currentActionInPhase);
}

bool InputRecordReplayer::has_phase(int phase) const {
    return phase >= 0 && phase < static_cast<int>(phases.size());
}

bool InputRecordReplayer::IsKnifePhase() const {
    return has_phase(currentPhase) && phases[currentPhase].name == "knife";
}

void InputRecordReplayer::SetCurrentPhaseIndex(int num) {
    // A replay still running from the stage before ends here, so nothing stays held or fast.
    if (isPlaying && num != currentPhase) {
        StopPlaying();
    }
    currentPhase = num;
    currentActionInPhase = 0;
    if (has_phase(num) && !phases[num].actions.empty()) {
        SetCurrentAction(0);
    } else {
        Unlock(false);
        isPlaying = false;
    }
}

void InputRecordReplayer::SetCurrentAction(int index) {
    if (!has_phase(currentPhase)) {
        return;
    }
    const auto& actions = phases[currentPhase].actions;
    while (index < static_cast<int>(actions.size()) && !actions[index].draggable) {
        ++index;
    }
    if (index >= static_cast<int>(actions.size())) {
        StopPlaying();
        return;
    }
    currentActionInPhase = index;
    if (currentPhase < static_cast<int>(allRecords.size()) &&
        index < static_cast<int>(allRecords[currentPhase].size())) {
        record = allRecords[currentPhase][index];
        recordPositions = allRecordsPositions[currentPhase][index];
        recordDuration = allRecordsDurations[currentPhase][index];
    } else {
        record.clear();
        recordPositions.clear();
        recordDuration = 0;
    }
}

bool InputRecordReplayer::current_action_replayable() const {
    if (IsKnifePhase()) {
        return true;
    }
    if (!has_phase(currentPhase)) {
        return false;
    }
    const auto& actions = phases[currentPhase].actions;
    return currentActionInPhase < static_cast<int>(actions.size()) &&
           actions[currentActionInPhase].draggable && !record.empty();
}

void InputRecordReplayer::show_button(bool show) {
    if (Button* button = skipButton.get()) {
        button->object().set_active(show);
    }
}

void InputRecordReplayer::Unlock(bool unlock) {
    if (isPlaying) {
        return;
    }
    canUnlock = has_phase(currentPhase) &&
                currentActionInPhase < static_cast<int>(phases[currentPhase].actions.size());
    if (unlock && canUnlock && current_action_replayable()) {
        show_button(true);
        unlocked = true;
        return;
    }
    canUnlock = false;
    unlocked = false;
    show_button(false);
}

void InputRecordReplayer::set_time_scale(float scale) {
    world().time().set_time_scale(scale);
}

void InputRecordReplayer::StartPlaying() {
    // A second press while a replay runs changes nothing.
    if (isPlaying || !has_phase(currentPhase)) {
        return;
    }
    for (;;) {
        if (IsKnifePhase()) {
            Unlock(false);
            start_routine(KnifeAnimation());
            return;
        }
        isFinished = false;
        if (!skipSound.empty()) {
            if (AudioManager* audio = AudioManager::instance.get();
                audio && !audio->IsPlayingProg()) {
                audio->PlayProg(skipSound);
            }
        }
        if (record.empty()) {
            return;
        }
        const auto& actions = phases[currentPhase].actions;
        if (currentActionInPhase >= static_cast<int>(actions.size())) {
            StopPlaying();
            return;
        }
        if (!actions[currentActionInPhase].draggable) {
            const int before = currentActionInPhase;
            SetCurrentAction(before);
            if (currentActionInPhase == before) {
                return;
            }
            continue;
        }
        break;
    }
    Draggable* item = phases[currentPhase].actions[currentActionInPhase].draggable.get();
    Unlock(false);
    // The child holds something: no replay now.
    if (const Draggable* held = Draggable::previousDraggable.get();
        held && held != item && held->isDragging && held->IsRealPlayerDragging) {
        return;
    }
    std::vector<Vector3> path = recordPositions;
    ToppingSelector* selector = selector_carrying(item);
    ToppingButton* topping = selector ? selector->HintTopping() : nullptr;
    if (selector) {
        const auto from =
            topping ? normalised_centre(topping->object(), world().screen()) : std::nullopt;
        if (!from) {
            log_error("InputRecordReplayer", "no topping on the strip to show");
            return;
        }
        const Vector3 to = drop_spot(path.back(), currentActionInPhase, world().screen());
        path = bent_between(std::move(path), *from, to);
    }
    isPlaying = true;
    log_info("InputRecordReplayer",
             "replaying " + phases[currentPhase].actions[currentActionInPhase].recordName);
    set_time_scale(phases[currentPhase].timeScale);
    make_pointer(path.front());
    if (selector) {
        selector->PickTopping(topping, false);
    } else {
        item->StartDragging(false);
    }
    completedTweenPhase = currentPhase;
    completedTweenAction = currentActionInPhase;
    Handle<InputRecordReplayer> self(this);
    pathTweenId = tween::move_path(*virtualMousePointer, path, recordDuration,
                                   {.ease = tween::Ease::Linear, .on_complete = [self] {
                                        if (InputRecordReplayer* r = self.get()) {
                                            r->on_path_complete();
                                        }
                                    }});
}

void InputRecordReplayer::make_pointer(Vector3 at) {
    if (!virtualMousePointer) {
        Object& pointer = world().create_object("VirtualMousePointer");
        virtualMousePointer = &pointer.transform();
        // The hand is drawn on a canvas of its own above the game's, so it shows over the
        // buttons it reaches for (the topping strip, the done button) as well as the scene.
        Object& canvas = world().create_object("HintHand");
        canvas.add_component<Canvas>()->sortingOrder = kHandCanvasOrder;
        canvas.add_component<RectTransform>();
        Object& hand = world().create_object("Hand", &canvas);
        auto* rect = hand.add_component<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0.26f, 0.95f};
        rect->sizeDelta = {140, 192};
        auto* image = hand.add_component<Image>();
        image->sprite = pointerSprite;
        image->raycastTarget = false;
        Handle<InputRecordReplayer> self(this);
        hand.add_component<FollowPointer>()->pointerSource = [self]() -> std::optional<Vector2> {
            const InputRecordReplayer* r = self.get();
            const auto at = r ? r->GetMousePosition() : std::nullopt;
            return at ? std::optional<Vector2>(Vector2(at->x, at->y)) : std::nullopt;
        };
        handCanvas_ = &canvas;
    }
    virtualMousePointer->set_position(at);
    if (Object* canvas = handCanvas_.get()) {
        canvas->set_active(true);
    }
}

void InputRecordReplayer::on_path_complete() {
    pathTweenId = {};
    if (!isPlaying) {
        return;
    }
    const bool action_exists =
        has_phase(completedTweenPhase) &&
        completedTweenAction < static_cast<int>(phases[completedTweenPhase].actions.size());
    if (ToppingSelector* selector = selector_carrying(
            action_exists
                ? phases[completedTweenPhase].actions[completedTweenAction].draggable.get()
                : nullptr)) {
        start_routine(DropTopping(*selector));
        return;
    }
    if (LevelManager* level = LevelManager::instance.get();
        level && completedTweenPhase == level->stageIndex) {
        level->CompleteGoal(completedTweenAction);
    }
    if (action_exists &&
        completedTweenAction < static_cast<int>(phases[completedTweenPhase].actions.size())) {
        if (Draggable* item =
                phases[completedTweenPhase].actions[completedTweenAction].draggable.get()) {
            // The item lets go as a released finger would: onto its target when close enough.
            if (item->targetTransform &&
                glm::distance(item->transform().position(), item->GetTargetPosition()) <
                    item->alignDistance) {
                item->Snap();
            } else {
                item->StopDragging();
            }
        }
    }
    start_routine(NextAction());
}

Routine InputRecordReplayer::NextAction() {
    if (!isPlaying || !has_phase(currentPhase)) {
        co_return;
    }
    const int phase = currentPhase;
    if (currentActionInPhase + 1 < static_cast<int>(phases[phase].actions.size())) {
        co_await wait_seconds(phases[phase].sleepBetweenActions);
        if (!isPlaying || phase != currentPhase) {
            co_return;
        }
        isPlayingAction = true;
        if (Draggable* item = phases[phase].actions[currentActionInPhase].draggable.get()) {
            item->StopDragging();
        }
        // The next drag starts as a fresh replay.
        isPlaying = false;
        SetCurrentAction(currentActionInPhase + 1);
        if (currentActionInPhase < static_cast<int>(phases[phase].actions.size()) &&
            phases[phase].actions[currentActionInPhase].draggable) {
            StartPlaying();
        }
        if (!isPlaying) {
            StopPlaying();
            Unlock(true);
        }
    } else {
        isPlayingAction = false;
        StopPlaying();
    }
}

Routine InputRecordReplayer::DropTopping(ToppingSelector& toppings) {
    Handle<ToppingSelector> selector(&toppings);
    const int phase = completedTweenPhase;
    const int action = completedTweenAction;
    // The hand rests a moment so the carrier, which trails the pointer, is over the pizza too.
    co_await wait_seconds(kToppingRestSeconds);
    if (!isPlaying || phase != currentPhase || !selector) {
        co_return;
    }
    // The topping lands where the hand let go; the done button, not the drag, wins the stage,
    // so after the last topping the hand presses it.
    selector->LetGo(true);
    if (action + 1 >= static_cast<int>(phases[phase].actions.size())) {
        start_routine(PressDone(selector->completeButton));
    } else {
        start_routine(NextAction());
    }
}

Routine InputRecordReplayer::PressDone(Handle<Button> done) {
    const int phase = currentPhase;
    co_await wait_seconds(phases[phase].sleepBetweenActions);
    const auto to = done ? normalised_centre(done->object(), world().screen()) : std::nullopt;
    if (!isPlaying || phase != currentPhase || !to || !virtualMousePointer) {
        StopPlaying();
        co_return;
    }
    tween::move(*virtualMousePointer, *to, kDonePressSeconds, {.ease = tween::Ease::InOutSine});
    co_await wait_seconds(kDonePressSeconds + 0.2);
    if (!isPlaying || phase != currentPhase) {
        co_return;
    }
    Button* button = done.get();
    const bool pressed = button && button->is_interactable();
    if (pressed) {
        button->Press();
    }
    StopPlaying();
    // The stage is won: no hint to offer while it ends.
    if (pressed) {
        Unlock(false);
    }
}

void InputRecordReplayer::StopPlaying() {
    if (isPlaying) {
        // A topping still carried by the hint goes back to the strip.
        const Draggable* item =
            has_phase(currentPhase) &&
                    currentActionInPhase < static_cast<int>(phases[currentPhase].actions.size())
                ? phases[currentPhase].actions[currentActionInPhase].draggable.get()
                : nullptr;
        if (ToppingSelector* selector = selector_carrying(item);
            selector && selector->currentTopping) {
            selector->LetGo(false);
        }
    }
    if (pathTweenId != tween::TweenHandle{}) {
        world().tweens().cancel(pathTweenId);
        pathTweenId = {};
    }
    const bool was_playing = isPlaying;
    isPlayingAction = false;
    isPlaying = false;
    isFinished = true;
    finishedPhase = currentPhase;
    set_time_scale(1);
    if (was_playing) {
        // The replayed item lets go through its own logic (it snaps when close enough); the
        // button comes back if drags remain.
        Unlock(true);
    }
}

void InputRecordReplayer::SetDraggableObjectAsFinished(const Object& obj) {
    int found_phase = -1, found_action = -1;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        for (std::size_t j = 0; j < phases[i].actions.size(); ++j) {
            const Draggable* d = phases[i].actions[j].draggable.get();
            if (d && &d->object() == &obj) {
                found_phase = static_cast<int>(i);
                found_action = static_cast<int>(j);
            }
        }
    }
    if (found_phase < 0) {
        return;
    }
    phases[found_phase].actions[found_action].draggable.reset();
    if (found_phase == currentPhase && found_action == currentActionInPhase) {
        isPlayingAction = false;
    }
}

void InputRecordReplayer::StopRunningReplay() {
    // A cut vegetable does not end the knife's show while others wait for it.
    if (InputRecordReplayer* replayer = instance.get();
        replayer && replayer->isPlaying && !replayer->knife_has_work()) {
        replayer->StopPlaying();
    }
}

std::optional<Vector3> InputRecordReplayer::GetMousePosition() const {
    const Transform* pointer = virtualMousePointer.get();
    if (!pointer) {
        return std::nullopt;
    }
    const Screen& screen = world().screen();
    const Vector3 p = pointer->position();
    return Vector3(p.x * static_cast<float>(screen.width), p.y * static_cast<float>(screen.height),
                   p.z);
}

std::string InputRecordReplayer::RecordNameFor(const Draggable& item) const {
    if (!has_phase(currentPhase) || IsKnifePhase()) {
        return {};
    }
    for (const PhaseRecordsObjects& action : phases[currentPhase].actions) {
        if (action.draggable.get() == &item) {
            return action.recordName;
        }
    }
    return {};
}

void InputRecordReplayer::Update() {
    // A child's press in the middle of a replay takes over: the replay ends and the item
    // lets go, so the next press picks up whatever the child wants.
    const Input& input = world().system<Input>();
    if (isPlaying && input.pointer_pressed() && !input.is_pointer_over_ui()) {
        StopPlaying();
    }
    if (Object* canvas = handCanvas_.get(); canvas && canvas->active_self() != isPlaying) {
        canvas->set_active(isPlaying);
    }
}

std::vector<TriggerProgress*> InputRecordReplayer::uncut_meters() const {
    std::vector<TriggerProgress*> left;
    for (TriggerProgress* meter :
         {cuttable1.get(), cuttable2.get(), cuttable3.get(), cuttable4.get()}) {
        if (meter && !meter->isFinished) {
            left.push_back(meter);
        }
    }
    return left;
}

bool InputRecordReplayer::knife_has_work() const {
    return knifeCutting_ && !uncut_meters().empty();
}

Routine InputRecordReplayer::KnifeAnimation() {
    isPlaying = true;
    isFinished = false;
    knifeCutting_ = true;
    log_info("InputRecordReplayer", "replaying the knife");
    const Transform* target = knifeTargetA.get();
    if (Draggable* knife = knifeDraggable.get()) {
        make_pointer(normalised_screen_point(knife->transform().position()));
        knife->StartDragging(false);
    }
    // The knife is carried to the cutting point on the board.
    const Vector3 board = target ? normalised_screen_point(target->position()) : Vector3(0);
    if (virtualMousePointer && target) {
        tween::move(*virtualMousePointer, board, 1, {.ease = tween::Ease::InOutSine});
    }
    co_await wait_seconds(1.3);
    // Then it saws over the board, and each stroke cuts the vegetable lying there. The other
    // vegetables wait beside the board for their turn, uncut; the board brings them one by one.
    float countdown = kKnifeSeconds;
    int stroke = 0;
    while (countdown > 0 && isPlaying && IsKnifePhase() && !uncut_meters().empty()) {
        countdown -= kKnifeStrokeSeconds;
        if (virtualMousePointer && target) {
            const float side = stroke++ % 2 == 0 ? 1.0f : -1.0f;
            tween::move(*virtualMousePointer, board + Vector3(side * kKnifeStroke, 0, 0),
                        kKnifeStrokeSeconds, {.ease = tween::Ease::InOutSine});
        }
        co_await wait_seconds(kKnifeStrokeSeconds);
        if (!isPlaying || !IsKnifePhase()) {
            break;
        }
        for (TriggerProgress* meter : uncut_meters()) {
            const bool on_board = !target || glm::distance(meter->transform().position(),
                                                           target->position()) < kOnBoard;
            if (on_board && meter->object().active_in_hierarchy()) {
                meter->isProgressing = true;
            }
        }
    }
    knifeCutting_ = false;
    if (isPlaying) {
        StopPlaying();
        // Everything is cut and the stage ends: no hint to offer meanwhile.
        if (uncut_meters().empty()) {
            Unlock(false);
        }
    }
}
