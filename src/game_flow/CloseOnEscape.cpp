/*
 * Keeps a shared list of enabled pop-ups and turns the Escape key into a single step back.
 * OnEnable and OnDisable maintain the list; Escape searches it from the newest end.
 */
#include "game_flow/CloseOnEscape.h"

#include "game_flow/QMSceneManager.h"
#include "platform/engine/world.h"

#include <algorithm>

using namespace platform;

void CloseOnEscape::OnEnable() {
    open_.emplace_back(this);
}

void CloseOnEscape::OnDisable() {
    std::erase_if(open_, [this](const Handle<CloseOnEscape>& h) { return !h || h.get() == this; });
}

void CloseOnEscape::Close() {
    if (closeActions.empty()) {
        object().set_active(false);
    } else {
        closeActions.Invoke();
    }
}

bool CloseOnEscape::Escape(World& world) {
    std::erase_if(open_, [](const Handle<CloseOnEscape>& h) { return !h; });
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        // The list is shared by all worlds, so pop-ups of another one are passed over.
        if (&(*it)->world() == &world) {
            (*it)->Close();
            // Returning at once matters: Close can disable the pop-up, and OnDisable then erases
            // from open_, which invalidates the iterator.
            return true;
        }
    }
    if (world.scene_index() <= static_cast<int>(QMSceneManager::scene::MainMenu) ||
        !QMSceneManager::instance) {
        return false;
    }
    QMSceneManager::LoadScene(QMSceneManager::scene::MainMenu);
    return true;
}

void CloseOnEscape::Reflect(TypeBuilder<CloseOnEscape>& t) {
    t.field("closeActions", &CloseOnEscape::closeActions).method("Close", &CloseOnEscape::Close);
}

REGISTER_COMPONENT(CloseOnEscape);
