/*
 * Compares the snapped child with the focused tile every frame and, when they differ, animates
 * both tiles and records the new focus. Start fills contentList first, because nearest and the
 * snapped index both count into it. The two private helpers index that list directly, so they need
 * an index below its size.
 */
#include "game_flow/UIZoomScroll.h"

#include "common/media/AudioManager.h"
#include "game_flow/LevelObject.h"
#include "layout/MBScrollSnapping.h"

using namespace platform;

void UIZoomScroll::Start() {
    RectTransform* parent = sizeParent.get();
    if (!parent) {
        return;
    }
    // The list is also a reflected field, so entries loaded with the scene would otherwise stay in
    // front of the collected ones.
    contentList.clear();
    for (const auto& child : parent->object().children()) {
        if (auto* rect = child->get_component<RectTransform>()) {
            contentList.emplace_back(rect);
            set_play_button(contentList.size() - 1, false);
        }
    }
    // The template tile shows its play image from the start.
    for (std::size_t i = 0; i < contentList.size(); ++i) {
        if (contentList[i]->object().name == "LevelObject") {
            set_play_button(i, true);
        }
    }
    // A focus set beforehand gets its zoom at once, with no sound; at -1 no tile is animated until
    // Update finds one.
    if (nearest >= 0 && static_cast<std::size_t>(nearest) < contentList.size()) {
        for (std::size_t i = 0; i < contentList.size(); ++i) {
            play(i, static_cast<int>(i) == nearest ? "LevelScaleUp" : "LevelScaleDown");
        }
    }
}

void UIZoomScroll::Update() {
    const auto* snapping = object().get_component<Core::MBScrollSnapping>();
    if (!snapping) {
        return;
    }
    const int p = snapping->SnappedChildIdx();
    const int count = static_cast<int>(contentList.size());
    // The count is signed so that nearest = -1 does not compare as a huge unsigned number. With 5
    // tiles, a snapped index of 5 leaves the focus as it is.
    if (p == nearest || p >= count || nearest >= count) {
        return;
    }
    if (nearest >= 0) {
        set_play_button(static_cast<std::size_t>(nearest), false);
    }
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->Play(LevelSelectorFocusSound);
    }
    play(static_cast<std::size_t>(p), "LevelScaleUp");
    if (nearest >= 0) {
        play(static_cast<std::size_t>(nearest), "LevelScaleDown");
    }
    // Stored last, because the steps above still need the index of the tile being left.
    nearest = p;
}

void UIZoomScroll::play(std::size_t tile, const char* state) const {
    RectTransform* rect = contentList[tile].get();
    if (!rect) {
        return;
    }
    const auto* level = rect->object().get_component<LevelObject>();
    // The animator named by the tile's LevelObject comes first, then one on the tile itself; a
    // tile with neither is skipped.
    Animator* animator = level && level->thisAnimator ? level->thisAnimator.get()
                                                      : rect->object().get_component<Animator>();
    if (animator) {
        animator->Play(state);
    }
}

void UIZoomScroll::set_play_button(std::size_t tile, bool active) const {
    RectTransform* rect = contentList[tile].get();
    const auto* level = rect ? rect->object().get_component<LevelObject>() : nullptr;
    if (level && level->PlayButton) {
        level->PlayButton->set_active(active);
    }
}

void UIZoomScroll::Reflect(TypeBuilder<UIZoomScroll>& t) {
    t.field("LevelSelectorFocusSound", &UIZoomScroll::LevelSelectorFocusSound)
        .field("nearest", &UIZoomScroll::nearest)
        .field("sizeParent", &UIZoomScroll::sizeParent)
        .field("contentList", &UIZoomScroll::contentList);
}

REGISTER_COMPONENT(UIZoomScroll);
