/*
 * Collects the engine's log lines and shows the newest in a text field that a tap pattern reveals.
 * The log tap set in Awake only queues lines under a mutex; Update empties the queue once a frame
 * into log, which appends to savedText and redraws through refresh. The four click handlers share
 * counters that track the pattern, and the last Bottom tap calls Reveal.
 */
#include "debug/QMDebugger.h"

#include "common/KeepFirstInstance.h"
#include "common/media/MediaCalls.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <algorithm>

using namespace platform;

namespace {

// Lines the window shows: the newest ones. The whole log stays in savedText.
constexpr int kShownLines = 28;

} // namespace

void QMDebugger::Reflect(TypeBuilder<QMDebugger>& t) {
    t.field("loggingText", &QMDebugger::loggingText)
        .field("loggingObject", &QMDebugger::loggingObject)
        .field("wrapper", &QMDebugger::wrapper)
        .field("numOfNeededClicks", &QMDebugger::numOfNeededClicks)
        .field("playTickSound", &QMDebugger::playTickSound)
        .method("LeftClick", &QMDebugger::LeftClick)
        .method("RightClick", &QMDebugger::RightClick)
        .method("TopClick", &QMDebugger::TopClick)
        .method("BottomClick", &QMDebugger::BottomClick)
        .method("ResetClickCounters", &QMDebugger::ResetClickCounters)
        .method("SwitchShowing", &QMDebugger::SwitchShowing)
        .method("Reveal", &QMDebugger::Reveal);
}

REGISTER_COMPONENT(QMDebugger);

void QMDebugger::Awake() {
    if (!Common::KeepFirstInstance(instance, *this)) {
        return;
    }
    staticLoggingText = loggingText;
    staticLoggingObject = loggingObject;
    // Marks the window that installed the tap, so that a duplicate's destructor leaves the tap and
    // the queue alone.
    readsLog_ = true;
    // May run on any thread, so it touches no window state. A warning "low" from module "Net" is
    // queued as "warning: [Net] low".
    set_log_tap([](LogLevel level, std::string_view module, std::string_view message) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::string line = prefix;
        line.append("[").append(module).append("] ").append(message);
        const std::lock_guard lock(pendingMutex_);
        pending_.push_back(std::move(line));
    });
}

QMDebugger::~QMDebugger() {
    // Also when the world ends without destroying its objects one by one.
    if (readsLog_) {
        // The tap is removed before the queue is cleared; in the other order, a line logged in
        // between would stay behind.
        set_log_tap({});
        const std::lock_guard lock(pendingMutex_);
        pending_.clear();
    }
}

void QMDebugger::Update() {
    std::vector<std::string> lines;
    {
        // Only the swap happens under the lock. Anything logged while the lines are handled below
        // would lock the same mutex again on this thread.
        const std::lock_guard lock(pendingMutex_);
        lines.swap(pending_);
    }
    for (const std::string& line : lines) {
        log(line);
    }
}

void QMDebugger::log(const std::string& text) {
    if (!staticLoggingText) {
        return;
    }
    savedText += "  | " + text + "\n";
    // Without a log view the line is still kept in savedText, just not drawn.
    if (staticLoggingObject) {
        refresh();
    }
}

std::string QMDebugger::ShownText() {
    // Back from the end to just after the line break that ends the line before the shown ones.
    std::size_t start = savedText.size();
    int breaks = 0;
    while (start > 0) {
        if (savedText[start - 1] == '\n' && ++breaks > kShownLines) {
            break;
        }
        --start;
    }
    return savedText.substr(start);
}

void QMDebugger::refresh() {
    // A window nobody can see is not redrawn for every line; it catches up when revealed.
    if (const QMDebugger* window = instance.get();
        window && window->wrapper && window->wrapper->alpha <= 0) {
        return;
    }
    if (Text* field = staticLoggingText.get()) {
        field->text = ShownText();
    }
}

void QMDebugger::ResetClickCounters() {
    leftClickCounter = rightClickCounter = topClickCounter = bottomClickCounter = 0;
}

void QMDebugger::LeftClick() {
    // A Left counts only when the pairs so far are complete. With 3 needed, the counters go 1-0,
    // 1-1, 2-1, 2-2, 3-2, 3-3; a fourth Left starts over.
    if (leftClickCounter < numOfNeededClicks && leftClickCounter == rightClickCounter) {
        ++leftClickCounter;
    } else {
        // The wrong tap is not counted as a new first one: after Left, Left the pattern begins
        // again from zero.
        ResetClickCounters();
    }
}

void QMDebugger::RightClick() {
    // Right is accepted only directly after a counted Left, and then evens the pair.
    if (leftClickCounter == rightClickCounter + 1) {
        rightClickCounter = leftClickCounter;
    } else {
        ResetClickCounters();
    }
}

void QMDebugger::TopClick() {
    const bool first_half_done =
        leftClickCounter == numOfNeededClicks && rightClickCounter == numOfNeededClicks;
    // Top needs the whole first half done and its own pairs even; otherwise the first half is lost
    // too.
    if (first_half_done && topClickCounter < numOfNeededClicks &&
        topClickCounter == bottomClickCounter) {
        PlaySound(playTickSound);
        ++topClickCounter;
    } else {
        ResetClickCounters();
    }
}

void QMDebugger::BottomClick() {
    const bool first_half_done =
        leftClickCounter == numOfNeededClicks && rightClickCounter == numOfNeededClicks;
    // Bottom must follow a counted Top. With 3 needed, the third Bottom brings the counter to 3
    // and reveals the window.
    if (!first_half_done || topClickCounter != bottomClickCounter + 1) {
        ResetClickCounters();
        return;
    }
    bottomClickCounter = topClickCounter;
    if (bottomClickCounter == numOfNeededClicks) {
        Reveal();
        ResetClickCounters();
    }
}

void QMDebugger::Reveal() {
    // Alpha has to be raised before refresh, which returns early while it is 0.
    if (CanvasGroup* group = wrapper.get()) {
        group->alpha = 1;
    }
    refresh();
    log_info("QMDebugger", "log window shown");
}

void QMDebugger::SwitchShowing() {
    // Switches the view's object and not the wrapper's alpha, so a window not yet revealed stays
    // invisible either way.
    isShowing = !isShowing;
    if (Object* view = staticLoggingObject.get()) {
        view->set_active(isShowing);
    }
    if (isShowing) {
        refresh();
    }
}
