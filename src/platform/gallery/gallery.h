// The device's photo gallery: save a picture into an album, let the player pick a picture,
// load a picture file.
//
//     auto permission = platform::gallery::service().save_image(
//         shot->pixels(), "Tiny Pizzeria", "Italy_2026-03-07_09-05-03.png",
//         [](const platform::gallery::SaveOutcome& outcome) { ... });
//
// A save answers its permission at once and writes the picture on a worker thread; its
// outcome comes back on the main thread (frame step 2). A picture never replaces an earlier
// one: a taken name gets " (2)", " (3)"... before its extension. On the desktop the gallery is
// the pictures folder (DesktopGallery); with no service installed every call is refused.
#pragma once

#include "platform/render/renderer.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gallery {

// Whether the gallery may be written.
enum class Permission { Denied, Granted, ShouldAsk };

// How a save ended.
struct SaveOutcome {
    // The file written; empty when the save failed.
    std::filesystem::path file;
    // Empty on success, else why nothing was saved.
    std::string error;
    bool saved() const { return error.empty(); }
};

using SaveDone = std::function<void(const SaveOutcome&)>;
// The picked file, or nothing when the player cancelled or no chooser exists.
using PickDone = std::function<void(std::optional<std::filesystem::path>)>;

class GalleryService {
public:
    virtual ~GalleryService() = default;
    // Saves `image` as a PNG named `file_name` into `album`. Denied: nothing is written and
    // `done` hears the reason; granted: `done` hears where the picture went, or why not.
    virtual Permission save_image(const render::Image& image, const std::string& album,
                                  const std::string& file_name, SaveDone done) = 0;
    // Lets the player choose a picture of `mime` ("image/*"); `done` runs on the main thread.
    virtual void pick_image(const std::string& title, const std::string& mime, PickDone done) = 0;
    // Reads a picture file; nothing (with a logged line) when it cannot.
    virtual std::optional<render::Image> load_image(const std::filesystem::path& file);
};

// The desktop gallery: `<pictures folder>/<album>/`, where the pictures folder is
// XDG_PICTURES_DIR from the environment, else from user-dirs.dirs in XDG_CONFIG_HOME (or
// ~/.config), else ~/Pictures. Permission is "granted" where the album folder exists or can be
// made and is writable, "denied" otherwise. The picker is zenity's file chooser when zenity is
// installed; without it every pick answers nothing.
class DesktopGallery : public GalleryService {
public:
    DesktopGallery();
    // Waits for saves still being written.
    ~DesktopGallery() override;
    DesktopGallery(const DesktopGallery&) = delete;
    DesktopGallery& operator=(const DesktopGallery&) = delete;

    Permission save_image(const render::Image& image, const std::string& album,
                          const std::string& file_name, SaveDone done) override;
    void pick_image(const std::string& title, const std::string& mime, PickDone done) override;

    // The pictures folder as the environment names it now.
    static std::filesystem::path pictures_folder();

private:
    struct Worker;
    // Starts `work` on a thread of its own, forgetting threads that have finished.
    void run_in_background(std::function<void()> work);
    std::vector<std::unique_ptr<Worker>> workers_;
};

// Writes `bytes` to a new file in `folder` named `file_name`, or with " (2)"... added when that
// name is taken, through a temporary file that is renamed into place, so a failure (a full disk)
// leaves no partial file. Returns the file written, or the failed step with its reason.
struct NewFileResult {
    std::filesystem::path file;
    std::string error;
};
NewFileResult write_new_file(const std::filesystem::path& folder, const std::string& file_name,
                             const std::vector<std::uint8_t>& bytes);

// The service the game uses; one that refuses everything until another is installed.
GalleryService& service();
// Installs the process-wide service; nullptr goes back to the refusing one.
void set_service(std::unique_ptr<GalleryService> service);

// "denied", "granted", "should-ask".
const char* permission_name(Permission permission);

} // namespace platform::gallery
