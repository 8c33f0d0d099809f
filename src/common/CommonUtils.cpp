/*
 * Gathers hierarchy, rectangle, scale and scroll helpers that keep no state between calls. The
 * name searches, including the templates in the header, all end in FindAll(), which sets their
 * order and where they stop. They return plain pointers into the live hierarchy, which stay valid
 * only as long as the objects found. The rectangle tests all work on what RectTransform::rect()
 * gives at the time of the call.
 */
#include "common/CommonUtils.h"

#include "platform/engine/log.h"
#include "platform/ui/detail/layout.h"

#include <array>

namespace Common {
namespace {

using platform::Transform;
using platform::Vector2;

// The four corners in the engine's order: bottom-left, top-left, top-right, bottom-right.
std::array<Vector2, 4> Corners(const platform::ui::Rect& r) {
    return {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y + r.height},
            Vector2{r.x + r.width, r.y}};
}

bool HoldsACornerOf(const platform::ui::Rect& holder, const platform::ui::Rect& other) {
    for (const Vector2& corner : Corners(other)) {
        if (holder.contains(corner)) {
            return true;
        }
    }
    return false;
}

} // namespace

platform::ui::Rect CommonUtils::GetWorldRect(const platform::RectTransform& rectTransform) {
    return rectTransform.rect();
}

platform::ui::Rect CommonUtils::GetScreenRect(const platform::RectTransform& rectTransform) {
    return rectTransform.rect();
}

bool CommonUtils::IfPointInside(const platform::RectTransform& rectTransform,
                                const platform::Vector3& worldPoint) {
    return rectTransform.rect().contains({worldPoint.x, worldPoint.y});
}

bool CommonUtils::IsColision(const platform::RectTransform& rectTransform,
                             const platform::RectTransform& other) {
    const platform::ui::Rect a = GetScreenRect(rectTransform);
    const platform::ui::Rect b = GetScreenRect(other);
    // Both directions are needed because a small element inside a large one holds none of the
    // large one's corners. With a at (40, 40) sized 10 by 10 and b at (0, 0) sized 100 by 100, the
    // first test fails and the second finds (40, 40) inside b.
    return HoldsACornerOf(a, b) || HoldsACornerOf(b, a);
}

std::vector<Transform*> CommonUtils::FindAll(const Transform& parent, std::string_view name,
                                             NameMatch match, bool first_only) {
    std::vector<Transform*> found;
    // An explicit stack keeps deep hierarchies off the call stack; children are pushed in
    // reverse so that they come off in child order.
    std::vector<Transform*> pending;
    // The index is tested before it is lowered, so the unsigned count never wraps and a parent
    // without children pushes nothing.
    for (std::size_t i = parent.child_count(); i-- > 0;) {
        pending.push_back(&parent.child(i));
    }
    while (!pending.empty()) {
        // Taking from the back makes the search depth first: with children A and B, A comes off
        // first and its own children land above B, so A's whole subtree is done before B.
        Transform* current = pending.back();
        pending.pop_back();
        const std::string& own = current->object().name;
        const bool matches =
            match == NameMatch::Exact ? own == name : own.find(name) != std::string::npos;
        if (matches) {
            found.push_back(current);
            if (first_only) {
                break;
            }
            // A match's children are not pushed, so a "Slice" inside another "Slice" is not found.
            continue;
        }
        for (std::size_t i = current->child_count(); i-- > 0;) {
            pending.push_back(&current->child(i));
        }
    }
    return found;
}

std::vector<Transform*> CommonUtils::RecursiveFindChildren(const Transform& parent,
                                                           std::string_view childName) {
    return FindAll(parent, childName, NameMatch::Exact);
}

Transform* CommonUtils::RecursiveFindChild(const Transform& parent, std::string_view childName) {
    const auto found = FindAll(parent, childName, NameMatch::Exact, true);
    return found.empty() ? nullptr : found.front();
}

Transform* CommonUtils::RecursiveFindChildInName(const Transform& parent,
                                                 std::string_view childName) {
    const auto found = FindAll(parent, childName, NameMatch::Contains, true);
    return found.empty() ? nullptr : found.front();
}

// An error goes through CDebug and so may also reach crash reporting; a warning stays in the
// engine's log.
void CommonUtils::LogMiss(const std::string& message, bool as_error) {
    if (as_error) {
        CDebug::LogError(message);
    } else {
        platform::log_warning("Common", message);
    }
}

Transform* CommonUtils::GetRandomChild(const Transform& parent) {
    if (parent.child_count() == 0) {
        return nullptr;
    }
    // Pick() needs a count of at least 1, which the check above ensures.
    return &parent.child(Pick(parent.child_count()));
}

void CommonUtils::SetAlpha(platform::SpriteRenderer& sr, float alpha) {
    sr.color.a = alpha;
}

void CommonUtils::SetAlpha(platform::Image& image, float alpha) {
    image.color.a = alpha;
}

void CommonUtils::SetGlobalScale(Transform& t, float scaleTo) {
    SetGlobalScale(t, platform::Vector3(scaleTo));
}

void CommonUtils::SetGlobalScale(Transform& t, const platform::Vector3& scaleTo) {
    // Dividing by the world scale cancels what the parents contribute. With a local scale of 2
    // under a parent of 3 the world scale is 6; asking for 3 gives 2 * 3 / 6 = 1, and 1 * 3 is the
    // 3 wanted. The current world scale must not be 0 on any axis.
    t.set_local_scale(t.local_scale() * scaleTo / t.lossy_scale());
}

void CommonUtils::ScrollTo(platform::ScrollRect& scroller,
                           const platform::RectTransform& scrollTo) {
    // Without content there is nothing to move, and the call does nothing.
    if (!scroller.content) {
        return;
    }
    const platform::Screen& screen = scrollTo.world().screen();
    const float width =
        platform::ui::detail::placement_of(scrollTo.object(), Vector2(screen.width, screen.height))
            .local_size.x;
    const float x = scrollTo.anchoredPosition.x;
    const float px = scrollTo.pivot.x;
    const float sx = scrollTo.transform().local_scale().x;
    // For x 300, width 200 and scale 1, a pivot of 0.5 gives -(300 + 0.5 * 0.5 * 200) = -350, and
    // a pivot of 1 gives -300. The content's y is left alone, and the result is not limited to the
    // content's ends here.
    scroller.content->anchoredPosition.x = -(x + (1 - px) * 0.5f * width * sx);
}

float CommonUtils::GameScreenSizeWidth(platform::World& world) {
    return static_cast<float>(world.screen().width);
}

float CommonUtils::GameScreenSizeHeight(platform::World& world) {
    return static_cast<float>(world.screen().height);
}

platform::ui::Rect CommonUtils::SafeArea(platform::World& world) {
    // Read from the world's screen at each call, so a rectangle kept by a caller does not follow a
    // later change of size.
    return {0, 0, GameScreenSizeWidth(world), GameScreenSizeHeight(world)};
}

} // namespace Common
