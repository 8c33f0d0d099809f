// Action lists: calls configured in scene data (target, method, fixed argument) that a
// component invokes at a defined moment, such as a snapped ingredient completing a goal.
#pragma once

#include "platform/engine/reflection.h"

#include <string>
#include <vector>

namespace platform {

// One configured call: a method of a component on a target object, with an optional argument.
struct ActionCall {
    Handle<Object> target;
    // The component type to call; empty: the first component of the target that has `method`;
    // "Object": the target object itself, whose one method is "SetActive" (arg true/false).
    std::string component;
    std::string method;
    MethodArg arg;
};

// An ordered list of calls. In files: [{"target": {"ref": "id", "component": "Type"},
// "method": "Name", "arg": 0}]; "arg" may be a value or an object reference, or absent.
class ActionList {
public:
    std::vector<ActionCall> calls;

    // Makes every call in order; a missing target or an unknown method is logged and skipped.
    void Invoke() const;
    // Problems a scene check reports: calls whose method does not exist on their target.
    std::vector<std::string> problems() const;
    bool empty() const { return calls.empty(); }
};

template <> struct Codec<ActionList> {
    static void read(const Json& j, ActionList& list, LoadContext& ctx);
    static void remap(ActionList& list, const RemapContext& r);
};

} // namespace platform
