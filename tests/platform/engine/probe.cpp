/*
 * Implements a component that appends its lifecycle calls to one shared list, and registers it
 * under reflected names so that scene files can place it, set its fields and call its methods.
 */
#include "platform/engine/probe.h"

#include "platform/engine/world.h"

namespace testing_support {

std::vector<std::string>& TestProbe::calls() {
    static std::vector<std::string> list;
    return list;
}

void TestProbe::Awake() {
    note("Awake");
    // Lets a test destroy an object from within its own Awake.
    if (destroy_self_in_awake) {
        world().destroy(object());
    }
}

void TestProbe::Reflect(platform::TypeBuilder<TestProbe>& t) {
    t.field("tag", &TestProbe::tag)
        .field("value", &TestProbe::value)
        .field("other", &TestProbe::other)
        .field("peer", &TestProbe::peer)
        .field("points", &TestProbe::points)
        .field("actions", &TestProbe::actions)
        .field("destroySelfInAwake", &TestProbe::destroy_self_in_awake)
        .method("Ping", &TestProbe::Ping)
        .method("Add", &TestProbe::Add);
}

REGISTER_COMPONENT(TestProbe);

} // namespace testing_support
