// The promotion client's cost to the frame: a day's fetch of a slot list with a dozen media files
// from the reference server (the worst frame while it runs), the client's idle cost per frame,
// and the menu's start-up to its first frame with a reachable server, an unreachable one and
// none set. Headless world without drawing, so the numbers are the client's own.
// Run: build/bench_promo (finds build/promo-server beside itself); BENCH_PROMO_TRACE=1 lists
// the fetch frames over 1 ms.
#include "cross_promotion/CPData.h"
#include "platform/appsetid/appsetid.h"
#include "platform/backend/backend.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/files/data_folder.h"
#include "platform/prefs/prefs.h"
#include "platform/web/web.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The child gets this process's environment through this pointer, because posix_spawnp takes the
// environment as an explicit argument.
extern char** environ;

using namespace platform;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The reference server over a folder with six end-screen slots: twelve pictures of 200 kB.
class PromoServer {
public:
    // Everything the server hands out is on disk before it starts. The constructor then blocks
    // until the server has announced its address or the wait runs out, and in the latter case
    // `base` stays empty, which main takes as failure.
    PromoServer(const fs::path& binary, const fs::path& root) {
        fs::create_directories(root / "files");
        std::string slots = "{\"slots\": [";
        for (int i = 0; i < 6; ++i) {
            for (const char* part : {"icon", "logo"}) {
                // The bytes are filler, not real pictures: slot 0 gets 204,800 times 'a' for both
                // icon and logo, slot 1 the same of 'b'. The temporary stream closes at the end of
                // the statement, so each file is complete before the next begins.
                std::ofstream(root / "files" / (std::to_string(i) + part + ".png"))
                    << std::string(200 * 1024, static_cast<char>('a' + i));
            }
            // The port is not known yet, so the addresses carry the literal text {base}. The comma
            // goes before every entry but the first, which keeps the array valid JSON.
            slots += std::string(i ? "," : "") + "{\"slotID\": \"s" + std::to_string(i) +
                     "\", \"type\": \"end_game_button\", \"iconUrl\": \"{base}/files/" +
                     std::to_string(i) + "icon.png\", \"logoUrl\": \"{base}/files/" +
                     std::to_string(i) + "logo.png\"}";
        }
        std::ofstream(root / "slots.json") << slots << "]}";
        std::ofstream(root / "download_all.json") << "{}";
        const std::string out = (root / "server.txt").string();
        // `exec` makes the server take over the shell's process, so `pid_` is the server itself
        // and the destructor's signal reaches it. Port 0 lets the system pick a free port, which
        // is why the address has to be read back from the output file.
        const std::string cmd = "exec '" + binary.string() + "' --port 0 --root '" + root.string() +
                                "' >'" + out + "' 2>&1";
        const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
        posix_spawnp(&pid_, "sh", nullptr, nullptr, const_cast<char**>(argv), environ);
        // At most 200 tries 10 ms apart, so about two seconds. The file is opened anew each time
        // and only its first line is looked at.
        for (int i = 0; i < 200 && base.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(out);
            std::string line;
            if (std::getline(in, line) && line.starts_with("promo-server listening on ")) {
                base = line.substr(std::string("promo-server listening on ").size());
            }
        }
    }
    // Waiting after the signal reaps the child, so no zombie is left.
    ~PromoServer() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string base;

private:
    pid_t pid_ = 0;
};

struct Run {
    std::unique_ptr<World> world;
    double startup_ms = 0;
};

// A fresh data folder and the menu scene opened and stepped once with `host` as the server.
Run start_menu(const fs::path& assets, const fs::path& data, const std::string& host) {
    // Emptying the folder makes each call a first start, with no files cached by the call before.
    fs::remove_all(data);
    fs::create_directories(data);
    Nuvo::CPData::Reset();
    web::set_web(nullptr);
    settings().set("cp.host", host);
    files::set_data_folder(data);
    prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(data / "prefs.json"));
    backend::set_backend(std::make_unique<backend::LocalBackend>(data));
    appsetid::set_service(std::make_unique<appsetid::DesktopAppSetId>(data));
    // The clock starts only after the folder and the process-wide services are in place, so the
    // figure covers building the world, opening the scene, one poll and one step.
    const auto start = Clock::now();
    Run run{std::make_unique<World>(WorldConfig{assets, {"MainMenu"}})};
    run.world->time().set_fixed_frame_delta(1.0 / 60);
    run.world->open_scene(0);
    web::web().poll();
    run.world->step();
    run.startup_ms = ms_since(start);
    return run;
}

// Fetch, idle and baseline samples all come from here, so they include the same work: one web
// poll, then one world step.
double frame(World& world) {
    const auto start = Clock::now();
    web::web().poll();
    world.step();
    return ms_since(start);
}

} // namespace

int main(int, char** argv) {
    const fs::path assets = fs::path(PIZZERIA_SOURCE_DIR) / "assets";
    // The process id keeps two runs at the same time out of each other's folders.
    const fs::path scratch =
        fs::temp_directory_path() / ("bench-promo-" + std::to_string(getpid()));
    // The path comes from the running executable, so the working directory does not matter.
    PromoServer server(fs::canonical("/proc/self/exe").parent_path() / "promo-server",
                       scratch / "server");
    (void)argv;
    if (server.base.empty()) {
        std::fprintf(stderr, "bench_promo: the promotion server did not start\n");
        return 1;
    }

    std::printf("| start-up of the menu to its first frame, without drawing | ms |\n|---|---|\n");
    for (const auto& [name, host] : std::vector<std::pair<std::string, std::string>>{
             {"no server set", ""},
             {"unreachable server", "http://127.0.0.1:1"},
             {"reachable server", server.base}}) {
        std::vector<double> samples;
        for (int i = 0; i < 5; ++i) {
            // The returned world is destroyed at the end of this statement, outside the measured
            // time and before the next start replaces the services.
            samples.push_back(start_menu(assets, scratch / "data", host).startup_ms);
        }
        std::sort(samples.begin(), samples.end());
        std::printf("| %s (median of 5) | %.2f |\n", name.c_str(), samples[2]);
    }

    // A day's fetch: frames until the list and all twelve pictures are cached.
    Run run = start_menu(assets, scratch / "data", server.base);
    std::vector<double> fetch;
    // Counts finished files only: three complete ones beside two ending in .cptemp give 3. While
    // the folder cannot be opened, the count is 0 rather than an exception.
    const auto cached = [&] {
        std::error_code ec;
        auto it = fs::directory_iterator(scratch / "data" / "cp", ec);
        return ec ? 0 : std::count_if(fs::begin(it), fs::end(it), [](const auto& e) {
            return !e.path().string().ends_with(".cptemp");
        });
    };
    // A stalled fetch ends after 30 seconds, and the table then shows fewer than 12 files.
    const auto give_up = Clock::now() + std::chrono::seconds(30);
    while (cached() < 12 && Clock::now() < give_up) {
        const auto before = web::web().running();
        // `frame` times itself, so the directory scan in the loop condition does not count towards
        // the sample.
        fetch.push_back(frame(*run.world));
        if (std::getenv("BENCH_PROMO_TRACE") && fetch.back() > 1) {
            std::printf("frame %zu: %.3f ms, transfers %zu -> %zu\n", fetch.size(), fetch.back(),
                        before, web::web().running());
        }
    }
    // Idle: the same world once everything has arrived.
    std::vector<double> idle;
    for (int i = 0; i < 2000; ++i) {
        idle.push_back(frame(*run.world));
    }
    // The idle loop has to be finished by now: this call resets the shared client and changes the
    // host and data folder for the whole process, while `run.world` is still alive.
    Run bare = start_menu(assets, scratch / "bare", "");
    fs::remove_all(scratch / "bare");
    std::vector<double> baseline;
    for (int i = 0; i < 20000; ++i) {
        baseline.push_back(frame(*bare.world));
    }
    // An empty vector would divide by zero, hence the check on `fetch` where it is printed; the
    // other vectors are filled by fixed loops.
    const auto mean = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    };
    std::vector<double> polls;
    for (int i = 0; i < 100000; ++i) {
        const auto start = Clock::now();
        web::web().poll();
        polls.push_back(ms_since(start));
    }
    std::printf("\n| promotion client per frame | ms |\n|---|---|\n");
    std::printf("| day's fetch: %zu frames, %ld files cached, worst frame | %.3f |\n", fetch.size(),
                static_cast<long>(cached()),
                fetch.empty() ? 0.0 : *std::max_element(fetch.begin(), fetch.end()));
    std::printf("| day's fetch: mean frame | %.3f |\n", fetch.empty() ? 0.0 : mean(fetch));
    std::printf("| idle menu frame, client waiting for tomorrow (mean) | %.4f |\n", mean(idle));
    std::printf("| idle menu frame, no server set (mean) | %.4f |\n", mean(baseline));
    std::printf("| idle menu frame, no server set, worst (machine noise) | %.3f |\n",
                *std::max_element(baseline.begin(), baseline.end()));
    std::printf("| web poll with nothing running (mean) | %.6f |\n", mean(polls));
    // Both worlds go before the services they ran with, and the scratch folder goes last.
    run.world.reset();
    bare.world.reset();
    Nuvo::CPData::Reset();
    web::set_web(nullptr);
    appsetid::set_service(nullptr);
    backend::set_backend(nullptr);
    prefs::set_preferences(nullptr);
    fs::remove_all(scratch);
    return 0;
}
