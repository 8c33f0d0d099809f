// The hint button and the demonstration it plays: the next unfinished drag of the current stage
// is replayed from its record by a virtual pointer, at the phase's game speed (double by
// default), one drag after another. The knife stage is shown with a scripted knife instead.
#pragma once

#include "guidance/RecordChunk.h"
#include "level_play/dragging/Draggable.h"
#include "level_play/eating_progress/TriggerProgress.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

#include <optional>
#include <string>
#include <vector>

class ToppingSelector;

class InputRecordReplayer : public platform::Behaviour {
public:
    // Game seconds the hand takes from the pizza to the done button.
    static constexpr float kDonePressSeconds = 0.6f;
    // Game seconds the hand rests over the pizza before it lets a topping go.
    static constexpr float kToppingRestSeconds = 0.3f;
    // The knife's show: game seconds at most, the time of one stroke, the stroke's half length
    // (a share of the screen width) and how near the cutting point a vegetable is on the board.
    static constexpr float kKnifeSeconds = 20;
    static constexpr float kKnifeStrokeSeconds = 0.15f;
    static constexpr float kKnifeStroke = 0.05f;
    static constexpr float kOnBoard = 0.6f;
    // Drawing order of the hand's canvas: above the game's canvases.
    static constexpr int kHandCanvasOrder = 150;
    // One hinted drag.
    struct PhaseRecordsObjects {
        std::string recordName;
        // Set to none once the item has snapped; the drag is skipped from then on.
        platform::Handle<Draggable> draggable;
        static void Reflect(platform::Fields<PhaseRecordsObjects>& f);
    };
    // The hinted drags of one stage, in order.
    struct PhaseRecordsActions {
        // "knife" selects the scripted knife.
        std::string name;
        float sleepBetweenActions = 0.5f;
        float timeScale = 2;
        std::vector<PhaseRecordsObjects> actions;
        static void Reflect(platform::Fields<PhaseRecordsActions>& f);
    };

    inline static platform::Handle<InputRecordReplayer> instance;

    platform::Handle<Draggable> knifeDraggable;
    platform::Handle<platform::Transform> knifeTargetA;
    platform::Handle<TriggerProgress> cuttable1, cuttable2, cuttable3, cuttable4;
    std::vector<PhaseRecordsActions> phases;
    int currentPhase = 0;
    int currentActionInPhase = 0;
    int completedTweenPhase = -1;
    int completedTweenAction = -1;
    std::vector<RecordChunk> record;
    std::vector<platform::Vector3> recordPositions;
    float recordDuration = 0;
    // Per phase and action: the samples (empty for a record that cannot be replayed).
    std::vector<std::vector<std::vector<RecordChunk>>> allRecords;
    std::vector<std::vector<std::vector<platform::Vector3>>> allRecordsPositions;
    std::vector<std::vector<float>> allRecordsDurations;
    bool isPlaying = false;
    bool isFinished = false;
    int finishedPhase = -1;
    bool isPlayingAction = false;
    // Its position holds the normalised pointer position.
    platform::Handle<platform::Transform> virtualMousePointer;
    platform::tween::TweenHandle pathTweenId;
    platform::Handle<platform::Button> skipButton;
    bool unlocked = true;
    bool canUnlock = true;
    // The hand drawn at the virtual pointer (a sprite path).
    std::string pointerSprite = "sprites/common/pointing_hand.svg";
    // Played when a replay starts (a clip path).
    std::string skipSound;

    void SetCurrentPhaseIndex(int num);
    // Shows (true) or hides the hint button; nothing while a replay plays.
    void Unlock(bool unlock);
    // Replays the next unfinished drag of the current phase.
    void StartPlaying();
    void StopPlaying();
    void SetDraggableObjectAsFinished(const platform::Object& obj);
    // The virtual pointer in screen pixels, or none before the first replay.
    std::optional<platform::Vector3> GetMousePosition() const;
    bool IsPlaying() const { return isPlaying; }
    bool IsFinished() const { return isFinished && finishedPhase == currentPhase; }
    // Whether the current phase is the scripted knife's.
    bool IsKnifePhase() const;
    // The record name of the current phase's drag of `item`, or empty.
    std::string RecordNameFor(const Draggable& item) const;
    // The folder below InputRecords/ that holds this level's records: recordFolder, or the name
    // of the level entered last when the level names none.
    std::string RecordFolder() const;
    void loadRecords();
    // Ends the scene's replay, if one is running (finished fills, grates and meters call it).
    static void StopRunningReplay();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Level data: the level's own record folder ("Original", "Halloween"); the map's tile names
    // need not match it.
    std::string recordFolder;

    static void Reflect(platform::TypeBuilder<InputRecordReplayer>& t);

private:
    bool has_phase(int phase) const;
    void SetCurrentAction(int index);
    bool current_action_replayable() const;
    void show_button(bool show);
    void make_pointer(platform::Vector3 at);
    void on_path_complete();
    platform::Routine NextAction();
    // The end of a topping drag: the topping is let go over the pizza, then the next one comes
    // or the done button is pressed.
    platform::Routine DropTopping(ToppingSelector& toppings);
    // After the last topping of the topping stage: the hand goes to the done button and presses it.
    platform::Routine PressDone(platform::Handle<platform::Button> done);
    // The canvas the hand is drawn on, made with the pointer.
    platform::Handle<platform::Object> handCanvas_;
    platform::Routine KnifeAnimation();
    // The knife's vegetables not yet cut.
    std::vector<TriggerProgress*> uncut_meters() const;
    // The knife is cutting and vegetables are left: a finished one does not end the show.
    bool knife_has_work() const;
    bool knifeCutting_ = false;
    // Where a world point is seen on the screen, as a fraction of its size.
    platform::Vector3 normalised_screen_point(platform::Vector3 at);
    void set_time_scale(float scale);
};
