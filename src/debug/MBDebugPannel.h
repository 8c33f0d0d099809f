// The hidden debug panel, made from the resource template "DebugPannel" the first time the
// parental gate's developer codes are confirmed, and kept for the rest of the run. Its close
// button (below the child named "$CloseDebug") hides it; the next Show brings the same panel.
#pragma once

#include "platform/engine/reflection.h"

namespace Nuvo {

class MBDebugPannel : public platform::Behaviour {
public:
    inline static platform::Handle<MBDebugPannel> Instance;

    // Makes the panel from its template if there is none yet, then shows it.
    static void Show(platform::World& world);
    // Hides the panel (its close button).
    void Close();
    // Reveals the run's log window beside the panel.
    void ShowLog();

    void Awake() override;
    void OnEnable() override;
    static void Reflect(platform::TypeBuilder<MBDebugPannel>& t);
};

// The identity view: the device identifier, the source revision and the version, each in the
// text of a child ("$UserID", "$GITCommit", "$Version") whose button copies it.
class MBDUserIDS : public platform::Behaviour {
public:
    void OnEnable() override;
    static void Reflect(platform::TypeBuilder<MBDUserIDS>&) {}
};

} // namespace Nuvo
