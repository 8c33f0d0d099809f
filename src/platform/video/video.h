// Video: a player that shows a video file on a UI image, decoded off the main thread.
//
//     auto* player = object.add_component<VideoPlayer>();   // beside the Image it draws on
//     player->source = VideoSource::Url;
//     player->url = "/home/me/.local/share/tiny-pizzeria/PromoVideo-farm.mp4";
//     player->audioSource = object.get_component<AudioSource>();   // sound; none: silent
//     player->Play();
//
// A clip is a file of the game's resources named without its extension: "CpVideo/defaultVideo"
// is assets/resources/CpVideo/defaultVideo.mp4. An address is a local file path.
//
// Decoding runs on a thread of the player's own: it reads the file with the FFmpeg libraries,
// scales each picture to fit 1280 x 720 and keeps at most a few pictures queued, so memory stays
// bounded whatever the file. The main thread only takes the picture that is due and copies it
// into the image's texture. Pictures follow the video's own rate on real (unscaled) time, and
// a looping video starts over at its end. The sound track is decoded once, at the start, and
// played by the mixer through the audio source: its volume, mute flag and bus apply, and a
// disabled or missing source silences the video.
//
// Until the first picture is decoded the image shows its own sprite: the video's still
// picture. A file that cannot be played (missing, not a video, cut short, with pictures too
// large) logs one error naming it, stops its thread and leaves the still picture in place.
#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class Texture;
namespace video::detail {
class Decoder;
} // namespace video::detail

// Where a player's video comes from.
enum class VideoSource {
    // `clip`: a file of the game's resources.
    VideoClip,
    // `url`: a local file path.
    Url,
};

template <> struct EnumNames<VideoSource> {
    static constexpr std::pair<VideoSource, const char*> names[] = {
        {VideoSource::VideoClip, "VideoClip"}, {VideoSource::Url, "Url"}};
};

// Plays a video on a UI image (registered "VideoPlayer").
class VideoPlayer : public Behaviour {
public:
    VideoPlayer();
    // Copies the configured fields; a copy plays nothing until it is started.
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    VideoSource source = VideoSource::VideoClip;
    // Resource path of the clip, without ".mp4" ("CpVideo/defaultVideo").
    std::string clip;
    // Path of a local video file.
    std::string url;
    // Starts playing as soon as the player is enabled.
    bool playOnAwake = true;
    // Starts over at the end instead of stopping on the last picture.
    bool isLooping = true;
    // The image the video is drawn on; empty: the Image on the player's object.
    Handle<Image> targetImage;
    // Whose volume and mute the video's sound follows; empty: the video is silent.
    Handle<AudioSource> audioSource;

    // Plays the video of `source` from its start (again, if it was playing). Enabling plays it
    // when playOnAwake is set and a clip or address is given.
    void Play();
    // Ends playback and shows the still picture again.
    void Stop();
    // Whether pictures are being shown or are about to be (false after a failure).
    bool isPlaying() const { return decoder_ != nullptr; }
    // Whether the last video could not be played (its still picture shows).
    bool failed() const { return failed_; }
    // Pictures shown since Play().
    int frames_shown() const { return frames_shown_; }
    // Seconds of the video shown so far, counting on over loops.
    double clock() const { return clock_; }
    // The texture of the picture on screen; null before the first picture or without a renderer.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Whether the decoding thread is still running (for tests of what stops it).
    bool decoding() const;
    // The file the player plays for its current settings.
    std::filesystem::path file() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(TypeBuilder<VideoPlayer>& t);

private:
    Image* image() const;
    void give_up(const std::string& why);
    void show(render::Image picture);
    void start_sound();
    void update_sound();
    void stop_sound();

    std::unique_ptr<video::detail::Decoder> decoder_;
    std::shared_ptr<Texture> texture_;
    // The image's own sprite while the video plays over it.
    std::string still_;
    bool showing_video_ = false;
    bool started_ = false;
    bool failed_ = false;
    double clock_ = 0;
    int frames_shown_ = 0;
    VoiceId voice_ = 0;
};

} // namespace platform
