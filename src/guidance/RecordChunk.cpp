/*
 * Moves recorded drags between JSON text and samples and refuses a record that could not be
 * replayed. Parse reads the text through from_json, then checks the sample count, the positions
 * and the last duration in that order, and reports the first failure in `error`. nlohmann finds
 * to_json and from_json by argument-dependent lookup, so both must stay in the namespace of
 * RecordChunk.
 */
#include "guidance/RecordChunk.h"

#include "common/JsonHelper.h"

#include <cmath>

void to_json(nlohmann::ordered_json& j, const RecordChunk& chunk) {
    j = nlohmann::ordered_json{{"mousePosition",
                                {{"x", chunk.mousePosition.x},
                                 {"y", chunk.mousePosition.y},
                                 {"z", chunk.mousePosition.z}}},
                               {"duration", chunk.duration}};
}

void from_json(const nlohmann::ordered_json& j, RecordChunk& chunk) {
    const auto& p = j.at("mousePosition");
    // A missing x or y throws, which Parse turns into an error; z and the duration may be left out
    // and become 0.
    chunk.mousePosition = {p.at("x").get<float>(), p.at("y").get<float>(), p.value("z", 0.0f)};
    chunk.duration = j.value("duration", 0.0f);
}

namespace InputRecords {

std::string ResourcePath(const std::string& levelName, const std::string& recordName) {
    return "InputRecords/" + levelName + "/" + recordName;
}

namespace {

// A little room beyond the screen's edges: a finger may slide just off it while dragging.
bool on_screen(float v) {
    return std::isfinite(v) && v >= -0.1f && v <= 1.1f;
}

} // namespace

std::optional<std::vector<RecordChunk>> Parse(const std::string& text, std::string& error) {
    std::vector<RecordChunk> samples;
    try {
        samples = Common::JsonHelper::FromJson<RecordChunk>(text);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not a record (") + e.what() + ")";
        return std::nullopt;
    }
    if (samples.size() < 2) {
        error = "fewer than two samples";
        return std::nullopt;
    }
    for (const RecordChunk& s : samples) {
        if (!on_screen(s.mousePosition.x) || !on_screen(s.mousePosition.y) ||
            !std::isfinite(s.mousePosition.z)) {
            error = "a position off the screen or not a number";
            return std::nullopt;
        }
    }
    // The negated comparison also rejects NaN, which a plain `<= 0` would let through. The
    // durations of the earlier samples are not checked.
    if (!(samples.back().duration > 0) || !std::isfinite(samples.back().duration)) {
        error = "the duration is not above zero";
        return std::nullopt;
    }
    return samples;
}

} // namespace InputRecords
