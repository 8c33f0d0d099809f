/*
 * Runs started tweens against the frame's clocks. start repairs bad numbers and queues the tween;
 * update then picks each tween's clock and calls advance, which turns elapsed seconds into a play
 * number and a fraction of that play, and hands the eased result to the caller's apply. Cancelling
 * only sets a done flag, and the end of update is the one place where entries leave the deque, so
 * references and iteration stay valid while callbacks run.
 */
#include "platform/tween/tween.h"

#include "platform/engine/log.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform::tween {
namespace {

constexpr std::string_view kModule = "tween";

// Negative or NaN seconds would freeze or confuse the clock; they become 0.
void clamp_seconds(float& seconds, std::string_view field, const std::string& who) {
    // The negated test also catches NaN, for which every ordered comparison is false.
    if (!(seconds >= 0)) {
        log_error(kModule, who + ": " + std::string(field) + " " + std::to_string(seconds) +
                               " is not a length of time; using 0");
        seconds = 0;
    }
}

} // namespace

TweenHandle TweenService::start(TweenSettings settings) {
    const std::string who = "tween \"" + settings.id + "\"";
    clamp_seconds(settings.duration, "duration", who);
    clamp_seconds(settings.delay, "delay", who);
    if (settings.loops == 0 || settings.loops < -1) {
        log_error(kModule, who + ": loops " + std::to_string(settings.loops) +
                               " is neither a count nor -1; playing once");
        settings.loops = 1;
    }
    // Counting up before use makes the first handle 1, so a default handle (0) matches no tween.
    const TweenHandle handle{++last_handle_};
    tweens_.push_back(Running{std::move(settings), handle});
    return handle;
}

void TweenService::update(float scaled_dt, float unscaled_dt) {
    // A nested update would erase entries while the outer loop still refers to one of them.
    assert(!updating_ && "TweenService::update was called from a tween callback; call it once "
                         "per frame from the engine loop only");
    updating_ = true;
    // Tweens started by callbacks during this update land past `count` and wait for the next one.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& tween = tweens_[i];
        if (!tween.done) {
            advance(tween, tween.settings.time_mode == TimeMode::Scaled ? scaled_dt : unscaled_dt);
        }
    }
    updating_ = false;
    std::erase_if(tweens_, [](const Running& tween) { return tween.done; });
}

void TweenService::advance(Running& tween, float dt) {
    const TweenSettings& settings = tween.settings;
    if (settings.alive && !settings.alive()) {
        tween.done = true;
        return;
    }
    tween.elapsed += dt;
    // The frame that crosses the delay keeps its surplus: delay 1 and elapsed 1.25 begin the play
    // at 0.25 seconds.
    const double active = tween.elapsed - settings.delay;
    if (active < 0) {
        return;
    }
    auto apply = [&](float progress) {
        if (settings.apply) {
            settings.apply(progress);
        }
    };

    long long play = 0;
    double fraction = 1;
    // With duration 2 and 5 active seconds, play is 2 and fraction 0.5. A zero duration cannot be
    // divided by: a counted tween goes straight to its end, an endless one applies the eased value
    // of 1 at each update.
    if (settings.duration > 0) {
        play = static_cast<long long>(std::floor(active / settings.duration));
        fraction = active / settings.duration - static_cast<double>(play);
    } else if (settings.loops > 0) {
        play = settings.loops;
    }
    const bool ping_pong = settings.loop_type == LoopType::PingPong;

    // The end value is exact and skips the easing, since the fraction already belongs to a play
    // past the last one.
    if (settings.loops > 0 && play >= settings.loops) {
        apply(ping_pong && settings.loops % 2 == 0 ? 0.0f : 1.0f);
        if (tween.done) {
            return; // cancelled by its own apply
        }
        // Marked before the callback, so is_active already answers false inside on_complete.
        tween.done = true;
        if (settings.on_complete) {
            settings.on_complete();
        }
        return;
    }
    // Odd plays run backwards: fraction 0.25 of play 1 is eased from 0.75.
    const bool returning = ping_pong && play % 2 == 1;
    const auto t = static_cast<float>(returning ? 1 - fraction : fraction);
    apply(ease(settings.ease, t));
}

void TweenService::cancel(TweenHandle handle) {
    if (auto it = std::ranges::find(tweens_, handle, &Running::handle); it != tweens_.end()) {
        it->done = true;
    }
}

void TweenService::cancel(std::string_view id) {
    if (id.empty()) {
        return; // unnamed tweens are only cancelled by handle
    }
    for (Running& tween : tweens_) {
        if (tween.settings.id == id) {
            tween.done = true;
        }
    }
}

bool TweenService::is_active(TweenHandle handle) const {
    auto it = std::ranges::find(tweens_, handle, &Running::handle);
    return it != tweens_.end() && !it->done;
}

void TweenService::kill_all() {
    // Only marked here: a callback may be running on one of them; update removes them.
    for (Running& tween : tweens_) {
        tween.done = true;
    }
}

} // namespace platform::tween
