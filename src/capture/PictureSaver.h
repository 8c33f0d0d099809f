// Saving a picture of the game into the gallery's album named after the game: one file per
// picture however often save is pressed, the saved or failed banner once the outcome is known.
#pragma once

#include "platform/render/scene/screen_capture.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Behaviour;
}

class PictureSaver {
public:
    // The gallery's file name for a picture of `level` taken at local time `when`:
    // "Italy_2026-03-07_09-05-03.png"; without a level just the time.
    static std::string FileName(const std::string& level, const std::tm& when);
    // The file name of a picture of the level played last, taken now.
    static std::string FileNameNow();
    // The album: the game's product name from the settings.
    static std::string AlbumName();
    // Starts saving `texture` as `file_name`; false (and nothing written) when there is no
    // picture, or this picture is being saved or was saved already. `done` hears whether the
    // file was written, on the main thread, if `asker` still lives.
    static bool Save(platform::Behaviour& asker, const std::shared_ptr<platform::Texture>& texture,
                     const std::string& file_name, std::function<void(bool saved)> done = {});
};
