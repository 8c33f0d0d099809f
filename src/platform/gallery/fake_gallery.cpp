/*
 * Answers gallery calls from scripted fields and records them, handing each result to
 * post_to_main_thread as the desktop gallery does.
 */
#include "platform/gallery/fake_gallery.h"

#include "platform/engine/main_thread.h"

namespace platform::gallery {

Permission FakeGallery::save_image(const render::Image& image, const std::string& album,
                                   const std::string& file_name, SaveDone done) {
    SaveOutcome outcome;
    if (permission != Permission::Granted) {
        outcome.error = "denied";
    } else {
        // Recorded even when failure is set, since the permission was granted.
        saved.push_back({image, album, file_name});
        outcome.error = failure;
        if (failure.empty()) {
            outcome.file = std::filesystem::path(album) / file_name;
        }
    }
    post_to_main_thread([done = std::move(done), outcome] { done(outcome); });
    return permission;
}

void FakeGallery::pick_image(const std::string& title, const std::string& mime, PickDone done) {
    picks.emplace_back(title, mime);
    // picked is copied now, so changing it later does not alter this answer.
    post_to_main_thread([done = std::move(done), answer = picked] { done(answer); });
}

} // namespace platform::gallery
