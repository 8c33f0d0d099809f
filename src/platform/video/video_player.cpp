/*
 * Drives playback from the main thread as a small state machine around `decoder_`, which is set
 * exactly while a video plays. Play() clears the old state through Stop() and creates the decoder;
 * Update() then waits for the first picture, starts clock and sound together, and shows whatever
 * is due. A failure goes through give_up(), which also ends in Stop(), while a normal end drops
 * only the decoder and the sound.
 */
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/scene/screen_capture.h"
#include "platform/video/detail/decoder.h"
#include "platform/video/video.h"

#include <cmath>

namespace platform {
namespace {
constexpr std::string_view kModule = "VideoPlayer";
} // namespace

// The decoder, texture and voice are left at their defaults: a copied voice id would let one
// player stop the other's sound.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Behaviour(other), source(other.source), clip(other.clip), url(other.url),
      playOnAwake(other.playOnAwake), isLooping(other.isLooping), targetImage(other.targetImage),
      audioSource(other.audioSource) {}

// Defined here, where Decoder is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

// An empty path means nothing is set to play. The extension is appended, not replaced, so a clip
// "a.b" becomes "a.b.mp4".
std::filesystem::path VideoPlayer::file() const {
    if (source == VideoSource::Url) {
        return url;
    }
    if (clip.empty()) {
        return {};
    }
    return world().config().assets / "resources" / (clip + ".mp4");
}

bool VideoPlayer::decoding() const {
    return decoder_ && decoder_->thread_running();
}

Image* VideoPlayer::image() const {
    if (Image* target = targetImage.get()) {
        return target;
    }
    return object().get_component<Image>();
}

void VideoPlayer::Play() {
    Stop();
    failed_ = false;
    clock_ = 0;
    started_ = false;
    frames_shown_ = 0;
    const std::filesystem::path path = file();
    if (path.empty()) {
        give_up("has no video to play (" +
                std::string(source == VideoSource::Url ? "no address" : "no clip") + ")");
        return;
    }
    // With an error code the check returns false instead of throwing when the path cannot be
    // examined.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        give_up(path.string() + " is not a video file that exists");
        return;
    }
    decoder_ = std::make_unique<video::detail::Decoder>(path, isLooping, true);
}

// May be called when nothing plays. The sprite is put back only if the video had replaced it, as
// `still_` holds nothing current otherwise, and before the texture it names is let go.
void VideoPlayer::Stop() {
    decoder_.reset();
    stop_sound();
    if (showing_video_) {
        if (Image* target = image()) {
            target->sprite = still_;
        }
        showing_video_ = false;
    }
    texture_.reset();
}

void VideoPlayer::give_up(const std::string& why) {
    // Built before Stop(), which destroys the decoder that decides whether the file is named.
    // `failed_` is likewise set after it.
    const std::string what = decoder_ ? file().string() + " " + why : why;
    Stop();
    failed_ = true;
    log_error(kModule, object().name + ": " + what + "; showing the still picture");
}

void VideoPlayer::OnEnable() {
    // A player not yet given a video waits for Play() (its fields are often set after it).
    if (playOnAwake && !file().empty()) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (!decoder_) {
        return;
    }
    if (decoder_->state() == video::detail::DecoderState::Failed) {
        give_up(decoder_->error());
        return;
    }
    if (!started_) {
        // The clock starts with the first picture, so a slow start skips nothing.
        const std::optional<double> first = decoder_->next_time();
        if (!first) {
            return;
        }
        started_ = true;
        clock_ = *first;
        start_sound();
    } else {
        clock_ += world().time().unscaled_delta();
    }
    if (std::optional<video::detail::VideoFrame> due = decoder_->take_due(clock_)) {
        show(std::move(due->image));
    }
    update_sound();
    // A finished decoder may still have pictures queued, so playback ends only once the queue is
    // empty too. `showing_video_` stays set, which lets a later Stop() restore the still.
    if (decoder_->state() == video::detail::DecoderState::Finished && !decoder_->next_time()) {
        // Played to its end: the last picture stays.
        decoder_.reset();
        stop_sound();
    }
}

void VideoPlayer::show(render::Image picture) {
    // Counts pictures that came due, even when there is no image or renderer to draw them.
    ++frames_shown_;
    Image* target = image();
    if (target == nullptr || !draws_pictures(world())) {
        return;
    }
    // The picture is moved only after replace() has declined it, so it is still whole for the new
    // texture.
    if (!texture_ || !texture_->replace(picture)) {
        texture_ = create_texture(world(), std::move(picture), render::TextureSampling::Bilinear);
    }
    if (!texture_) {
        return;
    }
    // Saved for the first picture only; later the sprite is already the video's texture.
    if (!showing_video_) {
        still_ = target->sprite;
        showing_video_ = true;
    }
    target->sprite = texture_->path();
}

// Runs once per Play(), so an audio source assigned later stays unheard until the next Play().
void VideoPlayer::start_sound() {
    std::shared_ptr<const AudioClip> sound = decoder_->take_sound();
    AudioSource* output = audioSource.get();
    if (!sound || output == nullptr) {
        return;
    }
    // Wraps the start into the track: a clock of 12.5 s in a 10 s sound starts at 2.5 s. The
    // length check keeps fmod from dividing by zero.
    const double offset = sound->length() > 0 ? std::fmod(clock_, sound->length()) : 0;
    // Starts at volume 0 and gets its real volume right after, so a muted source lets nothing
    // through.
    voice_ = world().system<AudioSystem>().play(
        std::move(sound), {.volume = 0, .loop = isLooping, .bus = output->bus}, offset);
    update_sound();
}

void VideoPlayer::update_sound() {
    if (voice_ == 0) {
        return;
    }
    const AudioSource* output = audioSource.get();
    // Silencing sets the volume to 0 but leaves the voice running, so unmuting resumes at the
    // current place in the track.
    const bool audible = output != nullptr && output->is_active_and_enabled() && !output->mute;
    world().system<AudioSystem>().set_volume(voice_, audible ? output->volume : 0);
}

void VideoPlayer::stop_sound() {
    if (voice_ != 0) {
        world().system<AudioSystem>().stop(voice_);
        // Zero marks that no voice is held, so a second call does nothing.
        voice_ = 0;
    }
}

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
    // Only the settings and the two controls are registered; playback state stays private to the
    // player.
    t.field("source", &VideoPlayer::source)
        .field("clip", &VideoPlayer::clip)
        .field("url", &VideoPlayer::url)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("targetImage", &VideoPlayer::targetImage)
        .field("audioSource", &VideoPlayer::audioSource)
        .method("Play", &VideoPlayer::Play)
        .method("Stop", &VideoPlayer::Stop);
}

REGISTER_COMPONENT(VideoPlayer);

} // namespace platform
