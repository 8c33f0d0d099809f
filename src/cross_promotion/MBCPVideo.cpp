#include "cross_promotion/MBCPVideo.h"

#include "common/CDebug.h"
#include "cross_promotion/CPData.h"
#include "cross_promotion/CPUtils.h"

using namespace platform;

namespace Nuvo {

void MBCPVideo::find_player() {
    if (!Player) {
        Player = object().get_component_in_children<VideoPlayer>(true);
    }
}

void MBCPVideo::Awake() {
    find_player();
    if (!_botton) {
        _botton = object().get_component_in_children<Button>(true);
    }
    if (Button* button = _botton.get()) {
        // The ids are read at the tap: they are those of the video prepared last.
        button->add_listener([self = Handle<MBCPVideo>(this)] {
            if (MBCPVideo* video = self.get()) {
                CPUtils::OnCPClicked(video->_googlePlayBundleId, video->_appStoreGameId,
                                     video->_analyticsName);
            }
        });
    }
}

void MBCPVideo::UpdateBeforeDisplay() {
    // Also looked up here: the pop-up prepares its video before the (inactive) canvas the
    // video lives on has come in.
    find_player();
    VideoPlayer* player = Player.get();
    if (player == nullptr) {
        Common::CDebug::LogError("MBCPVideo " + object().name + " has no video player");
        return;
    }
    const CPData::CPVideoData& data = CPData::VideoData;
    if (data.LocalURL.empty()) {
        player->source = VideoSource::VideoClip;
        player->clip = data.DefaultResourcesPath;
    } else {
        player->url = data.LocalURL;
        player->source = VideoSource::Url;
    }
    _appStoreGameId = data.AppleStoreGameID;
    _googlePlayBundleId = data.GooglePlayBundleId;
    _analyticsName = data.AnalyticsName;
    CPUtils::Analytics::OnDisplay(_analyticsName);
    player->Play();
}

void MBCPVideo::Reflect(TypeBuilder<MBCPVideo>& t) {
    t.field("_botton", &MBCPVideo::_botton)
        .field("Player", &MBCPVideo::Player)
        .method("UpdateBeforeDisplay", &MBCPVideo::UpdateBeforeDisplay);
}

REGISTER_COMPONENT_AS(Nuvo::MBCPVideo, "MBCPVideo");

} // namespace Nuvo
