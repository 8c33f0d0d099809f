// A haptics service for tests: it remembers every pattern played, in order.
#pragma once

#include "platform/haptics/haptics.h"

#include <vector>

namespace platform::haptics {

class FakeHaptics : public HapticsService {
public:
    void play(Pattern pattern) override { played.push_back(pattern); }
    std::vector<Pattern> played;
};

} // namespace platform::haptics
