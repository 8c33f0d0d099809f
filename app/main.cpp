// Tiny Pizzeria: the program. Reads the command line and the settings, opens a window (or
// runs headless), opens the first scene and runs the frame loop.
#include "options.h"
#include "platform/engine/crash_report.h"
#include "runner.h"

#include <CLI/CLI.hpp>

// Binds each option to a field of one Options object, parses, then hands it to run(), whose result
// becomes the exit code. An option that isn't given leaves its field at the default.
int main(int argc, char** argv) {
    platform::report_crashes();
    Options options;
    CLI::App app{"Tiny Pizzeria: a children's pizza-making game"};
    app.add_option("--scene", options.scene, "Scene to open (MainMenu, GameOriginal, ...)");
    app.add_flag("--headless", options.headless, "Run without a window");
    // Zero and negative counts are refused while parsing, so run() can count from frame 1 and stop
    // when it reaches this number.
    app.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->check(CLI::PositiveNumber);
    app.add_option("--fixed-dt", options.fixed_dt,
                   "Feed this frame time in seconds instead of the clock")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG file");
    app.add_option("--audio-out", options.audio_out,
                   "Write what the mixer plays to a WAV file (16-bit stereo, 44.1 kHz)");
    app.add_option("--data-dir", options.data_dir, "Folder of the saved data");
    // The field is a vector, so the option can be repeated: --set a=1 --set b=2 keeps both.
    app.add_option("--set", options.set, "Override a setting: key=value");
    app.add_flag("--complete-goals", options.complete_goals,
                 "Complete each stage's goals as it becomes current");
    app.add_option("--input", options.input, "Play an input script");
    app.add_option("--seed", options.seed, "Seed of the game's random choices");
    app.add_flag("--record-hints", options.record_hints,
                 "Write each drag of a hinted item as the level's hint record");
    app.add_flag("--autoplay", options.autoplay,
                 "Play a level by itself through its hints, then go back to the menu");
    app.add_flag("--mark-first-frame", options.mark_first_frame,
                 "Print a line once the first frame is drawn and shown (for start-up timing)");
    // Both ends are allowed: 64 and 8192 pass, 63 is a parse error.
    app.add_option("--width", options.width, "Window or frame width in pixels")
        ->check(CLI::Range(64, 8192));
    app.add_option("--height", options.height, "Window or frame height in pixels")
        ->check(CLI::Range(64, 8192));
    try {
        // CLI11 throws for --help too. CallForHelp derives from ParseError, so it has to be caught
        // first, or asking for help would end with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own code is dropped for 2, which run() also
        // returns for bad arguments.
        app.exit(e);
        return 2;
    }
    return run(options);
}
