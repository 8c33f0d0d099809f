// The menu's cross-promotion pop-up: a video of one promoted app above a row of promotion
// buttons, with a large close button and a mute button for the video's sound. One for the whole
// game, made at start-up and kept across scene loads. Opening it prepares every button, fades
// the background music out and remembers whether it was playing; closing plays it again.
#pragma once

#include "cross_promotion/MBCPButton.h"
#include "cross_promotion/MBCPVideo.h"
#include "platform/animator/animator.h"
#include "platform/audio/audio.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

namespace Nuvo {

class MenuCP : public platform::Behaviour {
public:
    inline static platform::Handle<MenuCP> Instance;

    // Shows and hides the pop-up through its bool "isShown".
    platform::Handle<platform::Animator> AnimationController;
    // The video's sound.
    platform::Handle<platform::AudioSource> VideoAudio;
    // The mute button's picture and its two sprites.
    platform::Handle<platform::Image> MuteButtonImage;
    std::string VolumeOffSprite;
    std::string VolumeOnSprite;
    bool IsShown = false;
    bool IsVideoMuted = false;
    // Every promotion button under the pop-up, inactive ones included.
    std::vector<platform::Handle<MBCPButton>> _cpButtons;
    // The video under the pop-up, inactive ones included.
    platform::Handle<MBCPVideo> _cpVideo;
    // Background music was playing when the pop-up opened.
    bool _playBGMusicOnHide = false;

    // Opens the pop-up; never while open, and never with fewer promotions than buttons.
    void ShowUI();
    // The close button: closes the pop-up, stops the video and plays the music again if it was
    // playing.
    void HideUI();
    // The mute button: switches the video's sound off or on.
    void SwitchMuteVideo();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<MenuCP>& t);
};

} // namespace Nuvo
