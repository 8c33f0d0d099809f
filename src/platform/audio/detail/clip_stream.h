// The decoder behind a streamed clip: a long tune is decoded a block at a time as a voice plays
// it, so that it never sits whole in memory. One per voice playing the clip; made and used under
// the audio system's device lock like the rest of the mixer.
#pragma once

#include <cstddef>

namespace platform::detail {

class ClipStream {
public:
    virtual ~ClipStream() = default;
    // Decodes the next `frames` frames (interleaved by the clip's channels) into `out`; returns
    // how many it decoded, fewer only at the end of the sound.
    virtual std::size_t read(float* out, std::size_t frames) = 0;
    // Moves to `frame`, where the next read starts.
    virtual void seek(std::size_t frame) = 0;
};

} // namespace platform::detail
