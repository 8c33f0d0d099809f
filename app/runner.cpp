#include "runner.h"

#include "game_flow/CloseOnEscape.h"
#include "guidance/AutoPlayer.h"
#include "guidance/InputRecorder.h"
#include "level_play/dragging/Draggable.h"
#include "level_play/stages/LevelManager.h"
#include "level_watch.h"
#include "platform/appsetid/appsetid.h"
#include "platform/audio/audio.h"
#include "platform/audio/wav_writer.h"
#include "platform/backend/backend.h"
#include "platform/engine/allocator.h"
#include "platform/engine/detail/scene_file.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/reflection.h"
#include "platform/engine/safe_area.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/files/data_folder.h"
#include "platform/files/files.h"
#include "platform/gallery/gallery.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/os/url_opener.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/web/web.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>

namespace fs = std::filesystem;
using namespace platform;

namespace {

fs::path assets_folder() {
    if (const char* env = std::getenv("PIZZERIA_ASSETS")) {
        return env;
    }
    const fs::path beside = fs::path(PIZZERIA_SOURCE_DIR) / "assets";
    return fs::exists(beside) ? beside : fs::current_path() / "assets";
}

fs::path data_folder(const Options& options) {
    if (options.data_dir) {
        return *options.data_dir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "tiny-pizzeria";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/tiny-pizzeria";
}

bool display_available() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Queues a window event as if the window had sent it.
void push_window_event(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&event);
}

int scene_number(const std::vector<std::string>& scenes, const std::string& name) {
    auto it = std::find(scenes.begin(), scenes.end(), name);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

} // namespace

int run(const Options& options) {
    if (options.data_dir && options.data_dir->empty()) {
        log_error("app", "--data-dir: an empty path names no folder");
        return 2;
    }
    const fs::path assets = assets_folder();
    const fs::path data = data_folder(options);
    std::error_code ec;
    fs::create_directories(data, ec);
    try {
        settings().load({assets / "settings.json", data / "settings.json"}, options.set);
        // Not a list of names reads as an empty list, which is refused for lacking "Default".
        set_sorting_layers(settings().get<std::vector<std::string>>("sortingLayers", {}));
    } catch (const DataError& e) {
        log_error("settings", e.what());
        return 2;
    }
    // The build's scene list: scene number -> file below assets/scenes/.
    const auto scenes = settings().get<std::vector<std::string>>("scenes", {});
    if (scenes.empty()) {
        log_error("settings", "scenes: expected the list of the build's scene names");
        return 2;
    }
    // Two copies saving into one folder would undo each other's progress: the second one plays
    // without saving.
    std::string lock_error;
    const std::optional<files::FolderLock> lock = files::FolderLock::try_lock(data, lock_error);
    const fs::path prefs_file = data / "prefs.json";
    if (lock) {
        files::remove_stray_temporaries(prefs_file);
    } else {
        log_error("app", lock_error + "; this copy plays without saving");
    }
    prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(
        prefs_file, lock ? prefs::Saving::ToFile : prefs::Saving::Never));
    files::set_data_folder(data);
    backend::set_backend(std::make_unique<backend::LocalBackend>(data));
    // The identifier is shared by the maker's apps, so it lives beside their data folders; a
    // run with its own data folder keeps it there instead, leaving the shared one untouched.
    const fs::path id_folder =
        options.data_dir
            ? data
            : appsetid::app_set_id_folder(settings().get<std::string>("makerName", "Quillmoor"));
    appsetid::set_service(std::make_unique<appsetid::DesktopAppSetId>(id_folder));
    gallery::set_service(std::make_unique<gallery::DesktopGallery>());

    const bool headless = options.headless || !display_available();
    // A scripted headless run is a test: it draws the same random choices every time.
    if (options.seed || (headless && options.input)) {
        random_source().seed(options.seed.value_or(1));
    }
    if (const auto program = settings().get<std::string>("os.urlOpener", ""); !program.empty()) {
        os::set_url_opener(os::program_opener(program));
    } else if (headless) {
        // Addresses are only logged: a run without a window opens no browser.
        os::set_url_opener([](const std::string&) {});
    }
    // With no frame count and no window, the program plays the first level by itself.
    const bool self_play = headless && !options.frames && !options.input;
    std::string scene = options.scene.value_or(
        self_play || options.autoplay || options.record_hints ? "GameOriginal" : scenes[0]);
    const int scene_index = scene_number(scenes, scene);
    if (scene_index < 0) {
        log_error("app", "unknown scene '" + scene + "'");
        return 2;
    }

    auto display =
        render::Display::create({options.width, options.height, "Tiny Pizzeria", headless, true});
    if (!display) {
        return 1;
    }
    World world({assets, scenes});
    // Making the renderer keeps one core busy for some milliseconds compiling its first shader;
    // the first scene is read from its files meanwhile, and nothing else touches the world
    // until it is. (Read while the window opens, it slows the loading of the GL driver and
    // saves less.) A bad file's error comes out of the read when the scene is opened.
    auto first_scene =
        std::async(std::launch::async, [&] { return world.read_scene(scene_index); });
    auto renderer = render::Renderer::create(*display, {assets});
    if (!renderer) {
        return 1;
    }
    first_scene.wait();
    // A desktop window has no notch; the setting makes one up to see and test the layout.
    ScreenShape shape(parse_safe_insets(settings().get<std::string>("screen.safeArea", "")));
    shape.apply(world.screen(), display->drawable_width(), display->drawable_height());
    const std::optional<double> fixed = options.fixed_dt ? options.fixed_dt
                                        : headless       ? std::optional<double>(1.0 / 60.0)
                                                         : std::nullopt;
    world.time().set_fixed_frame_delta(fixed);
    // Written on the engine's clock in headless runs, so a run can be listened to afterwards.
    // The tap shares the writer, so a device thread never writes into a closed file.
    std::shared_ptr<WavWriter> audio_out;
    if (options.audio_out) {
        std::string error;
        audio_out = WavWriter::open(*options.audio_out, AudioSystem::rate, error);
        if (!audio_out) {
            log_error("app", error);
            return 2;
        }
        world.system<AudioSystem>().set_tap(
            [audio_out](std::span<const float> block) { audio_out->write(block); });
    }
    SceneRenderer scene_renderer(world, *renderer);
    world.add_hooks(scene_renderer);
    try {
        World::SceneObjects first_objects = first_scene.get();
        scene_renderer.preload(first_objects);
        world.open_scene(scene_index, std::move(first_objects));
    } catch (const DataError& e) {
        log_error("app", e.what());
        return 2;
    }

    // The designer's recorder and the attract mode live beside the scenes, through every load.
    AutoPlayer* autoplayer = nullptr;
    if (options.record_hints) {
        Object& o = world.create_object("InputRecorder");
        world.keep_across_loads(o);
        auto* recorder = o.add_component<InputRecorder>();
        recorder->recording = true;
        recorder->recordEachDrag = true;
    }
    // A setting leaves the attract mode waiting on the menu for two idle minutes.
    const bool attract_when_idle = settings().get<bool>("attractModeWhenIdle", false);
    if (options.autoplay || attract_when_idle) {
        Object& o = world.create_object("AutoPlayer");
        world.keep_across_loads(o);
        autoplayer = o.add_component<AutoPlayer>();
        if (attract_when_idle) {
            autoplayer->menuIdleSeconds = 120;
        }
        autoplayer->playFirstScene = options.autoplay;
    }
    Handle<AutoPlayer> attract(autoplayer);

    Input& input = world.system<Input>();
    // Escape closes the open pop-up, or leaves a level for the menu. A developer's shortcut, in
    // the window and in scripts: G wins the current stage.
    input.on_key = [&world](const std::string& key) {
        if (key == "escape") {
            CloseOnEscape::Escape(world);
        } else if (key == "g") {
            if (LevelManager* level = LevelManager::instance.get()) {
                level->CompleteCurrentStage();
            }
        }
    };
    // A script's window steps: a new window size, or the window minimised for a while (the
    // restore comes as the window's own event, so the run goes through the real pause).
    std::optional<Uint64> restore_at;
    input.on_window = [&display, &restore_at](const ScriptStep& step) {
        if (step.action == ScriptStep::Action::Resize) {
            display->resize(step.width, step.height);
            return;
        }
        restore_at = SDL_GetTicks64() + static_cast<Uint64>(step.duration * 1000);
        push_window_event(SDL_WINDOWEVENT_MINIMIZED);
    };
    std::unique_ptr<InputScriptPlayer> script;
    if (options.input) {
        const files::ReadResult text =
            files::read_file(*options.input, files::kMaxInputScriptBytes);
        if (!text.bytes) {
            log_error("app", *options.input + ": " + text.error);
            return 2;
        }
        auto parsed = InputScript::parse(*text.bytes, *options.input);
        if (!parsed.script) {
            return 2;
        }
        script = std::make_unique<InputScriptPlayer>(input, std::move(*parsed.script));
    }

    haptics::set_service(std::make_unique<haptics::ControllerRumble>());
    LevelWatch watch(options.complete_goals || (self_play && !options.autoplay));
    // The first frame shows its pictures soft and the second sharp, unless the first is also
    // the last and its picture is saved.
    if (!(options.frames == 1 && options.screenshot)) {
        renderer->draft_next_frame();
    }
    // A self-playing run stops once the end screen has had time to come (three seconds after
    // the level is won), or after ten minutes of play.
    const double give_up_after = 600;
    std::optional<double> stop_at;
    for (int frame = 1;;) {
        if (!world.system<Input>().pump_window_events()) {
            break;
        }
        if (world.time().paused()) {
            // Minimised or hidden: nothing moves until the window is back.
            if (restore_at && SDL_GetTicks64() >= *restore_at) {
                restore_at.reset();
                push_window_event(SDL_WINDOWEVENT_RESTORED);
            }
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        shape.apply(world.screen(), display->drawable_width(), display->drawable_height());
        const Uint64 started = SDL_GetPerformanceCounter();
        web::web().poll();
        world.step();
        prefs::preferences().flush_if_dirty();
        watch.after_frame(world);

        bool last = options.frames && frame >= *options.frames;
        if (self_play) {
            // An attract run ends a few seconds after it is back at the menu.
            const bool finished =
                options.autoplay ? attract && attract->IsDone() : watch.level_finished();
            if (finished && !stop_at) {
                stop_at = world.time().unscaled_time() + 3.0;
            }
            last = last || (stop_at && world.time().unscaled_time() >= *stop_at) ||
                   world.time().unscaled_time() > give_up_after;
        }
        if (last && options.screenshot) {
            if (!render::write_png(*options.screenshot, renderer->read_pixels())) {
                return 1;
            }
            std::printf("screenshot saved to %s\n", options.screenshot->c_str());
        }
        display->swap();
        if (frame == 1) {
            // From here on each large block goes back to the system once freed.
            platform::configure_allocator();
            if (options.mark_first_frame) {
                display->finish();
                std::printf("first frame shown\n");
                std::fflush(stdout);
            }
        }
        if (last) {
            break;
        }
        ++frame;
        if (!headless && !fixed) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            const double budget = 1.0 / std::max(1, world.time().target_frame_rate());
            if (spent < budget) {
                SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
            }
        }
    }
    script.reset();
    // The last word on the run, for scripts that check nothing was left half-done.
    const Draggable* held = Draggable::previousDraggable.get();
    std::printf("final: held item %s, time scale %g\n", held ? held->object().name.c_str() : "none",
                static_cast<double>(world.time().time_scale()));
    prefs::preferences().save();
    if (audio_out) {
        world.system<AudioSystem>().set_tap({});
        if (!audio_out->finish()) {
            log_error("app", *options.audio_out + ": could not finish writing");
            return 1;
        }
        std::printf("audio saved to %s (%.1f s)\n", options.audio_out->c_str(),
                    static_cast<double>(audio_out->frames()) / AudioSystem::rate);
    }
    haptics::set_service(nullptr);
    // Identifier answers and pictures still being made finish before the program ends.
    appsetid::set_service(nullptr);
    gallery::set_service(nullptr);
    return 0;
}
