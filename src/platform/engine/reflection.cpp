/*
 * Keeps the table of component types and the bookkeeping that turns scene JSON into live fields.
 * Static registrations fill two maps, one by name and one by C++ type, that point at the same
 * TypeInfo. While a file is read, field readers report errors through LoadContext and queue object
 * references. resolve() has to run after the file's ids are added and while the queued handles
 * still sit at the same addresses, because the binders write through raw pointers. Lookups on a
 * type walk from it up through its bases.
 */
#include "platform/engine/reflection.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// A function-local static is built on first use, so registrations run by static initialisers in
// other files find a ready map whatever order those files start in.
std::map<std::string, TypeInfo*, std::less<>>& types_by_name() {
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}

std::map<std::type_index, TypeInfo*>& types_by_cpp_type() {
    static std::map<std::type_index, TypeInfo*> types;
    return types;
}

} // namespace

// ---- LoadContext ----

std::string LoadContext::where() const {
    std::string path;
    for (const auto& part : path_) {
        // Parts opening with a bracket attach without a dot: "stages", "[3]", "name" become
        // stages[3].name.
        if (!path.empty() && part.front() != '[' && part.front() != '(') {
            path += '.';
        }
        path += part;
    }
    return path;
}

void LoadContext::fail(std::string_view what) const {
    const std::string path = where();
    throw DataError(file_ + ": " + (path.empty() ? "" : path + ": ") + std::string(what));
}

std::size_t entry_index(const std::string& key, std::size_t size, LoadContext& ctx) {
    // At most nine digits pass, so stoul cannot overflow. A rejected key takes the value `size`,
    // which the range check below turns into the same error as an index past the end.
    const bool digits =
        !key.empty() && key.size() < 10 &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    const std::size_t index = digits ? std::stoul(key) : size;
    if (index >= size) {
        ctx.fail("'" + key + "' is no entry of the list (it has " + std::to_string(size) + ")");
    }
    return index;
}

void LoadContext::defer(std::string id, std::function<std::string(Object&)> bind) {
    // The path is rendered now, because the reader will have popped its parts by the time
    // resolve() reports an error.
    pending_.push_back({std::move(id), where(), std::move(bind)});
}

void LoadContext::add_id(const std::string& id, Object& object) {
    if (!ids_.emplace(id, &object).second) {
        fail("the id '" + id + "' is used twice");
    }
}

void LoadContext::resolve() {
    for (const auto& p : pending_) {
        // An id may go on to a descendant: "shop/door/knob" looks up "shop", then asks its
        // transform for "door/knob". Without a slash, substr takes the whole id.
        const auto slash = p.id.find('/');
        const std::string head = p.id.substr(0, slash);
        auto it = ids_.find(head);
        Object* target = it == ids_.end() ? nullptr : it->second;
        if (target && slash != std::string::npos) {
            Transform* t = target->transform().find(std::string_view(p.id).substr(slash + 1));
            target = t ? &t->object() : nullptr;
        }
        if (!target) {
            throw DataError(file_ + ": " + p.where + ": no object with id '" + p.id + "'");
        }
        if (std::string error = p.bind(*target); !error.empty()) {
            throw DataError(file_ + ": " + p.where + ": " + error);
        }
    }
    pending_.clear();
}

// ---- TypeInfo ----

const TypeInfo* TypeInfo::base() const {
    // void marks a type that declared no base. A declared base that was never registered also
    // gives null, which ends the walk up the chain.
    return base_index == std::type_index(typeid(void)) ? nullptr : detail::type_of(base_index);
}

bool TypeInfo::is(std::string_view type) const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        if (t->name == type) {
            return true;
        }
    }
    return false;
}

const MethodInfo* TypeInfo::find_method(std::string_view method) const {
    // The most derived type is searched first, so a method it registers hides a base's method of
    // the same name.
    for (const TypeInfo* t = this; t; t = t->base()) {
        if (auto it = t->methods.find(method); it != t->methods.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

bool TypeInfo::read_field(Component& c, std::string_view field, const Json& value,
                          LoadContext& ctx) const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        for (const auto& reader : t->readers) {
            // A reader returns false only when the key is not its own; a bad value under a
            // matching key throws instead of moving on to the bases.
            if (reader(c, field, value, ctx)) {
                return true;
            }
        }
    }
    return false;
}

void TypeInfo::remap(Component& c, const RemapContext& r) const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        for (const auto& remapper : t->remappers) {
            remapper(c, r);
        }
    }
}

// ---- Registry ----

void detail::register_type(std::type_index type, std::unique_ptr<TypeInfo> info) {
    // The registry owns every registration for the life of the process.
    static std::vector<std::unique_ptr<TypeInfo>> owned;
    // The maps hold raw pointers; moving the unique_ptr into `owned` leaves the TypeInfo at its
    // address, so they stay valid.
    types_by_name()[info->name] = info.get();
    types_by_cpp_type()[type] = info.get();
    owned.push_back(std::move(info));
}

const TypeInfo* detail::type_of(std::type_index type) {
    auto it = types_by_cpp_type().find(type);
    return it == types_by_cpp_type().end() ? nullptr : it->second;
}

const TypeInfo* find_type(std::string_view name) {
    auto it = types_by_name().find(name);
    return it == types_by_name().end() ? nullptr : it->second;
}

const std::map<std::string, TypeInfo*, std::less<>>& all_types() {
    return types_by_name();
}

// ---- Value codecs ----

void detail::read_floats(const Json& j, float* out, int count, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        ctx.fail("expected a list of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            ctx.fail("expected a list of " + std::to_string(count) + " numbers");
        }
        out[i] = j[i].get<float>();
    }
}

void Codec<Color>::read(const Json& j, Color& c, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length picks the form, and the short one leaves alpha at 255: "#FF8000" gives 1,
        // 0.502, 0, 1.
        const bool ok =
            (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
            (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) {
            ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float v[3];
        detail::read_floats(j, v, 3, ctx);
        c = {v[0], v[1], v[2], 1};
        return;
    }
    // Anything but a string or a three-element list lands here, so a wrong shape is reported as
    // needing 4 numbers.
    float v[4];
    detail::read_floats(j, v, 4, ctx);
    c = {v[0], v[1], v[2], v[3]};
}

// ---- Method arguments ----

template <> int detail::method_arg<int>(const MethodArg& a) {
    // An argument of the wrong kind becomes zero, false or an empty string in these conversions
    // instead of an error; a fractional number is truncated, 2.7 to 2.
    return a.value.is_number() ? a.value.get<int>() : 0;
}
template <> float detail::method_arg<float>(const MethodArg& a) {
    return a.value.is_number() ? a.value.get<float>() : 0.0f;
}
template <> double detail::method_arg<double>(const MethodArg& a) {
    return a.value.is_number() ? a.value.get<double>() : 0.0;
}
template <> bool detail::method_arg<bool>(const MethodArg& a) {
    return a.value.is_boolean() ? a.value.get<bool>() : false;
}
template <> std::string detail::method_arg<std::string>(const MethodArg& a) {
    return a.value.is_string() ? a.value.get<std::string>() : std::string();
}
template <> Handle<Object> detail::method_arg<Handle<Object>>(const MethodArg& a) {
    return a.object;
}

// The transform is read from an object's "transform" member, not from fields.
void Transform::Reflect(TypeBuilder<Transform>&) {}
REGISTER_COMPONENT(Transform);

} // namespace platform
