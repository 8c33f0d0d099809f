// A gallery for tests: remembers what was saved and answers as scripted.
#pragma once

#include "platform/gallery/gallery.h"

namespace platform::gallery {

class FakeGallery : public GalleryService {
public:
    struct Saved {
        render::Image image;
        std::string album;
        std::string file_name;
    };
    // What the next saves answer; a refusal records nothing.
    Permission permission = Permission::Granted;
    // Why granted saves fail; empty: they succeed.
    std::string failure;
    // What picks answer.
    std::optional<std::filesystem::path> picked;
    // Saves granted so far, in order.
    std::vector<Saved> saved;
    // Picks asked for: title and MIME type.
    std::vector<std::pair<std::string, std::string>> picks;

    Permission save_image(const render::Image& image, const std::string& album,
                          const std::string& file_name, SaveDone done) override;
    void pick_image(const std::string& title, const std::string& mime, PickDone done) override;
};

} // namespace platform::gallery
