/*
 * Turns game milestones into named analytics events and marks the session flags in the
 * preferences. The Log methods turn their arguments into a list of text parameters and pass it to
 * Record, which adds the current scene and hands the event to the backend. Waking is separate from
 * that path: it settles which instance stays and goes through the flags.
 */
#include "game_flow/EventsManager.h"

#include "common/KeepFirstInstance.h"
#include "platform/backend/backend.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

#include <utility>
#include <vector>

using namespace platform;

namespace Quillmoor {

void EventsManager::Awake() {
    Common::KeepFirstInstance(_instance, *this);
    // Each flag is set at the first start of the installation and never again; a copy that
    // removes itself still runs this, to the same effect.
    const std::pair<const char*, const char*> flags[] = {{"FIRST_SESSION_V2", "FIRST SESSION"},
                                                         {"SECOND_SESSION", "SECOND SESSION"},
                                                         {"THIRD+_SESSION", "THIRD SESSION"}};
    auto& store = prefs::preferences();
    for (const auto& [key, line] : flags) {
        // A key that was never stored reads as 0, so its line is logged and the key set to 1; a
        // stored 1 skips both.
        if (store.get_int(key, 0) == 0) {
            log_info("events", line);
            store.set_int(key, 1);
        }
    }
}

// Takes the list by value, so it can add to it without touching the caller's. The scene goes in
// front: level_start for level 3 is sent as scene, then level with the text "3".
void EventsManager::Record(std::string_view name, std::vector<backend::EventParameter> parameters) {
    // Callers give a blank level name; the scene says which level it was.
    parameters.insert(parameters.begin(), {"scene", world().scene_name()});
    // The list is not used again here, so it is moved on rather than copied.
    backend::backend().log_event(name, std::move(parameters));
}

void EventsManager::LogLevelStartEvent(std::int32_t level) {
    Record("level_start", {{"level", std::to_string(level)}});
}

void EventsManager::LogLevelFinishEvent(const std::string& level) {
    Record("level_finish", {{"level", level}});
}

void EventsManager::LogLevelRestartEvent(std::int32_t level) {
    Record("level_restart", {{"level", std::to_string(level)}});
}

void EventsManager::LogPhaseStartedEvent(const std::string& levelName, const std::string& phase) {
    Record("phase_start", {{"level", levelName}, {"phase", phase}});
}

void EventsManager::LogPhaseFinishEvent(const std::string& levelName, const std::string& phase) {
    Record("phase_finish", {{"level", levelName}, {"phase", phase}});
}

void EventsManager::LogGoalFinishEvent(const std::string& levelName, const std::string& phase,
                                       std::int32_t goalIndex) {
    Record("goal_finish",
           {{"level", levelName}, {"phase", phase}, {"goal", std::to_string(goalIndex)}});
}

void EventsManager::Reflect(TypeBuilder<EventsManager>& t) {
    // Only the start and restart methods are registered by name; the phase, goal and finish
    // methods are not reachable through this table.
    t.method("LogLevelStartEvent", &EventsManager::LogLevelStartEvent)
        .method("LogLevelRestartEvent", &EventsManager::LogLevelRestartEvent);
}

} // namespace Quillmoor

// Registered under the short name, without the namespace, so lookups by name must use
// "EventsManager".
REGISTER_COMPONENT_AS(Quillmoor::EventsManager, "EventsManager");
