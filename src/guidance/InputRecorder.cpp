/*
 * Samples the pointer while Fire1 is held and writes the samples to disk as a JSON record. Update
 * drives it: it starts a recording, captures the frame, and stops when the switch goes off or,
 * with one record per drag, at each release. In that mode the drag must also be matched to a hint
 * through the replayer, which supplies the record's name.
 */
#include "guidance/InputRecorder.h"

#include "common/JsonHelper.h"
#include "game_flow/ThemeManager.h"
#include "guidance/InputRecordReplayer.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <fstream>

using namespace platform;

void InputRecorder::Reflect(TypeBuilder<InputRecorder>& t) {
    t.field("recording", &InputRecorder::recording)
        .field("positionAccuracy", &InputRecorder::positionAccuracy)
        .field("recordName", &InputRecorder::recordName)
        .field("recordEachDrag", &InputRecorder::recordEachDrag)
        .method("StartRecording", &InputRecorder::StartRecording)
        .method("StopRecording", &InputRecorder::StopRecording);
}

REGISTER_COMPONENT(InputRecorder);

void InputRecorder::Update() {
    const Input& input = world().system<Input>();
    if (recording) {
        if (isMouseDown) {
            // Time runs only while the button is held, so pauses between drags add nothing.
            // Capture notices the press later in the frame, so counting begins with the next one.
            recordTime += world().time().delta();
        }
        if (!isRecording) {
            StartRecording();
        }
    } else if (isRecording) {
        StopRecording();
    }
    if (isRecording) {
        const bool released = input.get_button_up("Fire1");
        Capture();
        if (recordEachDrag) {
            // Naming comes before stopping, so even the release frame can still match the item.
            name_after_held_item();
            if (released) {
                StopRecording();
            }
        }
    }
}

void InputRecorder::name_after_held_item() {
    if (namedFor_) {
        return;
    }
    Draggable* held = Draggable::previousDraggable.get();
    const InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
    if (!held || !held->isDragging || !replayer) {
        return;
    }
    const std::string name = replayer->RecordNameFor(*held);
    if (!name.empty()) {
        namedFor_ = held;
        recordName = name;
    }
}

void InputRecorder::StartRecording() {
    record.clear();
    isRecording = true;
    recordTime = 0;
    namedFor_.reset();
}

void InputRecorder::Capture() {
    const Input& input = world().system<Input>();
    if (input.get_button_down("Fire1")) {
        isMouseDown = true;
    }
    if (input.get_button_up("Fire1")) {
        isMouseDown = false;
        return;
    }
    if (!isMouseDown) {
        return;
    }
    const Screen& screen = world().screen();
    const Vector2 p = input.pointer_position();
    const Vector3 normalised(p.x / static_cast<float>(screen.width),
                             p.y / static_cast<float>(screen.height), 0);
    // A sample is kept only once the pointer has moved far enough from the last stored one: with
    // 0.05, a sideways move of 40 pixels on a 1000 pixel wide screen (0.04) is skipped.
    if (!record.empty() &&
        glm::distance(normalised, record.back().mousePosition) < positionAccuracy) {
        return;
    }
    record.emplace_back(normalised, 0.0f);
}

std::filesystem::path InputRecorder::RecordPath(const std::string& levelName) const {
    return world().config().assets / "resources" /
           (InputRecords::ResourcePath(levelName, recordName) + ".json");
}

void InputRecorder::StopRecording() {
    log_info("InputRecorder", "stop recording");
    // Cleared before the early return, so with `recording` still on the next Update starts a fresh
    // record.
    isRecording = false;
    // A drag of nothing the hints know is not a hint of this level.
    const bool unnamed = recordEachDrag && !namedFor_;
    if (record.empty() || unnamed) {
        return;
    }
    // Samples are stored with duration 0; the last one carries the held time of the whole record.
    record.back().duration = recordTime;
    const InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
    const auto path =
        RecordPath(replayer ? replayer->RecordFolder() : ThemeManager::instance().currentLevelName);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::trunc);
    out << Common::JsonHelper::ToJson(record, true) << "\n";
    if (!out) {
        log_error("InputRecorder", path.string() + ": cannot write the record");
        return;
    }
    log_info("InputRecorder", "wrote " + path.string() + " (" + std::to_string(record.size()) +
                                  " samples, " + std::to_string(recordTime) + " s)");
}
