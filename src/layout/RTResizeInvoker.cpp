/*
 * ReporteSize measures the own rectangle and hands the size to each listener through SafeResize,
 * which either calls Resize at once or keeps the size until OnEnable. A Resize that ends in
 * ReporteSize carries the pass one level further down. Awake prepares this by finding the
 * rectangle and, where none are listed, the listeners.
 */
#include "layout/RTResizeInvoker.h"

#include "common/CDebug.h"
#include "platform/engine/world.h"
#include "platform/ui/detail/layout.h"

namespace Core {

using platform::Vector2;

void RTResizeInvoker::Awake() {
    // A list supplied beforehand is kept as it is, and only the rectangle is looked up.
    if (Listeners.empty()) {
        UpdateListener(false);
    } else {
        RT = object().get_component<platform::RectTransform>();
    }
    // Runs last so that overrides find RT already set.
    OnCreated();
}

// Takes the size from the computed placement, because sizeDelta alone is not the size when the
// anchors are stretched.
Vector2 RTResizeInvoker::ResolvedSize() const {
    if (!RT) {
        return {0, 0};
    }
    const platform::Screen& screen = const_cast<RTResizeInvoker*>(this)->world().screen();
    return platform::ui::detail::placement_of(object(), Vector2(static_cast<float>(screen.width),
                                                                static_cast<float>(screen.height)))
        .local_size;
}

Vector2 RTResizeInvoker::GetCurrentSize() const {
    return RT ? RT->sizeDelta : Vector2(0, 0);
}

void RTResizeInvoker::ReporteSize() {
    const Vector2 size = ResolvedSize();
    // Indexing rereads the length each round, so a listener that rebuilds this list during the
    // report leaves no stale iterator.
    for (std::size_t i = 0; i < Listeners.size(); ++i) {
        ABSMBListener* cur = Listeners[i].get();
        if (!cur) {
            Common::CDebug::LogError("cur is null on " +
                                     Common::CDebug::GetFullPathName(transform()) +
                                     ",Listeners count on " + std::to_string(Listeners.size()) +
                                     ", i is " + std::to_string(i));
            // One empty entry is logged and skipped; the listeners after it still get their size.
            continue;
        }
        cur->SafeResize(size.x, size.y);
    }
    // Stores the size measured before the listeners ran. If one of them changes this rectangle,
    // RTAutoResizeInvoker sees a difference at its next Update and reports again.
    _last_sd_w = size.x;
    _last_sd_h = size.y;
    // A callback must not add or remove entries in AfterReporteSize, since this loop holds
    // iterators into it.
    for (const AfterReportedDelegate& after : AfterReporteSize) {
        after();
    }
}

void RTResizeInvoker::UpdateListener(bool recursive) {
    RT = object().get_component<platform::RectTransform>();
    std::vector<platform::Handle<ABSMBListener>> found;
    const auto collect = [&](platform::Object& o) {
        for (ABSMBListener* listener : o.get_components<ABSMBListener>()) {
            // An invoker that is itself a listener would otherwise find itself under
            // SAME_TRANSFORM and report to itself without end.
            if (static_cast<RTResizeInvoker*>(listener) == this) {
                continue;
            }
            if (recursive) {
                listener->UpdateListener(true);
            }
            found.emplace_back(listener);
        }
    };
    if (ListneresMethod == EListneresMethod::SAME_TRANSFORM) {
        collect(object());
    } else {
        for (const auto& child : object().children()) {
            collect(*child);
        }
    }
    // The whole list is replaced, including entries that came from scene data.
    Listeners = std::move(found);
}

void RTResizeInvoker::Reflect(platform::TypeBuilder<RTResizeInvoker>& t) {
    t.field("RT", &RTResizeInvoker::RT)
        .field("Listeners", &RTResizeInvoker::Listeners)
        .field("ListneresMethod", &RTResizeInvoker::ListneresMethod)
        .method("ReporteSize", &RTResizeInvoker::ReporteSize);
}

// Only the latest size is kept while inactive: after 800 by 600 and then 1024 by 768, enabling
// applies just the second. An active delivery drops any kept size, so an outdated one cannot be
// applied later.
void RTResizeInvoker::ABSMBListener::SafeResize(float p_w, float p_h) {
    if (is_active_and_enabled()) {
        noactivedata.reset();
        Resize(p_w, p_h);
    } else {
        noactivedata = std::pair{p_w, p_h};
    }
}

void RTResizeInvoker::ABSMBListener::OnEnable() {
    if (noactivedata) {
        // Copied out and cleared before Resize, so the kept size is applied once even if Resize
        // leads to another delivery.
        const auto [w, h] = *noactivedata;
        noactivedata.reset();
        Resize(w, h);
    }
}

// The parent reports to its whole list, so the siblings are resized too, and this listener gets
// its size back through SafeResize if listed. Calling this from within Resize would therefore
// recurse.
void RTResizeInvoker::ABSMBListener::ForceParentToReport(bool error) {
    platform::Object* parent = object().parent();
    if (RTResizeInvoker* invoker = parent ? parent->get_component<RTResizeInvoker>() : nullptr) {
        invoker->ReporteSize();
    } else if (error) {
        Common::CDebug::CrashLog("No parent for " + Common::CDebug::GetFullPathName(transform()));
        Common::CDebug::LogError("ForceParentToReport");
    }
}

void RTResizeInvoker::ABSMBListener::Reflect(platform::TypeBuilder<ABSMBListener>& t) {
    t.base<RTResizeInvoker>();
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::RTResizeInvoker, "RTResizeInvoker");
REGISTER_COMPONENT_AS(Core::RTResizeInvoker::ABSMBListener, "ABSMBListener");
