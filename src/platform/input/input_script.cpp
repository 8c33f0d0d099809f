// Reading input scripts.
#include "platform/engine/log.h"
#include "platform/input/input.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

// A problem with one line; the caller adds where.
struct LineError {
    std::string what;
};

// Succeeds only when the whole text is one finite number. from_chars stops at the first character
// it cannot use, so the end check is what turns down "1.5s", and the isfinite check turns down
// "inf" and "nan", which from_chars accepts. Empty text, a leading space or a leading plus sign
// also gives nullopt.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Serves both the time of a step and the length of a drag or minimise. Zero is allowed; negative
// values throw.
double seconds(std::string_view text) {
    const auto value = number(text);
    if (!value || *value < 0) {
        throw LineError{"'" + std::string(text) + "' is not a number of seconds"};
    }
    return *value;
}

// "50%" becomes the value 50 with the unit Percent, and "640" becomes 640 in Pixels. There is no
// range check, so negative values and percentages above 100 pass. A bare "%" fails because nothing
// is left to read once the sign is removed.
ScriptStep::Coordinate coordinate(std::string_view text) {
    ScriptStep::Coordinate c;
    if (text.ends_with('%')) {
        text.remove_suffix(1);
        c.unit = ScriptStep::Coordinate::Unit::Percent;
    }
    const auto value = number(text);
    if (!value) {
        throw LineError{"'" + std::string(text) +
                        "' is not a coordinate (pixels, or a percentage such as 50%)"};
    }
    c.value = static_cast<float>(*value);
    return c;
}

// The match is exact, including case: "Began" throws.
TouchPhase phase(std::string_view text) {
    static const std::pair<std::string_view, TouchPhase> names[] = {
        {"began", TouchPhase::Began},
        {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},
        {"canceled", TouchPhase::Canceled}};
    for (const auto& [name, value] : names) {
        if (text == name) {
            return value;
        }
    }
    throw LineError{"unknown touch phase '" + std::string(text) +
                    "' (began, moved, stationary, ended, canceled)"};
}

// Reads a whole int. "1.5" fails because reading stops at the point, and a value too large for an
// int fails through the error code. Negative numbers are accepted.
int finger(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw LineError{"'" + std::string(text) + "' is not a finger number"};
    }
    return value;
}

// A window's width or height: whole pixels from 1 to 16384.
int window_length(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16384) {
        throw LineError{"'" + std::string(text) + "' is not a window size (1 to 16384 pixels)"};
    }
    return value;
}

// Reads one instruction from its words ("at", time, action, arguments...).
ScriptStep read_step(const std::vector<std::string>& words) {
    // The caller passes at least one word, so words[0] exists. The size check has to come before
    // words[1] and words[2] are read below.
    if (words[0] != "at" || words.size() < 3) {
        throw LineError{"expected 'at <seconds> <action> ...'"};
    }
    ScriptStep step;
    step.at = seconds(words[1]);
    const std::string& action = words[2];
    // "at 2.40 drag 900 300 0.5" has six words, which leaves three arguments.
    const std::size_t arguments = words.size() - 3;
    // Must run before arg() in each branch, since arg() indexes without a check of its own. The
    // count has to match exactly, so surplus words are an error too.
    const auto expect = [&](std::size_t count, const char* usage) {
        if (arguments != count) {
            throw LineError{"'" + action + "' takes " + usage};
        }
    };
    const auto arg = [&](std::size_t i) -> std::string_view { return words[3 + i]; };
    if (action == "move") {
        expect(2, "x y");
        step.action = ScriptStep::Action::Move;
        step.x = coordinate(arg(0));
        step.y = coordinate(arg(1));
    } else if (action == "down" || action == "up") {
        expect(0, "nothing");
        step.action = action == "down" ? ScriptStep::Action::Down : ScriptStep::Action::Up;
    } else if (action == "drag") {
        expect(3, "x y seconds");
        step.action = ScriptStep::Action::Drag;
        step.x = coordinate(arg(0));
        step.y = coordinate(arg(1));
        step.duration = seconds(arg(2));
    } else if (action == "touch") {
        expect(4, "finger phase x y");
        step.action = ScriptStep::Action::Touch;
        step.finger_id = finger(arg(0));
        step.phase = phase(arg(1));
        step.x = coordinate(arg(2));
        step.y = coordinate(arg(3));
    } else if (action == "key") {
        expect(1, "a key name");
        step.action = ScriptStep::Action::Key;
        step.key = std::string(arg(0));
    } else if (action == "resize") {
        expect(2, "width height");
        step.action = ScriptStep::Action::Resize;
        step.width = window_length(arg(0));
        step.height = window_length(arg(1));
    } else if (action == "minimise") {
        expect(1, "seconds");
        step.action = ScriptStep::Action::Minimise;
        step.duration = seconds(arg(0));
    } else {
        throw LineError{"unknown action '" + action +
                        "' (move, down, up, drag, touch, key, resize, minimise)"};
    }
    return step;
}

} // namespace

// Stops at the first bad line and returns no partial script. Text without instructions succeeds
// with an empty list of steps.
InputScript::Parsed InputScript::parse(std::string_view text, std::string_view origin) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank and comment lines are counted as well, so the number in an error matches the line in
    // the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::vector<std::string> words;
        // Without a '#', find returns npos and substr keeps the whole line. Splitting on
        // whitespace also drops the carriage return of Windows line endings.
        std::istringstream split(line.substr(0, line.find('#')));
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        try {
            ScriptStep step = read_step(words);
            // Equal times are allowed and keep their order in the text. The player relies on this
            // ordering, because it stops at the first step that is not yet due.
            if (!script.steps_.empty() && step.at < script.steps_.back().at) {
                throw LineError{"time " + words[1] + " comes before the previous step's"};
            }
            script.steps_.push_back(std::move(step));
        } catch (const LineError& e) {
            Parsed failed;
            failed.error = std::string(origin) + ":" + std::to_string(number) + ": " + e.what;
            log_error("input", failed.error);
            return failed;
        }
    }
    return {std::move(script), ""};
}

} // namespace platform
