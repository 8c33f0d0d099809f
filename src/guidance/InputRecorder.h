// A designer's tool: while `recording` is on it samples the held pointer and, when recording
// stops, writes the samples as a record file of the current level into the resource folder,
// where the hints read them. With `recordEachDrag` every drag of a hinted item is a record of
// its own, named after that item's entry in the level's hint list.
#pragma once

#include "guidance/RecordChunk.h"
#include "level_play/dragging/Draggable.h"
#include "platform/engine/reflection.h"

#include <filesystem>
#include <string>
#include <vector>

class InputRecorder : public platform::Behaviour {
public:
    bool recording = false;
    // The smallest normalised distance between two stored samples.
    float positionAccuracy = 0.05f;
    float recordTime = 0;
    std::string recordName = "record-1";
    bool isRecording = false;
    std::vector<RecordChunk> record;
    bool isMouseDown = false;
    // One record per drag, named by the hint list (the program's --record-hints mode).
    bool recordEachDrag = false;

    void StartRecording();
    void StopRecording();
    void Capture();
    // Where a record of `levelName` is written: <resources>/InputRecords/<level>/<name>.json.
    std::filesystem::path RecordPath(const std::string& levelName) const;

    void Update() override;
    static void Reflect(platform::TypeBuilder<InputRecorder>& t);

private:
    // In one-per-drag mode: the record name of the item this drag holds, once known.
    void name_after_held_item();
    platform::Handle<Draggable> namedFor_;
};
