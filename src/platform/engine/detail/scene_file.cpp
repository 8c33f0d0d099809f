/*
 * Builds object trees from JSON and copies existing ones. read_object_file parses a file and calls
 * read_object for each root, which descends through the children; references are resolved in one
 * step after the last root is read. An object that names a template starts as a clone of it and
 * then takes the overrides under "set". Cloning has two passes that share a RemapContext:
 * clone_into copies and records which copy belongs to which original, then remap_tree redirects
 * references inside the copies. TreeAccess sets the links and flags directly in both cases.
 */
#include "platform/engine/detail/scene_file.h"

#include "platform/engine/members.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "platform/files/files.h"

#include <filesystem>

namespace platform::detail {

struct TreeAccess {
    static void add_child(Object& parent, std::shared_ptr<Object> child) {
        // The child is owned by the parent's list and points back with a plain pointer. The back
        // pointer is set first because child is empty after the move.
        child->parent_ = &parent;
        parent.children_.push_back(std::move(child));
    }
    static void set_active_flag(Object& o, bool active) { o.active_ = active; }
    static bool active_flag(const Object& o) { return o.active_; }
    static void attach_quietly(Object& o, std::shared_ptr<Component> c) {
        // Set before the move, after which c no longer points at the component.
        c->object_ = &o;
        o.components_.push_back(std::move(c));
    }
    static void set_type(Component& c, const TypeInfo* type) { c.type_ = type; }
};

namespace {

void read_transform(const Json& j, Transform& t, LoadContext& ctx) {
    expect_members(j, ctx, "a transform", {"position", "rotation", "scale"});
    Vector3 v;
    if (read_member(j, "position", v, ctx)) {
        t.set_local_position(v);
    }
    if (read_member(j, "rotation", v, ctx)) {
        t.set_local_euler_angles(v);
    }
    // A plain number is accepted beside the vector form, so it has to be tested before read_member
    // tries to read a vector.
    if (j.contains("scale") && j["scale"].is_number()) {
        t.set_local_scale(Vector3(j["scale"].get<float>()));
    } else if (read_member(j, "scale", v, ctx)) {
        t.set_local_scale(v);
    }
}

// Every picture a value names ("sprites/..." strings, also inside lists and records) must be
// an SVG file of the game's data, so that a level with a misspelt picture fails as it loads
// instead of showing a hole.
void check_pictures(const Json& value, const World& world, LoadContext& ctx) {
    if (value.is_string()) {
        const std::string& path = value.get_ref<const std::string&>();
        // Other strings are ordinary text and pass unchecked, so a picture path is recognised by
        // this prefix alone.
        if (!path.starts_with("sprites/")) {
            return;
        }
        if (!path.ends_with(".svg")) {
            ctx.fail("the picture '" + path + "' is not an SVG file");
        }
        std::error_code error;
        // With the error code overload, a file system error gives false instead of throwing, and
        // ends in the same message as a missing file.
        if (!std::filesystem::is_regular_file(world.config().assets / path, error)) {
            ctx.fail("no picture '" + path + "'");
        }
    } else if (value.is_array()) {
        for_each_element(value, ctx, [&](const Json& element, std::size_t) {
            check_pictures(element, world, ctx);
        });
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            // Adds the key to the error location, so a bad path deep inside a record can be found.
            MemberScope scope(ctx, key);
            check_pictures(member, world, ctx);
        }
    }
}

void read_component_fields(const Json& j, Component& c, const TypeInfo& type, const World& world,
                           LoadContext& ctx) {
    for (const auto& [key, value] : j.items()) {
        if (key == "type") {
            continue;
        }
        MemberScope scope(ctx, key);
        // The flag belongs to Behaviour and is set through set_enabled, so it is taken out before
        // the type's own fields are tried. A component that is not a Behaviour fails here.
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (!b || !value.is_boolean()) {
                ctx.fail(b ? "expected true or false" : "this component has no enabled flag");
            }
            b->set_enabled(value.get<bool>());
        } else if (!type.read_field(c, key, value, ctx)) {
            ctx.fail("unknown field of " + type.name);
        } else {
            check_pictures(value, world, ctx);
        }
    }
}

void read_components(const Json& j, Object& o, const World& world, LoadContext& ctx) {
    for_each_element(j, "components", ctx, [&](const Json& cj, std::size_t) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.fail("expected a component {\"type\": \"Name\", ...}");
        }
        const std::string type_name = cj["type"].get<std::string>();
        const TypeInfo* type = find_type(type_name);
        // A registered type without a create function cannot be made from a file and gets the same
        // message as an unknown one.
        if (!type || !type->create) {
            ctx.fail("unknown component type '" + type_name + "'");
        }
        auto component = type->create();
        TreeAccess::set_type(*component, type);
        // Taken before the move empties the pointer. The component gets its type and object before
        // its fields are read, so field readers find both in place.
        Component& raw = *component;
        TreeAccess::attach_quietly(o, std::move(component));
        MemberScope typed(ctx, "(" + type_name + ")");
        read_component_fields(cj, raw, *type, world, ctx);
    });
}

// Field overrides on an instanced template: {"Child/Path": {"Type": {field: value}}}.
void read_overrides(const Json& j, Object& root, const World& world, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected {\"child/path\": {\"Type\": {fields}}}");
    }
    for (const auto& [path, by_type] : j.items()) {
        MemberScope scope(ctx, "set[" + path + "]");
        // An empty key addresses the template's root, and others are paths below it: "Lid/Icon" is
        // the child Icon of the root's child Lid.
        Transform* target = path.empty() ? &root.transform() : root.transform().find(path);
        if (!target) {
            ctx.fail("the template has no child '" + path + "'");
        }
        if (!by_type.is_object()) {
            ctx.fail("expected {\"Type\": {fields}}");
        }
        for (const auto& [type_name, fields] : by_type.items()) {
            MemberScope typed(ctx, type_name);
            Component* c = target->object().get_component(type_name);
            if (!c) {
                ctx.fail("no such component on '" + target->object().name + "'");
            }
            if (!fields.is_object()) {
                ctx.fail("expected an object of fields");
            }
            // Fields that are not listed keep the values cloned from the template, since the
            // existing component is written over and not replaced.
            read_component_fields(fields, *c, *c->type(), world, ctx);
        }
    }
}

std::shared_ptr<Object> read_object(World& world, const Json& j, LoadContext& ctx);

void read_children(World& world, const Json& j, Object& parent, LoadContext& ctx) {
    for_each_element(j, "children", ctx, [&](const Json& child, std::size_t) {
        TreeAccess::add_child(parent, read_object(world, child, ctx));
    });
}

std::shared_ptr<Object> read_object(World& world, const Json& j, LoadContext& ctx) {
    expect_members(j, ctx, "an object",
                   {"id", "name", "active", "layer", "transform", "components", "children",
                    "template", "set"});
    std::shared_ptr<Object> o;
    std::string template_path;
    if (read_member(j, "template", template_path, ctx)) {
        if (j.contains("components")) {
            ctx.fail("a template instance takes 'set' overrides, not components");
        }
        std::shared_ptr<const Object> original;
        try {
            original = world.require_template(template_path);
        } catch (const DataError& e) {
            // Where the template is placed, then what is wrong with it.
            MemberScope scope(ctx, "template");
            ctx.fail(e.what());
        }
        // The template stays untouched: overrides and the members below are applied to this copy.
        // Its inner references already point within the copy when clone_tree returns.
        o = clone_tree(world, *original);
    } else {
        o = std::make_shared<Object>(world, "Object");
    }
    read_member(j, "name", o->name, ctx);
    // The name is read first so that the messages from here on can carry it. Without one, the
    // template's name or "Object" is shown.
    MemberScope named(ctx, "(" + o->name + ")");
    if (std::string id; read_member(j, "id", id, ctx)) {
        ctx.add_id(id, *o);
    }
    // An absent member leaves the flag of the template or the new object as it is. The flag is
    // written directly, without going through set_active.
    if (bool active = true; read_member(j, "active", active, ctx)) {
        TreeAccess::set_active_flag(*o, active);
    }
    read_member(j, "layer", o->layer, ctx);
    if (j.contains("transform")) {
        MemberScope scope(ctx, "transform");
        read_transform(j["transform"], o->transform(), ctx);
    }
    read_components(j, *o, world, ctx);
    // Comes before read_children, so override paths see the template's children and not those this
    // entry adds. Swapping the two would let a path match an added child.
    if (j.contains("set")) {
        read_overrides(j["set"], *o, world, ctx);
    }
    // For a template instance, these children are appended after the cloned ones.
    read_children(world, j, *o, ctx);
    return o;
}

void clone_into(World& world, const Object& original, Object& copy, RemapContext& remap) {
    copy.layer = original.layer;
    TreeAccess::set_active_flag(copy, TreeAccess::active_flag(original));
    const Transform& ot = original.transform();
    Transform& ct = copy.transform();
    ct.set_local_position(ot.local_position());
    ct.set_local_rotation(ot.local_rotation());
    ct.set_local_scale(ot.local_scale());
    // The transform is recorded as well as the object, since a reference may point at either.
    remap.add(&original, &copy);
    remap.add(&ot, &ct);
    for (const auto& c : original.components()) {
        // The new object already has its own transform, whose values were copied above. Cloning
        // this one would give the object a second.
        if (c.get() == &ot) {
            continue;
        }
        const TypeInfo* type = c->type();
        // Without type information there is no clone function, so such a component is left out of
        // the copy.
        if (!type) {
            continue;
        }
        // References inside the clone may still name parts of the original until remap_tree runs.
        auto made = type->clone(*c);
        TreeAccess::set_type(*made, type);
        remap.add(c.get(), made.get());
        TreeAccess::attach_quietly(copy, std::move(made));
    }
    for (const auto& child : original.children()) {
        // The name is given here because clone_into does not copy it; clone_tree does the same for
        // the root.
        auto child_copy = std::make_shared<Object>(world, child->name);
        clone_into(world, *child, *child_copy, remap);
        TreeAccess::add_child(copy, std::move(child_copy));
    }
}

// Runs after the whole tree is copied, because a component may refer to a child or sibling whose
// copy is made later than its own. Remapping during the first pass would miss those.
void remap_tree(Object& o, const RemapContext& remap) {
    for (const auto& c : o.components()) {
        if (c->type()) {
            c->type()->remap(*c, remap);
        }
    }
    for (const auto& child : o.children()) {
        remap_tree(*child, remap);
    }
}

} // namespace

std::optional<std::string> read_text_file(const std::filesystem::path& file) {
    return files::read_file(file, files::kMaxDataFileBytes).bytes;
}

Json read_json_file(const std::filesystem::path& file, const std::string& display_name) {
    // A failed read and bad syntax both leave as DataError, so callers catch one type, and the
    // message starts with the display name instead of the full path.
    const files::ReadResult read = files::read_file(file, files::kMaxDataFileBytes);
    if (!read.bytes) {
        throw DataError(display_name + ": " + read.error);
    }
    try {
        return files::parse_json<Json>(*read.bytes);
    } catch (const files::JsonSyntaxError& e) {
        throw DataError(display_name + ":" + e.what());
    }
}

std::vector<std::shared_ptr<Object>>
read_object_file(World& world, const std::filesystem::path& file, const std::string& display_name) {
    const Json doc = read_json_file(file, display_name);
    LoadContext ctx(display_name);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.fail("expected {\"objects\": [...]}");
    }
    std::vector<std::shared_ptr<Object>> roots;
    for_each_element(doc, "objects", ctx, [&](const Json& object, std::size_t) {
        // Growing the list moves shared pointers and not the objects, so addresses queued in ctx
        // for later resolving stay valid.
        roots.push_back(read_object(world, object, ctx));
    });
    // Must wait for the last root: an object in the first root may refer to an id that is defined
    // in the last one.
    ctx.resolve();
    return roots;
}

std::shared_ptr<Object> clone_tree(World& world, const Object& original) {
    auto copy = std::make_shared<Object>(world, original.name);
    // A fresh map for each clone keeps two instances of one template from being linked to each
    // other's parts.
    RemapContext remap;
    clone_into(world, original, *copy, remap);
    remap_tree(*copy, remap);
    return copy;
}

} // namespace platform::detail
