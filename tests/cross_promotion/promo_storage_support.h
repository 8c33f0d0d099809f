// The promotion storage against a real cloud storage on a loopback port, drawn by a real
// headless renderer (its sprites are textures), with its files in a temporary data folder.
#pragma once

#include "cross_promotion/PromosStorage.h"
#include "loopback_server.h"
#include "platform/files/data_folder.h"
#include "platform/render/render_test_support.h"
#include "platform/render/renderer.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/web/web.h"
#include "promo_pages_support.h"

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace testing_support {

// A PNG of one colour, as the storage serves icons and pictures.
inline std::string png_of(std::uint8_t r, std::uint8_t g, std::uint8_t b, int size = 8) {
    // Each pixel adds four bytes with full alpha, so the default size of 8 gives 8 * 8 * 4 = 256
    // bytes before encoding.
    platform::render::Image image{size, size, {}};
    for (int i = 0; i < size * size; ++i) {
        image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    }
    const std::vector<std::uint8_t> bytes = platform::render::encode_png(image);
    return {bytes.begin(), bytes.end()};
}

// Binary mode keeps the bytes unchanged where text mode would translate line ends. A file that
// cannot be opened gives an empty string.
inline std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds on the world, gate and backend that the base constructor has already set up. Members here
// are destroyed before those of the base, so `drawing` goes before the world it refers to.
class PromoStorageTest : public PromoPagesTest {
protected:
    // GoogleTest calls this once before the suite's first test, so renderer_ is set by the time a
    // test's constructor dereferences it.
    static void SetUpTestSuite() {
        platform::render::testing::open_shared_renderer(64, 64, PIZZERIA_SOURCE_DIR "/assets",
                                                        display_, renderer_);
    }
    static void TearDownTestSuite() {
        platform::render::testing::close_shared_renderer(display_, renderer_);
    }

    PromoStorageTest() : drawing(*world, *renderer_) {
        platform::files::set_data_folder(data.path());
        // The captured group is the key into `cloud`: /bucket/GamesIcons/tinyfarm.png looks up
        // GamesIcons/tinyfarm.png. A request is noted before the lookup, so one answered with 404
        // is counted too.
        server.http.Get("/bucket/(.*)",
                        [this](const httplib::Request& req, httplib::Response& res) {
                            // Handlers run on the server's threads. The lock covers `requests` and
                            // `cloud`, so a test that changes `cloud` while the server runs has to
                            // hold it as well.
                            std::lock_guard lock(mutex);
                            requests.push_back(req.matches[1]);
                            const auto found = cloud.find(req.matches[1]);
                            if (found == cloud.end()) {
                                res.status = 404;
                                return;
                            }
                            res.set_content(found->second, "application/octet-stream");
                        });
        // Filled before the server starts, so no lock is needed yet. Each picture has its own
        // colour, which makes a mix-up visible.
        cloud["GamesIcons/tinybakery.png"] = png_of(255, 0, 0);
        cloud["GamesIcons/tinyfarm.png"] = png_of(0, 255, 0);
        cloud["GamesIcons/tinyzoo.png"] = png_of(0, 0, 255);
        cloud["GamesPromos/tinybakery.png"] = png_of(255, 255, 0);
        cloud["GamesPromos/tinyfarm.png"] = png_of(0, 255, 255);
        cloud["GamesPromos/tinyzoo.png"] = png_of(255, 0, 255);
        // The only video in the cloud; asking for another game's gives a 404.
        cloud["GamesVideos/tinyfarm.mp4"] = file_bytes(
            PIZZERIA_SOURCE_DIR "/tools/promo-server/example/files/GamesVideos/tinyfarm.mp4");
        platform::settings().set("promo.storageUrl", server.start() + "/bucket");
    }
    ~PromoStorageTest() override {
        platform::settings().remove("promo.storageUrl");
        // Undoes days_later(), as settings outlive the test and a moved clock would carry over
        // into the next one.
        platform::settings().remove("clock.offsetHours");
        platform::web::set_web(nullptr);
        platform::files::set_data_folder(".");
    }

    // A storage as a new run makes it (the one before, if any, is gone).
    PromosStorage& new_storage() {
        if (PromosStorage* old = PromosStorage::instance.get()) {
            world->destroy(old->object());
            // Lets the destruction take effect before the next storage is made.
            world.frames(1);
        }
        auto& storage = *world->create_object("PromosStorage").add_component<PromosStorage>();
        return storage;
    }
    // A run that fetches the icons of `games`; whether they all arrived.
    bool icons_fetched() {
        PromosStorage& storage = new_storage();
        storage.storeIcons(games, false);
        // False when run_until() gives up before every game has its sprite.
        return run_until([&] { return storage.iconsSprites.size() == games.size(); });
    }
    // Runs frames (polling the transfers) until `done` or a few seconds have passed.
    bool run_until(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) {
                return true;
            }
            platform::web::web().poll();
            world.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last look, for a condition met by the final frame.
        return done();
    }
    std::size_t request_count() {
        std::lock_guard lock(mutex);
        return requests.size();
    }
    // Moves the game's clock `days` on.
    static void days_later(double days) {
        // Adds to the offset already set, so calls build up: days_later(1) and then
        // days_later(0.5) leave 36 hours.
        const double hours = platform::settings().get<double>("clock.offsetHours", 0.0);
        platform::settings().set("clock.offsetHours", hours + days * 24);
    }

    inline static platform::render::Display* display_ = nullptr;
    inline static platform::render::Renderer* renderer_ = nullptr;
    platform::SceneRenderer drawing;
    TempDir data;
    LoopbackServer server;
    std::mutex mutex;
    std::map<std::string, std::string> cloud;
    std::vector<std::string> requests;
    // The last part of an id is the file name used in `cloud`: com.example.tinyfarm goes with
    // GamesIcons/tinyfarm.png.
    std::vector<PromosStorage::Game> games{{"com.example.tinybakery", "Tiny Bakery", "100000001"},
                                           {"com.example.tinyfarm", "Tiny Farm", "100000002"},
                                           {"com.example.tinyzoo", "Tiny Zoo", "100000003"}};
};

} // namespace testing_support
