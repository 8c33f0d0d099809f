/*
 * Collects the promotion buttons and the video once in Awake, then opens and closes them as one
 * unit. ShowUI refreshes the contents, stops the music and only then sets the animator's bool.
 * HideUI reverses this, and IsShown keeps a repeated call of either from doing its work twice.
 */
#include "cross_promotion/MenuCP.h"

#include "common/CDebug.h"
#include "common/KeepFirstInstance.h"
#include "common/media/MBBGMusic.h"
#include "cross_promotion/CPData.h"
#include "platform/engine/log.h"

using namespace platform;

namespace Nuvo {
namespace {

constexpr float kMusicFadeOutSeconds = 0.5f;
constexpr float kMusicFadeInSeconds = 2;

} // namespace

void MenuCP::Awake() {
    // A copy that is not kept returns before it collects anything.
    if (!Common::KeepFirstInstance(Instance, *this)) {
        return;
    }
    _cpButtons.clear();
    for (MBCPButton* button : object().get_components_in_children<MBCPButton>(true)) {
        _cpButtons.emplace_back(button);
    }
    _cpVideo = object().get_component_in_children<MBCPVideo>(true);
}

void MenuCP::ShowUI() {
    // The row must be filled completely: 3 promotions for 4 buttons gives 3 < 4, and the pop-up
    // stays closed.
    if (CPData::PopupGameButtons.size() < _cpButtons.size()) {
        Common::CDebug::LogError("_cpButtons.Length > CPData.PopupGameButtons.Length");
        log_error("MenuCP", "Define at least " + std::to_string(_cpButtons.size()) +
                                " default in MBNuvoStartup for popup");
        return;
    }
    Animator* animator = AnimationController.get();
    // A second pass while open would count the displays again and find the music stopped, so it
    // would not come back on closing.
    if (IsShown || !animator) {
        return;
    }
    for (const auto& handle : _cpButtons) {
        if (MBCPButton* button = handle.get()) {
            button->UpdateBeforeDisplay();
        }
    }
    if (MBCPVideo* video = _cpVideo.get()) {
        video->UpdateBeforeDisplay();
    }
    Common::BGMusicManager& music = Common::BGMusicManager::Instance();
    // Read before StopCurrent, or the music would look stopped already.
    _playBGMusicOnHide = music.IfCurrentPlaying();
    if (_playBGMusicOnHide) {
        music.StopCurrent(kMusicFadeOutSeconds);
    }
    IsShown = true;
    animator->SetBool("isShown", true);
    log_info("MenuCP", "menu pop-up opened");
}

void MenuCP::HideUI() {
    Animator* animator = AnimationController.get();
    if (!IsShown || !animator) {
        return;
    }
    IsShown = false;
    animator->SetBool("isShown", false);
    // Nothing decodes behind a closed pop-up.
    if (MBCPVideo* video = _cpVideo.get(); video && video->Player) {
        video->Player->Stop();
    }
    log_info("MenuCP", "menu pop-up closed");
    if (_playBGMusicOnHide) {
        Common::BGMusicManager::Instance().PlayCurrent(kMusicFadeInSeconds);
    }
}

void MenuCP::SwitchMuteVideo() {
    AudioSource* audio = VideoAudio.get();
    Image* image = MuteButtonImage.get();
    // Nothing changes unless all the parts are there, so flag, picture and sound stay in step.
    if (!audio || !image || VolumeOffSprite.empty() || VolumeOnSprite.empty()) {
        return;
    }
    IsVideoMuted = !IsVideoMuted;
    // The picture tells the present state: the first tap makes the flag true and shows
    // VolumeOffSprite. Opening and closing the pop-up leave the choice as it is.
    image->sprite = IsVideoMuted ? VolumeOffSprite : VolumeOnSprite;
    audio->mute = IsVideoMuted;
}

void MenuCP::Reflect(TypeBuilder<MenuCP>& t) {
    t.field("AnimationController", &MenuCP::AnimationController)
        .field("VideoAudio", &MenuCP::VideoAudio)
        .field("MuteButtonImage", &MenuCP::MuteButtonImage)
        .field("VolumeOffSprite", &MenuCP::VolumeOffSprite)
        .field("VolumeOnSprite", &MenuCP::VolumeOnSprite)
        .method("ShowUI", &MenuCP::ShowUI)
        .method("HideUI", &MenuCP::HideUI)
        .method("SwitchMuteVideo", &MenuCP::SwitchMuteVideo);
}

} // namespace Nuvo

REGISTER_COMPONENT_AS(Nuvo::MenuCP, "MenuCP");
