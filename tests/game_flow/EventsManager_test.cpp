/*
 * Checks the session flags that the events manager stores at start-up and the analytics events its
 * hooks send. start() stands for a launch of the game by adding a manager to the same world, and
 * returns what was logged meanwhile. Flags persist in the preferences between such starts, while a
 * fake backend records the events for comparison.
 */
#include "game_flow/EventsManager.h"
#include "platform/backend/fake_backend.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using Quillmoor::EventsManager;
using testing::ElementsAre;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

class EventsManagerTest : public testing::Test {
protected:
    EventsManagerTest() {
        // Drops whatever store an earlier test left, so the flags begin unset; the destructor does
        // the same for the tests that follow.
        prefs::set_preferences(nullptr);
        world.assets.write("scenes/A.json", R"({"objects": []})");
        world->open_scene(0);
    }
    ~EventsManagerTest() override { prefs::set_preferences(nullptr); }
    // Starts the game once: an events manager is created; returns the log lines it wrote.
    std::vector<std::string> start() {
        // Captures for the length of this call, so the lines of one start don't mix with those of
        // another.
        LogCapture log;
        world->create_object("Events").add_component<EventsManager>();
        return log.lines;
    }
    // The fallback of -1 tells a missing flag from one stored as 0.
    int flag(const char* key) { return prefs::preferences().get_int(key, -1); }
    TestWorld world{{"A"}, 0.1};
};

TEST_F(EventsManagerTest, TheFirstStartSetsAllThreeSessionFlagsAndLaterStartsNone) {
    EXPECT_THAT(start(), ElementsAre("events: FIRST SESSION", "events: SECOND SESSION",
                                     "events: THIRD SESSION"));
    // A value other than 1 shows that a later start leaves an existing flag alone and doesn't
    // write 1 over it.
    prefs::preferences().set_int("FIRST_SESSION_V2", 2);
    EXPECT_TRUE(start().empty()) << "a copy changes nothing, and the review step's 2 stays";
    EXPECT_EQ(flag("FIRST_SESSION_V2"), 2);
    EXPECT_EQ(flag("SECOND_SESSION"), 1);
    EXPECT_EQ(flag("THIRD+_SESSION"), 1);
    Object* first = &EventsManager::_instance->object();
    // The copy is still present right after start(); its removal takes effect during this frame.
    world.frames(1);
    int alive = 0;
    for (const auto& root : world->roots()) {
        alive += root->name == "Events";
    }
    EXPECT_EQ(alive, 1) << "the copy removed itself";
    EXPECT_EQ(&EventsManager::_instance->object(), first);
}

TEST_F(EventsManagerTest, ADeletedFlagIsSetAgainAlone) {
    start();
    world.frames(1);
    // With one key gone and two still stored, the next start has to treat each flag separately.
    prefs::preferences().delete_key("SECOND_SESSION");
    EXPECT_THAT(start(), ElementsAre("events: SECOND SESSION"));
    EXPECT_EQ(flag("SECOND_SESSION"), 1);
}

TEST_F(EventsManagerTest, EachHookRecordsOneEventWithItsArguments) {
    auto fake = std::make_unique<backend::FakeBackend>();
    // Ownership moves to the backend registry on the next line, so this plain pointer is what
    // remains for reading the recorded events.
    backend::FakeBackend* analytics = fake.get();
    backend::set_backend(std::move(fake));
    start();
    EventsManager& events = *EventsManager::_instance;
    events.LogLevelStartEvent(3);
    events.LogLevelRestartEvent(3);
    events.LogPhaseStartedEvent(" ", "Add flour");
    events.LogGoalFinishEvent(" ", "Add flour", 1);
    events.LogPhaseFinishEvent(" ", "Add flour");
    events.LogLevelFinishEvent(" ");
    std::vector<std::string> lines;
    for (const auto& e : analytics->events) {
        std::string line = e.name;
        for (const auto& p : e.parameters) {
            line += " " + p.name + "=" + p.value;
        }
        lines.push_back(line);
    }
    // Replaces the fake once its events are copied into lines; the analytics pointer must not be
    // used from here on.
    backend::set_backend(nullptr);
    // The scene comes from the open scene, not from an argument. A level of one space leaves two
    // spaces before "phase=": its own and the separator.
    EXPECT_THAT(lines, ElementsAre("level_start scene=A level=3", "level_restart scene=A level=3",
                                   "phase_start scene=A level=  phase=Add flour",
                                   "goal_finish scene=A level=  phase=Add flour goal=1",
                                   "phase_finish scene=A level=  phase=Add flour",
                                   "level_finish scene=A level= "));
}

} // namespace
