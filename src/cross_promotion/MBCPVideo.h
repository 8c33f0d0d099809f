// The menu pop-up's video of one promoted app: before the pop-up opens it takes the chosen video
// from CPData (the cached file of a server slot, or the built-in clip) and starts it; a tap on
// the button over it goes the promotions' one click path, through the parental gate.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"
#include "platform/video/video.h"

#include <string>

namespace Nuvo {

class MBCPVideo : public platform::Behaviour {
public:
    // The button over the video; empty: the first button on this object or below it.
    platform::Handle<platform::Button> _botton;
    // The player that shows the video; empty: the first one on this object or below it.
    platform::Handle<platform::VideoPlayer> Player;
    std::string _analyticsName;
    std::string _appStoreGameId;
    std::string _googlePlayBundleId;

    // Puts the current choice of CPData::VideoData on the player, plays it and counts it shown.
    void UpdateBeforeDisplay();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<MBCPVideo>& t);

private:
    void find_player();
};

} // namespace Nuvo
