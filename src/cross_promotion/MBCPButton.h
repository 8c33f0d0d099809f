// One promoted app on a button: its icon and its logo, taken from the cross-promotion data each
// time the button is about to show. A tap goes through the promotion click path (the parental
// gate, then the app's store page). An app without a picture on disk or a store page to open is
// not shown: the button's object is switched off until a usable app takes its place.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <cstdint>
#include <string>

namespace Nuvo {

// Which list of the cross-promotion data a button shows.
enum class ECPButtonType : std::int32_t { Popup = 0, Endgame = 1 };

} // namespace Nuvo

template <> struct platform::EnumNames<Nuvo::ECPButtonType> {
    static constexpr std::pair<Nuvo::ECPButtonType, const char*> names[] = {
        {Nuvo::ECPButtonType::Popup, "Popup"}, {Nuvo::ECPButtonType::Endgame, "Endgame"}};
};

namespace Nuvo {

class MBCPButton : public platform::Behaviour {
public:
    // The child images named "Icon" and "Logo", found at creation.
    platform::Handle<platform::Image> _icon;
    platform::Handle<platform::Image> _logo;
    ECPButtonType _cpType = ECPButtonType::Popup;
    // The place in the chosen list.
    int _idx = 0;
    std::string _appStoreGameId;
    std::string _googlePlayBundleId;
    std::string _analyticsName;
    // A refresh was asked for before creation; it runs at creation.
    bool _updateAtCreation = false;

    // Takes the current choice of the data for this button and counts it as displayed.
    void UpdateBeforeDisplay();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<MBCPButton>& t);
};

} // namespace Nuvo
