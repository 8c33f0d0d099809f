// The game's milestones (levels, stages and goals started and finished), recorded as analytics
// events through the hosted backend (locally: analytics.jsonl in the data folder, with the scene
// as a parameter), and the session flags
// that say how often this installation has been started ("FIRST_SESSION_V2", "SECOND_SESSION",
// "THIRD+_SESSION", each set to 1 once, at the first start). One lives for the whole run.
#pragma once

#include "platform/backend/backend.h"
#include "platform/engine/reflection.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoor {

class EventsManager : public platform::Behaviour {
public:
    inline static platform::Handle<EventsManager> _instance;

    void LogLevelStartEvent(std::int32_t level);
    void LogLevelFinishEvent(const std::string& level);
    void LogLevelRestartEvent(std::int32_t level);
    void LogPhaseStartedEvent(const std::string& levelName, const std::string& phase);
    void LogPhaseFinishEvent(const std::string& levelName, const std::string& phase);
    void LogGoalFinishEvent(const std::string& levelName, const std::string& phase,
                            std::int32_t goalIndex);

    void Awake() override;
    static void Reflect(platform::TypeBuilder<EventsManager>& t);

private:
    void Record(std::string_view name, std::vector<platform::backend::EventParameter> parameters);
};

} // namespace Quillmoor
