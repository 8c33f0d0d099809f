/*
 * Turns calls configured as JSON into method calls on live objects. The codec stores names and
 * handles, and resolve looks the component and method up again each time they are needed. Invoke
 * and problems share resolve, so a scene check reports the same messages that a run would log.
 * Object references are filled in by the load context or moved to copies by remap, and either has
 * to happen before the list is invoked.
 */
#include "platform/engine/action_list.h"

#include "platform/engine/log.h"
#include "platform/engine/members.h"

namespace platform {
namespace {

// The component a call goes to and its method; `error` says why there is none.
struct Resolved {
    Component* component = nullptr;
    const MethodInfo* method = nullptr;
    // Empty together with a null method marks one valid case: SetActive on the object itself.
    std::string error;
};

// The calls an action can make on the target object itself rather than on a component.
bool is_object_call(const ActionCall& call) {
    return call.component == "Object";
}

Resolved resolve(const ActionCall& call) {
    Object* target = call.target.get();
    if (!target) {
        return {nullptr, nullptr, "action '" + call.method + "': the target is gone"};
    }
    if (is_object_call(call)) {
        return {nullptr, nullptr,
                call.method == "SetActive" ? ""
                                           : "action on '" + target->name +
                                                 "': objects have no method '" + call.method + "'"};
    }
    for (const auto& c : target->components()) {
        // An empty component name accepts any typed component. The search goes on past a matching
        // component that lacks the method, and the first one that has it wins.
        if (!c->type() || (!call.component.empty() && !c->type()->is(call.component))) {
            continue;
        }
        if (const MethodInfo* m = c->type()->find_method(call.method)) {
            return {c.get(), m, ""};
        }
    }
    return {nullptr, nullptr,
            "action on '" + target->name + "': no method '" + call.method + "'" +
                (call.component.empty() ? "" : " on " + call.component)};
}

} // namespace

void ActionList::Invoke() const {
    // A call may change the list's owner (even destroy it): iterate over a copy.
    const std::vector<ActionCall> snapshot = calls;
    for (const auto& call : snapshot) {
        // Resolved right before its own call, not up front, because an earlier call in the list
        // may have removed this target or changed its components.
        Resolved r = resolve(call);
        if (is_object_call(call) && r.error.empty()) {
            // An argument that is absent or not a boolean counts as false, so SetActive with 1
            // deactivates the target.
            call.target->set_active(call.arg.value.is_boolean() && call.arg.value.get<bool>());
            continue;
        }
        if (!r.method) {
            log_error("engine", r.error);
            continue;
        }
        r.method->call(*r.component, call.arg);
    }
}

std::vector<std::string> ActionList::problems() const {
    std::vector<std::string> found;
    for (const auto& call : calls) {
        // Both tests are needed: SetActive has no method either, but its error is empty.
        if (Resolved r = resolve(call); !r.method && !r.error.empty()) {
            found.push_back(r.error);
        }
    }
    return found;
}

void Codec<ActionList>::read(const Json& j, ActionList& list, LoadContext& ctx) {
    // Clearing first makes the resize below create fresh calls, so no component or argument of an
    // earlier read survives.
    list.calls.clear();
    // Sized first so that references queued for the calls keep their addresses.
    list.calls.resize(j.is_array() ? j.size() : 0);
    for_each_element(j, ctx, [&](const Json& a, std::size_t i) {
        ActionCall& call = list.calls[i];
        expect_members(a, ctx, "an action", {"target", "method", "arg"}, {"target", "method"});
        read_member(a, "method", call.method, ctx);
        const Json& target = a["target"];
        if (target.is_object() && target.contains("component")) {
            if (!target["component"].is_string()) {
                ctx.fail("target.component: expected a component type name");
            }
            call.component = target["component"].get<std::string>();
        }
        Json object_ref = target;
        if (object_ref.is_object()) {
            // The handle codec gets the reference alone: {"ref": "egg", "component": "Goal"} is
            // passed on as {"ref": "egg"}. A copy is edited because the document is const.
            object_ref.erase("component");
        }
        {
            MemberScope scope(ctx, "target");
            Codec<Handle<Object>>::read(object_ref, call.target, ctx);
        }
        if (a.contains("arg")) {
            const Json& arg = a["arg"];
            // An object with "ref" is read as a reference. Any other value, including an object
            // without that key, is stored as raw JSON for the method to interpret.
            if (arg.is_object() && arg.contains("ref")) {
                read_member(a, "arg", call.arg.object, ctx);
            } else {
                call.arg.value = arg;
            }
        }
    });
}

// Both handles have to be moved, or the list in a cloned tree would go on acting on the objects of
// the original.
void Codec<ActionList>::remap(ActionList& list, const RemapContext& r) {
    for (auto& call : list.calls) {
        Codec<Handle<Object>>::remap(call.target, r);
        Codec<Handle<Object>>::remap(call.arg.object, r);
    }
}

} // namespace platform
