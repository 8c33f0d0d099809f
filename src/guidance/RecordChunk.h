// One sample of a recorded drag, and the record files the hints replay: the pointer position
// as a fraction of the screen (origin bottom-left) and, in the last sample only, the held time.
#pragma once

#include "platform/engine/math.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class RecordChunk {
public:
    RecordChunk() = default;
    RecordChunk(platform::Vector3 position, float givenDuration)
        : mousePosition(position), duration(givenDuration) {}

    platform::Vector3 mousePosition{0, 0, 0};
    // Seconds; zero except in a record's last sample.
    float duration = 0;
};

void to_json(nlohmann::ordered_json& j, const RecordChunk& chunk);
void from_json(const nlohmann::ordered_json& j, RecordChunk& chunk);

namespace InputRecords {

// The resource path of a record: "InputRecords/<level>/<record>" (no extension).
std::string ResourcePath(const std::string& levelName, const std::string& recordName);

// A record's samples, or nullopt with `error` saying why it cannot be replayed: no JSON, no
// "Items", fewer than two samples, positions that are not numbers or lie off the screen, or a
// total duration that is not above zero.
std::optional<std::vector<RecordChunk>> Parse(const std::string& text, std::string& error);

} // namespace InputRecords
