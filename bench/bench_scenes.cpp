// Frame cost of the shipped level scene, headless at 1280x720 on the software rasteriser:
// update alone, update plus drawing, scene load time, start-up to first frame, peak memory,
// the screen fill of every stage, every level scene's mean frame and warm load, then the
// targets against a bare SDL2 + GL program measured in the same run (clearing and swapping,
// in this process and as bare_gl).
// Run: build/bench_scenes [frames]
#include "game_flow/StartMenu.h"
#include "guidance/HintManager.h"
#include "guidance/InputRecordReplayer.h"
#include "layout/JustListener.h"
#include "layout/RTAutoScreenChange.h"
#include "level_play/dragging/Draggable.h"
#include "level_play/stages/LevelManager.h"
#include "platform/engine/allocator.h"
#include "platform/engine/detail/scene_file.h"
#include "platform/engine/settings.h"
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
#include <fcntl.h>
#include <fstream>
#include <numeric>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// The build's scene list, as the game's settings name it.
const std::vector<std::string> scenes = [] {
    Settings shipped;
    shipped.load({std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets/settings.json"}, {});
    return shipped.get<std::vector<std::string>>("scenes", {});
}();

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
    if (LevelManager* level = LevelManager::instance.get()) {
        level->CompleteCurrentStage();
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
// Drawn frames are swapped and finished inside the time, as a bare frame is.
void time_frames(World& world, render::Display* display, int first, int frames,
                 std::vector<double>& samples) {
    for (int i = first; i < first + frames; ++i) {
        if (i % 150 == 149) {
            complete_current_stage();
        }
        const auto start = Clock::now();
        world.step();
        if (display) {
            display->swap();
            glFinish();
        }
        samples.push_back(ms_since(start));
    }
}

struct LevelRow {
    std::string scene;
    Summary frame;
    double warm_load_ms;
};

// Each level scene: its warm load (the mean of five, after a first load that fills the
// caches) and its mean frame, update and draw, through the stages as the developer key wins
// them.
std::vector<LevelRow> time_levels(World& world, render::Display& display, int frames) {
    std::vector<LevelRow> rows;
    for (int index = 1; index < static_cast<int>(scenes.size()); ++index) {
        world.open_scene(index);
        std::vector<double> loads;
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            world.open_scene(index);
            loads.push_back(ms_since(start));
        }
        std::vector<double> samples;
        time_frames(world, &display, 0, frames, samples);
        rows.push_back(
            {scenes[static_cast<std::size_t>(index)], summarise(samples), summarise(loads).mean});
    }
    return rows;
}

// A line of /proc/<pid>/status in MB ("VmRSS:", "VmHWM:"); 0 once the process is gone.
double status_mb(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::atof(line.c_str() + key.size()) / 1024.0;
        }
    }
    return 0;
}

// Memory while switching between every level scene: each round opens each level and plays a
// second of it, drawn; the resident memory after the first round and the most after any later
// one. Growth means a scene's pictures or objects outlive it.
struct SwitchGrowth {
    double first_round_mb = 0;
    double most_later_mb = 0;
};

SwitchGrowth switch_levels(World& world, render::Display& display, int rounds) {
    SwitchGrowth growth;
    std::vector<double> unused;
    for (int round = 0; round < rounds; ++round) {
        for (int index = 1; index < static_cast<int>(scenes.size()); ++index) {
            world.open_scene(index);
            time_frames(world, &display, 0, 60, unused);
        }
        const double resident = status_mb(getpid(), "VmRSS:");
        if (round == 0) {
            growth.first_round_mb = resident;
        } else {
            growth.most_later_mb = std::max(growth.most_later_mb, resident);
        }
    }
    return growth;
}

// The bare program's frame: clear and swap, finished.
void time_bare_frames(render::Display& display, int frames, std::vector<double>& samples) {
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        glClearColor(0.95f, 0.87f, 0.72f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        display.swap();
        glFinish();
        samples.push_back(ms_since(start));
    }
}

std::filesystem::path program_dir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// A program run to its end: its wall time, and its peak memory so far sampled every 20 ms. The
// peak is read from the process itself: the rusage of a child started from this process would
// report this process's peak when that is higher. (Resident memory sampled that often misses a
// peak of a few milliseconds that is given back at once.)
struct Run {
    double ms = 0;
    double peak_mb = 0;
    std::vector<double> peak_so_far_mb;
    bool ok = false;
};

// Starts `args` with its standard error discarded and its standard output on `out` (the write
// end of a pipe whose read end `out_read` the child closes), or discarded when `out` is -1;
// 0 when it cannot be started.
pid_t spawn(const std::vector<std::string>& args, int out = -1, int out_read = -1) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_addclose(&actions, out_read);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

Run run_program(const std::vector<std::string>& args) {
    Run run;
    const auto start = Clock::now();
    const pid_t pid = spawn(args);
    if (pid == 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        run.peak_mb = std::max(run.peak_mb, status_mb(pid, "VmHWM:"));
        run.peak_so_far_mb.push_back(run.peak_mb);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.ms = ms_since(start);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The time from starting a program until it prints that its first frame is drawn and shown
// (the game with --mark-first-frame, the bare program always); 0 when it never says so or
// fails.
double first_frame_ms(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) {
        return 0;
    }
    const auto start = Clock::now();
    const pid_t pid = spawn(args, out[1], out[0]);
    close(out[1]);
    double ms = 0;
    std::string text;
    char buffer[4096];
    for (ssize_t got; pid != 0 && (got = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
        if (ms == 0 && text.find("first frame shown\n") != std::string::npos) {
            ms = ms_since(start);
        }
    }
    close(out[0]);
    int status = 0;
    if (pid == 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return 0;
    }
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One row of the targets table.
void target_row(const char* measure, double ours, double bare, const char* unit, const char* target,
                bool met) {
    if (bare > 0) {
        std::printf("| %s | %.2f %s | %.2f %s | %.2fx | %s | %s |\n", measure, ours, unit, bare,
                    unit, ours / bare, target, met ? "yes" : "NO");
    } else {
        std::printf("| %s | %.2f %s | | | %s | %s |\n", measure, ours, unit, target,
                    met ? "yes" : "NO");
    }
}

// The largest screen fill of the frames drawn while each stage is current, and of the menu
// (its opening fade, a full-screen overlay over the whole menu, apart).
std::vector<std::pair<std::string, float>> stage_fills(World& world, render::Renderer& renderer) {
    constexpr int kFadeFrames = 30;
    std::vector<std::pair<std::string, float>> fills;
    world.open_scene(0);
    float fade = 0;
    float menu = 0;
    for (int i = 0; i < 150; ++i) {
        world.step();
        float& fill = i < kFadeFrames ? fade : menu;
        fill = std::max(fill, renderer.stats().fill);
    }
    fills.emplace_back("menu", menu);
    fills.emplace_back("menu, its first half second (opening fade)", fade);
    world.open_scene(1);
    world.step();
    LevelManager* level = LevelManager::instance.get();
    if (!level) {
        return fills;
    }
    for (int stage = 0; stage < static_cast<int>(level->levelStages.size()); ++stage) {
        float fill = 0;
        for (int i = 0; i < 150 && level->stageIndex == stage; ++i) {
            world.step();
            fill = std::max(fill, renderer.stats().fill);
        }
        fills.emplace_back("stage " + std::to_string(stage) + " " + level->GetStageName(stage),
                           fill);
        complete_current_stage();
        for (int i = 0; i < 600 && level->stageIndex == stage; ++i) {
            world.step();
        }
    }
    return fills;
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

// What window resizes cost the level scene with its end screen in, update only.
struct ResizeCost {
    // A frame in which the window changed size, and one in which it did not.
    Summary resized, still;
    // One report through the resize scheme laid over every rectangle of the scene.
    Summary report;
    int rectangles = 0;
};

ResizeCost time_resizes(World& world, int frames) {
    world.open_scene(1);
    world.step();
    for (int stage = 0; stage < 13; ++stage) {
        complete_current_stage();
        for (int i = 0; i < 200; ++i) {
            world.step();
        }
    }
    ResizeCost cost;
    std::vector<double> resized, still;
    for (int i = 0; i < frames; ++i) {
        const bool resize = i % 2 == 0;
        if (resize) {
            world.screen().width = 1280 + (i % 4 == 0 ? 160 : -320);
        }
        const auto start = Clock::now();
        world.step();
        (resize ? resized : still).push_back(ms_since(start));
    }
    cost.resized = summarise(resized);
    cost.still = summarise(still);
    world.screen().width = 1280;
    // Every rectangle of every canvas passes its size on: the deepest report the scene allows.
    std::vector<double> reports;
    for (Canvas* canvas : world.find_components<Canvas>()) {
        std::vector<Object*> below{&canvas->object()};
        for (std::size_t k = 0; k < below.size(); ++k) {
            for (const auto& child : below[k]->children()) {
                if (child->get_component<RectTransform>()) {
                    child->add_component<Core::JustListener>();
                    ++cost.rectangles;
                }
                below.push_back(child.get());
            }
        }
        auto* root = canvas->object().add_component<Core::RTAutoScreenChange>();
        root->UpdateListener(true);
        for (int i = 0; i < 200; ++i) {
            const auto start = Clock::now();
            root->ReporteSize();
            reports.push_back(ms_since(start));
        }
    }
    cost.report = summarise(reports);
    return cost;
}

} // namespace

int main(int argc, char** argv) {
    const auto process_start = Clock::now();
    // As the program does: without it, memory measured in this process would grow where the
    // program's does not.
    platform::configure_allocator();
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
    // Level frames and bare frames in alternating rounds, so that changes in machine load hit
    // both alike.
    constexpr int kRounds = 3;
    std::vector<double> drawn_samples, bare_samples, update_samples;
    for (int round = 0; round < kRounds; ++round) {
        time_frames(world, display.get(), round * frames / kRounds, frames / kRounds,
                    drawn_samples);
        time_bare_frames(*display, frames / kRounds, bare_samples);
    }
    const Summary with_draw = summarise(drawn_samples);
    const Summary bare = summarise(bare_samples);
    const std::vector<std::pair<std::string, float>> fills = stage_fills(world, *renderer);
    world.open_scene(1);
    world.remove_hooks(drawing);
    time_frames(world, nullptr, 0, frames, update_samples);
    const Summary update_only = summarise(update_samples);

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

    const std::vector<LevelRow> levels = time_levels(world, *display, frames / 2);
    const SwitchGrowth switching = switch_levels(world, *display, 10);
    const Summary menu_map = time_menu_map(world, frames);
    world.remove_hooks(drawing);
    const Summary replay = time_guidance(world, true);
    const Summary highlight = time_guidance(world, false);
    const ResizeCost resizes = time_resizes(world, frames);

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
    std::printf("\nevery level, headless 1280x720, %d frames each (update + draw)\n", frames / 2);
    std::printf("| level scene | mean frame ms | p99 ms | frame / Original's | warm load ms |\n"
                "|---|---|---|---|---|\n");
    for (const LevelRow& row : levels) {
        std::printf("| %s | %.3f | %.3f | %.2f | %.2f |\n", row.scene.c_str(), row.frame.mean,
                    row.frame.p99, row.frame.mean / levels.front().frame.mean, row.warm_load_ms);
    }
    std::printf("\nMainMenu with the level map open and swiped, headless 1280x720, %d frames\n",
                frames);
    std::printf("| measure | mean ms | p99 ms | worst ms |\n|---|---|---|---|\n");
    std::printf("| update + draw | %.3f | %.3f | %.3f |\n", menu_map.mean, menu_map.p99,
                menu_map.worst);
    std::printf("menu frame / level frame: %.2f (budget 1.5)\n", menu_map.mean / with_draw.mean);
    std::printf("\nGameOriginal with its end screen, window resized every other frame, update "
                "only, %d frames\n",
                frames);
    std::printf("| measure | mean ms | p99 ms | worst ms |\n|---|---|---|---|\n");
    std::printf("| frame with a resize | %.4f | %.4f | %.4f |\n", resizes.resized.mean,
                resizes.resized.p99, resizes.resized.worst);
    std::printf("| frame without | %.4f | %.4f | %.4f |\n", resizes.still.mean, resizes.still.p99,
                resizes.still.worst);
    std::printf("| one report through all %d rectangles | %.4f | %.4f | %.4f |\n",
                resizes.rectangles, resizes.report.mean, resizes.report.p99, resizes.report.worst);
    std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);

    // Whole programs: ours and the bare one, in alternating runs.
    const std::string game = (program_dir() / "pizzeria").string();
    const std::string bare_program = (program_dir() / "bare_gl").string();
    const auto data_dir =
        std::filesystem::temp_directory_path() / ("bench_scenes_" + std::to_string(getpid()));
    std::vector<double> startup_ours, startup_bare;
    for (int i = 0; i < 7; ++i) {
        const double ours = first_frame_ms({game, "--headless", "--width", "1280", "--height",
                                            "720", "--scene", "GameOriginal", "--frames", "1",
                                            "--mark-first-frame", "--data-dir", data_dir.string()});
        const double bare_run = first_frame_ms({bare_program});
        if (ours > 0 && bare_run > 0) {
            startup_ours.push_back(ours);
            startup_bare.push_back(bare_run);
        }
    }
    const double bare_peak = run_program({bare_program}).peak_mb;
    const Run self_play = run_program({game, "--headless", "--width", "1280", "--height", "720",
                                       "--data-dir", data_dir.string()});
    const Run menu =
        run_program({game, "--headless", "--width", "1280", "--height", "720", "--scene",
                     "MainMenu", "--frames", "10000", "--data-dir", data_dir.string()});
    // Each level on its own: ten seconds of it, its stages won as the developer key wins them.
    std::vector<std::pair<std::string, Run>> level_runs;
    for (std::size_t index = 1; index < scenes.size(); ++index) {
        level_runs.emplace_back(scenes[index],
                                run_program({game, "--headless", "--width", "1280", "--height",
                                             "720", "--scene", scenes[index], "--complete-goals",
                                             "--frames", "600", "--data-dir", data_dir.string()}));
    }
    std::filesystem::remove_all(data_dir);
    // Growth: the peak of the whole run over the peak of its first tenth (the first minute,
    // had the run been longer).
    const double early_peak =
        menu.peak_so_far_mb.empty() ? 0 : menu.peak_so_far_mb[menu.peak_so_far_mb.size() / 10];
    const double menu_growth = menu.peak_mb - early_peak;

    std::printf("\ntargets (bare: SDL2 + GL 3.3 clearing and swapping at 1280x720, same run; "
                "times vary with the machine's load)\n");
    std::printf("| measure | ours | bare | ratio | target | met |\n|---|---|---|---|---|---|\n");
    target_row("level frame, update + draw, mean", with_draw.mean, bare.mean, "ms",
               "<= 3x and <= 4 ms", with_draw.mean <= 3 * bare.mean && with_draw.mean <= 4);
    target_row("resize relayout of the level with its end screen, worst", resizes.report.worst, 0,
               "ms", "<= 2 ms", resizes.report.worst <= 2);
    target_row("level frame with a resize over one without, update, mean",
               resizes.resized.mean - resizes.still.mean, 0, "ms", "<= 2 ms",
               resizes.resized.mean - resizes.still.mean <= 2);
    target_row("level frame, update + draw, p99", with_draw.p99, bare.p99, "ms", "<= 8 ms",
               with_draw.p99 <= 8);
    const double startup = median(startup_ours);
    const double startup_bare_ms = median(startup_bare);
    target_row("start-up: process start to its first frame shown, median of 7", startup,
               startup_bare_ms, "ms", "<= 2x",
               startup_bare_ms > 0 && startup <= 2 * startup_bare_ms);
    target_row("peak memory, full self-play", self_play.peak_mb, bare_peak, "MB", "<= 150 MB",
               self_play.ok && self_play.peak_mb <= 150);
    target_row("menu, 10,000 frames: peak over the first tenth's peak", menu_growth, 0, "MB",
               "no growth (<= 2 MB)", menu.ok && menu_growth <= 2);
    target_row("menu, 10,000 frames: peak memory", menu.peak_mb, bare_peak, "MB", "<= 150 MB",
               menu.ok && menu.peak_mb <= 150);
    for (const auto& [scene, run] : level_runs) {
        target_row(("peak memory, 600 frames of " + scene).c_str(), run.peak_mb, bare_peak, "MB",
                   "<= 150 MB", run.ok && run.peak_mb <= 150);
    }
    const double switch_growth =
        switching.first_round_mb > 0
            ? 100 * (switching.most_later_mb - switching.first_round_mb) / switching.first_round_mb
            : 0;
    target_row("switching between all seven levels ten times: memory after any round over the "
               "first's",
               switch_growth, 0, "%", "<= 5 %", switching.first_round_mb > 0 && switch_growth <= 5);
    for (const auto& [name, fill] : fills) {
        target_row(("screen fill per frame, " + name).c_str(), fill, 0, "screens", "<= 2.0",
                   fill <= 2.0f);
    }
    return 0;
}
