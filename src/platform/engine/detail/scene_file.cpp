#include "platform/engine/detail/scene_file.h"

#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "platform/files/files.h"

#include <set>

namespace platform::detail {

struct TreeAccess {
    static void add_child(Object& parent, std::shared_ptr<Object> child) {
        child->parent_ = &parent;
        parent.children_.push_back(std::move(child));
    }
    static void set_active_flag(Object& o, bool active) { o.active_ = active; }
    static bool active_flag(const Object& o) { return o.active_; }
    static void attach_quietly(Object& o, std::shared_ptr<Component> c) {
        c->object_ = &o;
        o.components_.push_back(std::move(c));
    }
    static void set_type(Component& c, const TypeInfo* type) { c.type_ = type; }
};

namespace {

const std::set<std::string, std::less<>>& object_keys() {
    static const std::set<std::string, std::less<>> keys{
        "id", "name", "active", "layer", "transform", "components", "children", "template", "set"};
    return keys;
}

void read_transform(const Json& j, Transform& t, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected an object with position, rotation and scale");
    }
    for (const auto& [key, value] : j.items()) {
        ctx.push(key);
        Vector3 v;
        if (key == "scale" && value.is_number()) {
            t.set_local_scale(Vector3(value.get<float>()));
        } else if (key == "position" || key == "rotation" || key == "scale") {
            detail::read_floats(value, &v[0], 3, ctx);
            if (key == "position") {
                t.set_local_position(v);
            } else if (key == "rotation") {
                t.set_local_euler_angles(v);
            } else {
                t.set_local_scale(v);
            }
        } else {
            ctx.fail("unknown member (expected position, rotation or scale)");
        }
        ctx.pop();
    }
}

void read_component_fields(const Json& j, Component& c, const TypeInfo& type, LoadContext& ctx) {
    for (const auto& [key, value] : j.items()) {
        if (key == "type") {
            continue;
        }
        ctx.push(key);
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (!b || !value.is_boolean()) {
                ctx.fail(b ? "expected true or false" : "this component has no enabled flag");
            }
            b->set_enabled(value.get<bool>());
        } else if (!type.read_field(c, key, value, ctx)) {
            ctx.fail("unknown field of " + type.name);
        }
        ctx.pop();
    }
}

void read_components(const Json& j, Object& o, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.fail("expected a list of components");
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& cj = j[i];
        ctx.push("components[" + std::to_string(i) + "]");
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.fail("expected a component {\"type\": \"Name\", ...}");
        }
        const std::string type_name = cj["type"].get<std::string>();
        const TypeInfo* type = find_type(type_name);
        if (!type || !type->create) {
            ctx.fail("unknown component type '" + type_name + "'");
        }
        auto component = type->create();
        TreeAccess::set_type(*component, type);
        Component& raw = *component;
        TreeAccess::attach_quietly(o, std::move(component));
        ctx.pop();
        ctx.push("components[" + std::to_string(i) + "](" + type_name + ")");
        read_component_fields(cj, raw, *type, ctx);
        ctx.pop();
    }
}

// Field overrides on an instanced template: {"Child/Path": {"Type": {field: value}}}.
void read_overrides(const Json& j, Object& root, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected {\"child/path\": {\"Type\": {fields}}}");
    }
    for (const auto& [path, by_type] : j.items()) {
        ctx.push("set[" + path + "]");
        Transform* target = path.empty() ? &root.transform() : root.transform().find(path);
        if (!target) {
            ctx.fail("the template has no child '" + path + "'");
        }
        if (!by_type.is_object()) {
            ctx.fail("expected {\"Type\": {fields}}");
        }
        for (const auto& [type_name, fields] : by_type.items()) {
            ctx.push(type_name);
            Component* c = target->object().get_component(type_name);
            if (!c) {
                ctx.fail("no such component on '" + target->object().name + "'");
            }
            if (!fields.is_object()) {
                ctx.fail("expected an object of fields");
            }
            read_component_fields(fields, *c, *c->type(), ctx);
            ctx.pop();
        }
        ctx.pop();
    }
}

std::shared_ptr<Object> read_object(World& world, const Json& j, LoadContext& ctx);

void read_children(World& world, const Json& j, Object& parent, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.fail("expected a list of objects");
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.push("children[" + std::to_string(i) + "]");
        TreeAccess::add_child(parent, read_object(world, j[i], ctx));
        ctx.pop();
    }
}

std::shared_ptr<Object> read_object(World& world, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected an object");
    }
    for (const auto& [key, value] : j.items()) {
        if (!object_keys().contains(key)) {
            ctx.fail("unknown member '" + key + "' of an object");
        }
    }
    std::shared_ptr<Object> o;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            ctx.fail("template: expected a resource path");
        }
        if (j.contains("components")) {
            ctx.fail("a template instance takes 'set' overrides, not components");
        }
        o = clone_tree(world, *world.require_template(j["template"].get<std::string>()));
    } else {
        o = std::make_shared<Object>(world, "Object");
    }
    if (j.contains("name")) {
        ctx.push("name");
        Codec<std::string>::read(j["name"], o->name, ctx);
        ctx.pop();
    }
    ctx.push("(" + o->name + ")");
    if (j.contains("id")) {
        if (!j["id"].is_string()) {
            ctx.fail("id: expected a string");
        }
        ctx.add_id(j["id"].get<std::string>(), *o);
    }
    if (j.contains("active")) {
        bool active = true;
        ctx.push("active");
        Codec<bool>::read(j["active"], active, ctx);
        ctx.pop();
        TreeAccess::set_active_flag(*o, active);
    }
    if (j.contains("layer")) {
        ctx.push("layer");
        Codec<std::string>::read(j["layer"], o->layer, ctx);
        ctx.pop();
    }
    if (j.contains("transform")) {
        ctx.push("transform");
        read_transform(j["transform"], o->transform(), ctx);
        ctx.pop();
    }
    if (j.contains("components")) {
        read_components(j["components"], *o, ctx);
    }
    if (j.contains("set")) {
        read_overrides(j["set"], *o, ctx);
    }
    if (j.contains("children")) {
        read_children(world, j["children"], *o, ctx);
    }
    ctx.pop();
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
    remap.add(&original, &copy);
    remap.add(&ot, &ct);
    for (const auto& c : original.components()) {
        if (c.get() == &ot) {
            continue;
        }
        const TypeInfo* type = c->type();
        if (!type) {
            continue;
        }
        auto made = type->clone(*c);
        TreeAccess::set_type(*made, type);
        remap.add(c.get(), made.get());
        TreeAccess::attach_quietly(copy, std::move(made));
    }
    for (const auto& child : original.children()) {
        auto child_copy = std::make_shared<Object>(world, child->name);
        clone_into(world, *child, *child_copy, remap);
        TreeAccess::add_child(copy, std::move(child_copy));
    }
}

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
    const Json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        ctx.push("objects[" + std::to_string(i) + "]");
        roots.push_back(read_object(world, objects[i], ctx));
        ctx.pop();
    }
    ctx.resolve();
    return roots;
}

std::shared_ptr<Object> clone_tree(World& world, const Object& original) {
    auto copy = std::make_shared<Object>(world, original.name);
    RemapContext remap;
    clone_into(world, original, *copy, remap);
    remap_tree(*copy, remap);
    return copy;
}

} // namespace platform::detail
