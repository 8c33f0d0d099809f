// The resize scheme the screens are laid out with: an invoker reports its rectangle's size to a
// fixed list of listeners; each listener adapts its own rectangle to the size (stretches, scales,
// lays out children, follows the safe area) and, being an invoker too, reports its new size to
// its own listeners, so that one report travels down the tree in one pass.
//
// In scene data an invoker may list its listeners ("Listeners": [{"ref": ..., "component": ...}]);
// one that lists none collects them when it is created, by ListneresMethod.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Core {

// Where UpdateListener looks for listeners.
enum class EListneresMethod {
    // The listeners on each direct child, children in order, components in their order.
    RECURSIVE_CHILD = 0,
    // The listeners on the invoker's own object (for an invoker that is not itself a listener).
    SAME_TRANSFORM = 1
};

class RTResizeInvoker : public platform::Behaviour {
public:
    class ABSMBListener;
    using AfterReportedDelegate = std::function<void()>;

    // The own rectangle.
    platform::Handle<platform::RectTransform> RT;
    // The listeners, in report order.
    std::vector<platform::Handle<ABSMBListener>> Listeners;
    EListneresMethod ListneresMethod = EListneresMethod::RECURSIVE_CHILD;
    // Width and height of the last report.
    float _last_sd_w = 0;
    float _last_sd_h = 0;
    // Called after each report.
    std::vector<AfterReportedDelegate> AfterReporteSize;

    // Reports the current size to every listener, then calls AfterReporteSize.
    void ReporteSize();
    // Rebuilds RT and Listeners; with `recursive` each listener found rebuilds its own first.
    void UpdateListener(bool recursive);
    // The rectangle's size delta.
    platform::Vector2 GetCurrentSize() const;

    void Awake() override;
    static void Reflect(platform::TypeBuilder<RTResizeInvoker>& t);

protected:
    // Prepares the own rectangle at creation (subclasses that drive it extend this).
    virtual void OnCreated() {}
    // The own rectangle's width and height in its own units (0, 0 without one).
    platform::Vector2 ResolvedSize() const;
};

// Receives a size from the invoker of its parent and adapts to it, then reports in turn.
class RTResizeInvoker::ABSMBListener : public RTResizeInvoker {
public:
    // A size reported while the listener was inactive, applied once it is enabled.
    std::optional<std::pair<float, float>> noactivedata;

    // Delivers a size: applied now when active and enabled, else kept for later.
    void SafeResize(float p_w, float p_h);
    // Asks the parent object's invoker to report; without one, `error` logs it.
    void ForceParentToReport(bool error);

    void OnEnable() override;
    static void Reflect(platform::TypeBuilder<ABSMBListener>& t);

protected:
    // Adapts to the parent's reported width and height.
    virtual void Resize(float p_w, float p_h) = 0;
};

} // namespace Core

template <> struct platform::EnumNames<Core::EListneresMethod> {
    static constexpr std::pair<Core::EListneresMethod, const char*> names[] = {
        {Core::EListneresMethod::RECURSIVE_CHILD, "RECURSIVE_CHILD"},
        {Core::EListneresMethod::SAME_TRANSFORM, "SAME_TRANSFORM"}};
};
