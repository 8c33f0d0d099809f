// The on-screen log window: every line the run logs, shown in a text field on a canvas that
// stays invisible until a secret tap pattern on four invisible buttons reveals it (or the debug
// panel's log button does). One per run, kept across scene loads.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <mutex>
#include <string>
#include <vector>

class QMDebugger : public platform::Behaviour {
public:
    inline static platform::Handle<QMDebugger> instance;
    inline static platform::Handle<platform::Text> staticLoggingText;
    inline static platform::Handle<platform::Object> staticLoggingObject;
    // The whole log so far, each line as "  | text\n"; never trimmed.
    inline static std::string savedText;

    platform::Handle<platform::Text> loggingText;
    platform::Handle<platform::Object> loggingObject;
    // The window's root: alpha 0 until the pattern is completed.
    platform::Handle<platform::CanvasGroup> wrapper;
    // The length of each half of the tap pattern.
    int numOfNeededClicks = 3;
    // Clicked during the second half of the pattern (a clip path; empty is silent).
    std::string playTickSound;
    bool isShowing = true;
    int leftClickCounter = 0, rightClickCounter = 0, topClickCounter = 0, bottomClickCounter = 0;

    // Appends a line; dropped while no log window has published its text field.
    static void log(const std::string& text);
    // The first half of the pattern is Left, Right repeated N times; the second Top, Bottom.
    void LeftClick();
    void RightClick();
    void TopClick();
    void BottomClick();
    void ResetClickCounters();
    // Shows or hides the log view.
    void SwitchShowing();
    // Makes the window visible (the end of the tap pattern, or the debug panel's log button).
    void Reveal();
    // The last lines of the log, as many as the window shows.
    static std::string ShownText();

    ~QMDebugger() override;
    void Awake() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<QMDebugger>& t);

private:
    static void refresh();
    // This window reads the engine's log (the first one of the run).
    bool readsLog_ = false;
    // Lines logged since the last frame; any thread may log, the window is written on the main one.
    inline static std::mutex pendingMutex_;
    inline static std::vector<std::string> pending_;
};
