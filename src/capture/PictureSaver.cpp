#include "capture/PictureSaver.h"

#include "capture/MBPictureSavedMessage.h"
#include "game_flow/ThemeManager.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/gallery/gallery.h"

#include <vector>

using namespace platform;

namespace {
// Pictures being saved or saved: a second press on save writes nothing more.
std::vector<std::weak_ptr<const Texture>>& taken() {
    static std::vector<std::weak_ptr<const Texture>> pictures;
    return pictures;
}

bool is_taken(const std::shared_ptr<Texture>& texture) {
    std::erase_if(taken(), [](const auto& p) { return p.expired(); });
    for (const auto& p : taken()) {
        if (p.lock() == texture) {
            return true;
        }
    }
    return false;
}

void release(const std::weak_ptr<const Texture>& picture) {
    std::erase_if(taken(), [&](const auto& p) {
        return !p.owner_before(picture) && !picture.owner_before(p);
    });
}

void show_banner(World& world, bool saved) {
    if (auto* banners = world.find_component<MBPictureSavedMessage>()) {
        saved ? banners->ShowSuc() : banners->ShowFailed();
    }
}
} // namespace

std::string PictureSaver::FileName(const std::string& level, const std::tm& when) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &when);
    // Only letters, digits and a few marks from the level's name reach the file name.
    std::string prefix;
    for (char c : level) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        prefix += plain ? c : '-';
    }
    return (prefix.empty() ? "" : prefix + "_") + stamp + ".png";
}

std::string PictureSaver::FileNameNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FileName(ThemeManager::instance().currentLevelName, local);
}

std::string PictureSaver::AlbumName() {
    return settings().get<std::string>("productName", "Tiny Pizzeria");
}

bool PictureSaver::Save(Behaviour& asker, const std::shared_ptr<Texture>& texture,
                        const std::string& file_name, std::function<void(bool saved)> done) {
    if (!texture || is_taken(texture)) {
        return false;
    }
    taken().push_back(texture);
    // The outcome may arrive after the scene is gone: banners are looked for, and `done` is
    // told, only while the component that asked lives.
    auto finished = [picture = std::weak_ptr<const Texture>(texture),
                     host = Handle<Behaviour>(&asker),
                     done = std::move(done)](const gallery::SaveOutcome& outcome) {
        // A failed save may be tried again; a saved picture stays saved.
        if (outcome.saved()) {
            log_info("PictureSaver", "picture saved to " + outcome.file.string());
        } else {
            release(picture);
        }
        if (!host) {
            return;
        }
        show_banner(host->world(), outcome.saved());
        if (done) {
            done(outcome.saved());
        }
    };
    gallery::service().save_image(texture->pixels(), AlbumName(), file_name, std::move(finished));
    return true;
}
