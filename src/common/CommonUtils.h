// Stateless helpers of the shared library: hierarchy searches, rectangles of interface elements,
// random picks and shuffles, colours, scales, scroll views and the screen.
//
// Interface elements live on screen-space canvases, whose world units are screen pixels, so
// their world rectangles and their screen rectangles are the same (pixels, bottom-left origin).
// Random choices come from Common::RandomSource, upper bounds exclusive.
#pragma once

#include "common/CDebug.h"
#include "common/RandomSource.h"
#include "common/ReuseList.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/ui.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Common {

class CommonUtils {
public:
    // ---- Rectangles of interface elements ----

    // The element's rectangle: bottom-left corner and size, scales included.
    static platform::ui::Rect GetWorldRect(const platform::RectTransform& rectTransform);
    // The element's rectangle on the screen, in pixels.
    static platform::ui::Rect GetScreenRect(const platform::RectTransform& rectTransform);
    // Whether `worldPoint` (x and y) lies inside the element's rectangle.
    static bool IfPointInside(const platform::RectTransform& rectTransform,
                              const platform::Vector3& worldPoint);
    // Whether a corner of either element lies inside the other; two rectangles that cross
    // without either holding a corner of the other do not count.
    static bool IsColision(const platform::RectTransform& rectTransform,
                           const platform::RectTransform& other);

    // ---- Hierarchy searches: depth first, in child order, never `parent` itself ----

    // Every descendant named `childName`; below a match nothing more is searched.
    static std::vector<platform::Transform*>
    RecursiveFindChildren(const platform::Transform& parent, std::string_view childName);
    // The first descendant named `childName` (a child before its descendants, a child's whole
    // subtree before its next sibling), or null.
    static platform::Transform* RecursiveFindChild(const platform::Transform& parent,
                                                   std::string_view childName);
    // The first descendant whose name contains `childName`, or null.
    static platform::Transform* RecursiveFindChildInName(const platform::Transform& parent,
                                                         std::string_view childName);

    // The T on the first descendant named `childName`; null, with a logged line, when there is
    // no such child or it has no T.
    template <class T>
    static T* RecursiveFindChild(const platform::Transform& parent, std::string_view childName) {
        return ComponentOf<T>(RecursiveFindChild(parent, childName), childName, false);
    }
    template <class T>
    static void RecursiveFindChild(const platform::Transform& parent, std::string_view childName,
                                   T*& result) {
        result = RecursiveFindChild<T>(parent, childName);
    }
    // The same as RecursiveFindChild<T>.
    template <class T>
    static T* RecursiveFindChildNameAndType(const platform::Transform& parent,
                                            std::string_view childName) {
        return RecursiveFindChild<T>(parent, childName);
    }
    // Whether a T was found, and the T through `result`.
    template <class T>
    static bool RecursiveFindChildNameAndType(const platform::Transform& parent,
                                              std::string_view childName, T*& result) {
        result = RecursiveFindChild<T>(parent, childName);
        return result != nullptr;
    }
    // By names containing `childName`: `result` is the child's T or null; true when a child was
    // found (also without a T). With `errLog` the misses are logged as errors.
    template <class T>
    static bool RecursiveFindChildInName(const platform::Transform& parent, T*& result,
                                         std::string_view childName, bool errLog) {
        platform::Transform* child = RecursiveFindChildInName(parent, childName);
        result = errLog ? ComponentOf<T>(child, childName, true)
                        : (child ? child->object().get_component<T>() : nullptr);
        return child != nullptr;
    }
    // Appends the T of every descendant named `childName` (nothing below a match is searched);
    // a match without a T is logged as an error with its path.
    template <class T>
    static void RecursiveFindChildren(const platform::Transform& parent, std::string_view childName,
                                      std::vector<T*>& children) {
        for (platform::Transform* match : RecursiveFindChildren(parent, childName)) {
            if (T* found = match->object().get_component<T>()) {
                children.push_back(found);
            } else {
                CDebug::LogError("can't find comp on  " + CDebug::GetFullPathName(*match));
            }
        }
    }
    // The same by names containing `childName`; a match without a T is skipped.
    template <class T>
    static void RecursiveFindChildrenInName(const platform::Transform& parent,
                                            std::string_view childName, std::vector<T*>& children) {
        for (platform::Transform* match : FindAll(parent, childName, NameMatch::Contains)) {
            if (T* found = match->object().get_component<T>()) {
                children.push_back(found);
            }
        }
    }

    // ---- Random picks and shuffles ----

    // A direct child chosen uniformly, or null when there is none.
    static platform::Transform* GetRandomChild(const platform::Transform& parent);
    // An element chosen uniformly; the sequence must not be empty.
    template <class T> static T& GetRandom(std::vector<T>& list) { return list[Pick(list.size())]; }
    template <class T> static T& GetRandom(std::span<T> array) { return array[Pick(array.size())]; }
    // An element chosen uniformly among the first Length elements.
    template <class T> static T& GetRandom(ReuseList<T>& list) {
        return list[static_cast<int>(Pick(static_cast<std::size_t>(list.Length())))];
    }
    // Shuffles in place: element i swaps with one drawn from i to the end. Lists of 0 or 1
    // elements are left as they are and draw nothing.
    template <class T> static void Shuffle(std::vector<T>& list) {
        ShuffleFirst(list, list.size());
    }
    template <class T> static void Shuffle(std::span<T> array) {
        ShuffleFirst(array, array.size());
    }
    template <class T> static void Shuffle(ReuseList<T>& list) {
        ShuffleFirst(list, static_cast<std::size_t>(list.Length()));
    }

    // `a` followed by `b`, as a new array.
    template <class T>
    static std::vector<T> ConcreteArray(const std::vector<T>& a, const std::vector<T>& b) {
        std::vector<T> joined(a);
        joined.insert(joined.end(), b.begin(), b.end());
        return joined;
    }

    // ---- Colours and scales ----

    // Replaces the alpha of the colour, keeping red, green and blue.
    static void SetAlpha(platform::SpriteRenderer& sr, float alpha);
    static void SetAlpha(platform::Image& image, float alpha);
    // Makes the world scale `scaleTo` on every axis (or per axis) by changing the local scale.
    static void SetGlobalScale(platform::Transform& t, float scaleTo);
    static void SetGlobalScale(platform::Transform& t, const platform::Vector3& scaleTo);

    // ---- Scroll views and the screen ----

    // Moves the scroll view's content so that `scrollTo`, an element of the content, is in view:
    // the content's x becomes -(x + (1 - pivot x) * 0.5 * width * scale x) of `scrollTo`.
    static void ScrollTo(platform::ScrollRect& scroller, const platform::RectTransform& scrollTo);
    // The screen's width and height in pixels.
    static float GameScreenSizeWidth(platform::World& world);
    static float GameScreenSizeHeight(platform::World& world);
    // The part of the screen clear of notches and rounded corners; the whole screen here.
    static platform::ui::Rect SafeArea(platform::World& world);

private:
    enum class NameMatch { Exact, Contains };

    // Depth-first search collecting matches; with `first_only` it stops at the first.
    static std::vector<platform::Transform*> FindAll(const platform::Transform& parent,
                                                     std::string_view name, NameMatch match,
                                                     bool first_only = false);
    // The T of `child`, logging why there is none (as an error when `as_error`).
    template <class T>
    static T* ComponentOf(platform::Transform* child, std::string_view childName, bool as_error) {
        if (!child) {
            LogMiss("can't find child named " + std::string(childName), as_error);
            return nullptr;
        }
        T* found = child->object().get_component<T>();
        if (!found) {
            const platform::TypeInfo* info = platform::type_of<T>();
            LogMiss("can't find " + (info ? info->name : std::string(typeid(T).name())) + " in " +
                        std::string(childName),
                    as_error);
        }
        return found;
    }
    static void LogMiss(const std::string& message, bool as_error);
    // A position from 0 up to but not including `count`.
    static std::size_t Pick(std::size_t count) {
        return static_cast<std::size_t>(RandomSource::Range(0, static_cast<int>(count)));
    }
    template <class Sequence> static void ShuffleFirst(Sequence& items, std::size_t n) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const std::size_t j = i + Pick(n - i);
            using std::swap;
            swap(items[static_cast<int>(i)], items[static_cast<int>(j)]);
        }
    }
};

} // namespace Common
