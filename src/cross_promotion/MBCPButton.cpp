/*
 * Shows one promotion from the CPData list chosen by type and index, and reports taps on it to
 * CPUtils. UpdateBeforeDisplay can be called before Awake has found the pictures; it then leaves a
 * flag, and Awake repeats the update. A successful update copies the ids into members that the
 * click listener reads at tap time, so a tap goes to the promotion last shown.
 */
#include "cross_promotion/MBCPButton.h"

#include "common/CDebug.h"
#include "common/CommonUtils.h"
#include "cross_promotion/CPData.h"
#include "cross_promotion/CPUtils.h"
#include "platform/engine/log.h"

#include <string>

using namespace platform;

namespace Nuvo {

void MBCPButton::Awake() {
    _icon = Common::CommonUtils::RecursiveFindChild<Image>(transform(), "Icon");
    _logo = Common::CommonUtils::RecursiveFindChild<Image>(transform(), "Logo");
    if (Button* button = object().get_component<Button>()) {
        // The listener holds a handle instead of a bare pointer, so a click after this component
        // is gone does nothing.
        button->add_listener([self = Handle<MBCPButton>(this)] {
            if (MBCPButton* b = self.get()) {
                CPUtils::OnCPClicked(b->_googlePlayBundleId, b->_appStoreGameId, b->_analyticsName);
            }
        });
    }
    if (_updateAtCreation) {
        // Cleared before the call, because the update sets it again when there is still no icon
        // picture.
        _updateAtCreation = false;
        UpdateBeforeDisplay();
    }
}

void MBCPButton::UpdateBeforeDisplay() {
    if (!_icon) {
        _updateAtCreation = true;
        return;
    }
    std::vector<CPData::CPButtonData>* buttonsData = nullptr;
    switch (_cpType) {
    case ECPButtonType::Popup:
        buttonsData = &CPData::PopupGameButtons;
        break;
    case ECPButtonType::Endgame:
        buttonsData = &CPData::EndGameButtons;
        break;
    default:
        Common::CDebug::LogError("unknow _cpType " + std::to_string(static_cast<int>(_cpType)));
        return;
    }
    // With three entries the indexes 0 to 2 pass; -1 and 3 are logged and leave the button as it
    // was.
    if (_idx < 0 || static_cast<std::size_t>(_idx) >= buttonsData->size()) {
        Common::CDebug::LogError("_idx >= buttonsData.Length " + std::to_string(_idx) + " " +
                                 std::to_string(buttonsData->size()) + " for " + object().name);
        return;
    }
    // A reference, not a copy, so that a picture built by GetIcon stays in the shared list for the
    // next use.
    CPData::CPButtonData& data = (*buttonsData)[static_cast<std::size_t>(_idx)];
    const std::string icon = data.GetIcon();
    const std::string logo = data.GetLogo();
    // The icon and a valid bundle id are required, while a missing logo hides only the logo.
    if (icon.empty() || !CPUtils::IsBundleId(data.GooglePlayBundleId)) {
        log_warning("MBCPButton", object().name + ": " + data.AnalyticsName +
                                      " has no picture or store page; its place stays empty");
        object().set_active(false);
        return;
    }
    // Brings back a button that an earlier update had hidden, for instance once its picture has
    // arrived.
    object().set_active(true);
    _icon->sprite = icon;
    if (Image* logoImage = _logo.get()) {
        logoImage->sprite = logo;
        logoImage->object().set_active(!logo.empty());
    }
    _appStoreGameId = data.AppleStoreGameID;
    _googlePlayBundleId = data.GooglePlayBundleId;
    _analyticsName = data.AnalyticsName;
    // Reached only when the promotion is really shown; each successful update counts as one
    // display.
    CPUtils::Analytics::OnDisplay(_analyticsName);
}

void MBCPButton::Reflect(TypeBuilder<MBCPButton>& t) {
    t.field("_cpType", &MBCPButton::_cpType).field("_idx", &MBCPButton::_idx);
}

} // namespace Nuvo

REGISTER_COMPONENT_AS(Nuvo::MBCPButton, "MBCPButton");
