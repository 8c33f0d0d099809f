// Frame cost of the shipped level scene, headless at 1280x720 on the software rasteriser:
// update alone, update plus drawing, scene load time, start-up to first frame, peak memory.
// Run: build/bench_scenes [frames]
#include "game_flow/StartMenu.h"
#include "guidance/HintManager.h"
#include "guidance/InputRecordReplayer.h"
#include "level_play/Draggable.h"
#include "level_play/LevelManager.h"
#include "platform/engine/detail/scene_file.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/scene/sprite_renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <numeric>
#include <sys/resource.h>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

const std::vector<std::string> scenes{"MainMenu",  "GameOriginal", "GameHalloween", "GameChristmas",
                                      "GameCandy", "GameUnicorn",  "GameAnimals",   "GameUSA"};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Summary {
    double mean, p99, worst;
};

Summary summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const double mean =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    return {mean, samples[static_cast<std::size_t>(0.99 * static_cast<double>(samples.size() - 1))],
            samples.back()};
}

// Completes every goal of the stage that is current, as the program's developer key does.
void complete_current_stage() {
    LevelManager* level = LevelManager::instance.get();
    if (!level || level->stageIndex >= static_cast<int>(level->levelStages.size())) {
        return;
    }
    for (std::size_t g = 0; g < level->levelStages[level->stageIndex].goals.size(); ++g) {
        level->CompleteGoal(static_cast<int>(g));
    }
}

// The hint replayer's and the idle highlighter's own share of a level frame's update: both are
// run once more beside each frame and timed, first while the stage's first hint replays, then
// while the idle highlight darkens the stage and nudges its item.
Summary time_guidance(World& world, bool replaying) {
    world.open_scene(1);
    for (int i = 0; i < 150; ++i) {
        world.step();
    }
    InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
    HintManager* hints = HintManager::instance.get();
    std::vector<double> samples;
    if (!replayer || !hints) {
        return {0, 0, 0};
    }
    if (replaying) {
        replayer->StartPlaying();
    } else {
        hints->waited = hints->SecondsToWait;
    }
    for (int i = 0; i < 25; ++i) {
        world.step();
        const auto start = Clock::now();
        replayer->Update();
        hints->Update();
        samples.push_back(ms_since(start));
    }
    world.time().set_time_scale(1);
    return summarise(samples);
}

// Plays frames of the level, winning each stage once its objects are in, and times each one.
std::vector<double> time_frames(World& world, int frames, bool draw) {
    std::vector<double> samples;
    samples.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        if (i % 150 == 149) {
            complete_current_stage();
        }
        const auto start = Clock::now();
        world.step();
        if (draw) {
            glFinish();
        }
        samples.push_back(ms_since(start));
    }
    return samples;
}

// The menu with its level map open, a finger swiping the row of tiles back and forth.
Summary time_menu_map(World& world, int frames) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    world.open_scene(0);
    world.step();
    if (StartMenu* menu = StartMenu::instance.get()) {
        menu->SwitchToLevelSelector();
    }
    for (int i = 0; i < 90; ++i) {
        world.step();
    }
    Input& input = world.system<Input>();
    std::vector<double> samples;
    samples.reserve(frames);
    // The first swipe back and forth draws every tile once before the timing starts.
    const int warm_up = 80;
    for (int i = 0; i < warm_up + frames; ++i) {
        // A swipe every 40 frames: 30 frames of dragging, alternately left and right, then let go.
        const int phase = i % 40;
        const float direction = (i / 40) % 2 == 0 ? -1.0f : 1.0f;
        if (phase == 0) {
            input.inject_pointer_move({640, 360});
            input.inject_pointer_down();
        } else if (phase < 30) {
            input.inject_pointer_move({640 + direction * 18.0f * static_cast<float>(phase), 360});
        } else if (phase == 30) {
            input.inject_pointer_up();
        }
        const auto start = Clock::now();
        world.step();
        glFinish();
        if (i >= warm_up) {
            samples.push_back(ms_since(start));
        }
    }
    prefs::set_preferences(nullptr);
    return summarise(samples);
}

} // namespace

int main(int argc, char** argv) {
    const auto process_start = Clock::now();
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1200;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto assets = std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets";
    prefs::set_preferences(nullptr);

    auto display = render::Display::create({1280, 720, "bench", true, false});
    auto renderer = display ? render::Renderer::create(*display, {assets}) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    World world({assets, scenes});
    world.time().set_fixed_frame_delta(1.0 / 60.0);
    SceneRenderer drawing(world, *renderer);
    world.add_hooks(drawing);
    world.open_scene(1);
    world.step();
    glFinish();
    const double startup_ms = ms_since(process_start);

    std::vector<double> loads;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        world.open_scene(1);
        loads.push_back(ms_since(start));
    }
    const Summary with_draw = summarise(time_frames(world, frames, true));
    world.open_scene(1);
    world.remove_hooks(drawing);
    const Summary update_only = summarise(time_frames(world, frames, false));

    // 200 draggable items, each scanning ten touches every frame.
    world.open_scene(1);
    for (int i = 0; i < 200; ++i) {
        Object& holder = world.create_object("BenchHolder");
        holder.transform().set_position(
            {-8.0f + 0.08f * static_cast<float>(i), -2.0f + 0.02f * static_cast<float>(i % 50), 0});
        Object& item = world.create_object("BenchItem" + std::to_string(i), &holder);
        item.layer = "Draggable";
        item.add_component<BoxCollider>()->size = {1, 1, 0.5f};
        item.add_component<Draggable>()->holder = &holder.transform();
    }
    Input& input = world.system<Input>();
    for (int finger = 0; finger < 10; ++finger) {
        input.inject_touch(finger, TouchPhase::Began,
                           {100.0f + 100.0f * static_cast<float>(finger), 300});
    }
    std::vector<double> drag_samples;
    for (int i = 0; i < frames; ++i) {
        for (int finger = 0; finger < 10; ++finger) {
            input.inject_touch(
                finger, TouchPhase::Moved,
                {100.0f + 100.0f * static_cast<float>(finger) + static_cast<float>(i % 40), 300});
        }
        const auto start = Clock::now();
        world.step();
        drag_samples.push_back(ms_since(start));
    }
    const Summary drags = summarise(drag_samples);

    // The whole level as the end-to-end script plays it, drawn at 1280x720.
    world.open_scene(1);
    world.add_hooks(drawing);
    const auto script_text = platform::detail::read_text_file(
        std::filesystem::path(PIZZERIA_SOURCE_DIR) / "tests/e2e/original_play.input");
    auto parsed = InputScript::parse(script_text.value_or(""), "original_play.input");
    std::vector<double> play_update, play_frame;
    double play_seconds = 0;
    if (parsed.script) {
        InputScriptPlayer player(world.system<Input>(), std::move(*parsed.script));
        input.on_key = [](const std::string& key) {
            if (key == "g") {
                complete_current_stage();
            }
        };
        const auto play_start = Clock::now();
        for (int i = 0; i < 4700; ++i) {
            world.remove_hooks(drawing);
            auto start = Clock::now();
            world.step();
            play_update.push_back(ms_since(start));
            world.add_hooks(drawing);
            start = Clock::now();
            world.step();
            glFinish();
            play_frame.push_back(ms_since(start));
        }
        play_seconds = ms_since(play_start) / 1000.0;
    }

    const Summary menu = time_menu_map(world, frames);
    world.remove_hooks(drawing);
    const Summary replay = time_guidance(world, true);
    const Summary highlight = time_guidance(world, false);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("GameOriginal, headless 1280x720, %d frames\n", frames);
    std::printf("| measure | mean ms | p99 ms | worst ms |\n|---|---|---|---|\n");
    std::printf("| update | %.3f | %.3f | %.3f |\n", update_only.mean, update_only.p99,
                update_only.worst);
    std::printf("| update + draw | %.3f | %.3f | %.3f |\n", with_draw.mean, with_draw.p99,
                with_draw.worst);
    std::printf("| update, 200 draggables x 10 touches | %.3f | %.3f | %.3f |\n", drags.mean,
                drags.p99, drags.worst);
    std::printf("| hint replayer + highlighter, replaying | %.4f | %.4f | %.4f |\n", replay.mean,
                replay.p99, replay.worst);
    std::printf("| hint replayer + highlighter, highlighted | %.4f | %.4f | %.4f |\n",
                highlight.mean, highlight.p99, highlight.worst);
    std::printf("| scene load | %.2f | | %.2f |\n", summarise(loads).mean, summarise(loads).worst);
    std::printf("| start-up to first frame | %.1f | | |\n", startup_ms);
    if (!play_update.empty()) {
        const Summary u = summarise(play_update);
        const Summary f = summarise(play_frame);
        std::printf("\nwhole level played by tests/e2e/original_play.input (each frame run twice: "
                    "update only, "
                    "then update + draw)\n");
        std::printf("| measure | mean ms | p99 ms | worst ms |\n|---|---|---|---|\n");
        std::printf("| update | %.3f | %.3f | %.3f |\n", u.mean, u.p99, u.worst);
        std::printf("| update + draw | %.3f | %.3f | %.3f |\n", f.mean, f.p99, f.worst);
        std::printf("total run time of the play-through: %.1f s\n", play_seconds);
    }
    std::printf("\nMainMenu with the level map open and swiped, headless 1280x720, %d frames\n",
                frames);
    std::printf("| measure | mean ms | p99 ms | worst ms |\n|---|---|---|---|\n");
    std::printf("| update + draw | %.3f | %.3f | %.3f |\n", menu.mean, menu.p99, menu.worst);
    std::printf("menu frame / level frame: %.2f (budget 1.5)\n", menu.mean / with_draw.mean);
    std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
