// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    // When empty, run() picks GameOriginal for self-play, autoplay or hint recording, and
    // otherwise the first scene in the settings.
    std::optional<std::string> scene;
    bool headless = false;
    // Without this and an input script, a headless run plays until the level is finished or time
    // runs out.
    std::optional<int> frames;
    std::optional<double> fixed_dt;
    std::optional<std::string> screenshot;
    std::optional<std::string> audio_out;
    std::optional<std::string> data_dir;
    std::vector<std::string> set;
    bool complete_goals = false;
    std::optional<std::string> input;
    std::optional<std::uint64_t> seed;
    bool record_hints = false;
    bool autoplay = false;
    bool mark_first_frame = false;
    int width = 1280;
    int height = 720;
};
