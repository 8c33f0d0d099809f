// A pop-up with one button that opens the maker's page of all its apps behind the parental gate,
// and close buttons. It is made from the layout "DownloadAllGames", fades in, waits to be closed,
// fades out and removes itself. At most one shows at a time.
//
// The layout's root carries this component and a canvas group; its buttons are found by name:
// every "$CloseBtn" closes it, "$DownloadAll" opens the gate.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <string>

namespace Nuvo {

class MBDownloadAllGames : public platform::Behaviour {
public:
    // Played by its buttons (a clip path; none when empty).
    std::string _clickSound;
    // Set by a close button; the pop-up then fades out.
    bool _close = false;
    // A pop-up is showing.
    inline static bool inShow = false;

    // Makes the pop-up and shows it, unless one is showing already.
    static void Show(platform::World& world, std::string clickSound);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(platform::TypeBuilder<MBDownloadAllGames>& t);

private:
    platform::Routine Showing(std::string clickSound);
    void PlayClick() const;

    // The pop-up showing, so that one left behind by an ended world blocks nothing.
    inline static platform::Handle<MBDownloadAllGames> _shown;
};

} // namespace Nuvo
