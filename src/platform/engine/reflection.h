// The reflection registry: every component type's fields (read from scene files, copied by
// instantiation) and its methods (called by name from action lists, timed invocations and
// animation events).
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

using Json = nlohmann::ordered_json;

// A problem in a data file; the message names the file and where.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path part that names element `index` of a list: "[3]".
inline std::string index_part(std::size_t index) {
    // Built by appending: GCC 12 reports a false overlap (-Wrestrict) for "[" + std::string.
    std::string part = "[";
    part += std::to_string(index);
    part += ']';
    return part;
}

// State of one file being read: where we are (for errors) and references still to resolve.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    // Enters a member or element of the path used in error messages.
    void push(std::string part) { path_.push_back(std::move(part)); }
    void pop() { path_.pop_back(); }
    // Throws a DataError naming the file, the current path and `what`.
    [[noreturn]] void fail(std::string_view what) const;
    // Queues a reference to object `id` to be resolved once the whole file is read; `bind`
    // stores it and returns an error message, or "" when the object fits.
    void defer(std::string id, std::function<std::string(Object&)> bind);
    // Registers an object id of this file.
    void add_id(const std::string& id, Object& object);
    // Resolves every queued reference; unknown ids are errors.
    void resolve();
    const std::string& file() const { return file_; }

private:
    struct Pending {
        std::string id;
        std::string where;
        std::function<std::string(Object&)> bind;
    };
    std::string where() const;
    std::string file_;
    std::vector<std::string> path_;
    std::unordered_map<std::string, Object*> ids_;
    std::vector<Pending> pending_;
};

// The entry of a list of `size` entries that `key` (a whole number, such as "2") names;
// fails naming the key when it is no index of the list.
std::size_t entry_index(const std::string& key, std::size_t size, LoadContext& ctx);

// Maps originals to copies while a tree is instantiated.
class RemapContext {
public:
    void add(const void* original, void* copy) { map_[original] = copy; }
    // The copy of `original`, or null if it lies outside the copied tree.
    void* find(const void* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const void*, void*> map_;
};

// How a value of type T is read from JSON and how its references are remapped.
template <class T, class Enable = void> struct Codec;

// Enumerations read by name; specialise with a table of {value, "Name"} pairs.
template <class E> struct EnumNames;

// A list of fields of a record or component type.
template <class T> class Fields {
public:
    struct Field {
        std::string name;
        std::function<void(T&, const Json&, LoadContext&)> read;
        std::function<void(T&, const RemapContext&)> remap;
    };
    // Declares member `member` under JSON name `name`.
    template <class F> Fields& field(std::string name, F T::*member) {
        fields_.push_back(
            {std::move(name),
             [member](T& t, const Json& j, LoadContext& ctx) { Codec<F>::read(j, t.*member, ctx); },
             [member](T& t, const RemapContext& r) { Codec<F>::remap(t.*member, r); }});
        return *this;
    }
    const std::vector<Field>& list() const { return fields_; }
    const Field* find(std::string_view name) const {
        for (const auto& f : fields_) {
            if (f.name == name) {
                return &f;
            }
        }
        return nullptr;
    }

private:
    std::vector<Field> fields_;
};

// The fields of a plain record type R that declares `static void Reflect(Fields<R>&)`.
template <class R> const Fields<R>& record_fields() {
    static const Fields<R> fields = [] {
        Fields<R> f;
        R::Reflect(f);
        return f;
    }();
    return fields;
}

template <class R>
concept Reflected = requires(Fields<R>& f) {
    R::Reflect(f);
};

// Reads the members of JSON object `j` into record `r`; unknown members are errors.
template <class R> void read_record(const Json& j, R& r, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected an object");
    }
    const auto& fields = record_fields<R>();
    for (const auto& [key, value] : j.items()) {
        const auto* field = fields.find(key);
        if (!field) {
            ctx.fail("unknown field '" + key + "'");
        }
        ctx.push(key);
        field->read(r, value, ctx);
        ctx.pop();
    }
}

// An argument given to a method called by name: a JSON value, or an object reference.
struct MethodArg {
    Json value;
    Handle<Object> object;
};

// A method callable by name on a component.
struct MethodInfo {
    std::string name;
    // Whether the method takes one argument.
    bool takes_argument = false;
    std::function<void(Component&, const MethodArg&)> call;
};

// Everything the engine knows of one component type.
struct TypeInfo {
    std::string name;
    // The registered base type, looked up on use (registration order across files is unknown).
    std::type_index base_index = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    std::function<std::shared_ptr<Component>(const Component&)> clone;
    std::vector<std::function<bool(Component&, std::string_view, const Json&, LoadContext&)>>
        readers;
    std::vector<std::function<void(Component&, const RemapContext&)>> remappers;
    std::vector<std::string> field_names;
    std::map<std::string, MethodInfo, std::less<>> methods;

    // The registered base type, or null.
    const TypeInfo* base() const;
    // Whether this type is `type` or derives from it.
    bool is(std::string_view type) const;
    // A method of this type or its bases, or null.
    const MethodInfo* find_method(std::string_view method) const;
    // Reads one field; false when no such field exists on the type or its bases.
    bool read_field(Component& c, std::string_view field, const Json& value,
                    LoadContext& ctx) const;
    // Remaps every reference field of a fresh copy.
    void remap(Component& c, const RemapContext& r) const;
};

namespace detail {
template <class A> A method_arg(const MethodArg& arg);
void register_type(std::type_index type, std::unique_ptr<TypeInfo> info);
const TypeInfo* type_of(std::type_index type);
} // namespace detail

// Looks up a registered component type by name.
const TypeInfo* find_type(std::string_view name);
// The registration of C++ type T, or null.
template <class T> const TypeInfo* type_of() {
    return detail::type_of(std::type_index(typeid(T)));
}
// Every registered type, by name.
const std::map<std::string, TypeInfo*, std::less<>>& all_types();

// Builds the registration of component type C inside its static Reflect function.
template <class C> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    // Declares field `member` under name `name`.
    template <class F> TypeBuilder& field(std::string name, F C::*member) {
        info_.field_names.push_back(name);
        info_.readers.push_back(
            [name, member](Component& c, std::string_view key, const Json& j, LoadContext& ctx) {
                if (key != name) {
                    return false;
                }
                Codec<F>::read(j, static_cast<C&>(c).*member, ctx);
                return true;
            });
        info_.remappers.push_back([member](Component& c, const RemapContext& r) {
            Codec<F>::remap(static_cast<C&>(c).*member, r);
        });
        return *this;
    }
    // Declares a method callable by name, with no argument or one.
    template <class R> TypeBuilder& method(std::string name, R (C::*fn)()) {
        info_.methods[name] = {
            name, false, [fn](Component& c, const MethodArg&) { (static_cast<C&>(c).*fn)(); }};
        return *this;
    }
    template <class R, class A> TypeBuilder& method(std::string name, R (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.methods[name] = {name, true, [fn](Component& c, const MethodArg& arg) {
                                   (static_cast<C&>(c).*fn)(detail::method_arg<Arg>(arg));
                               }};
        return *this;
    }
    // Two arguments come from a JSON list of two values ("arg": [3, 0]).
    template <class R, class A, class B> TypeBuilder& method(std::string name, R (C::*fn)(A, B)) {
        using ArgA = std::remove_cvref_t<A>;
        using ArgB = std::remove_cvref_t<B>;
        info_.methods[name] = {
            name, true, [fn](Component& c, const MethodArg& arg) {
                const bool pair = arg.value.is_array() && arg.value.size() == 2;
                (static_cast<C&>(c).*
                 fn)(detail::method_arg<ArgA>({pair ? arg.value[0] : Json(), {}}),
                     detail::method_arg<ArgB>({pair ? arg.value[1] : Json(), {}}));
            }};
        return *this;
    }
    // Declares that C derives from registered type B (fields, methods and name lookups).
    template <class B> TypeBuilder& base() {
        info_.base_index = std::type_index(typeid(B));
        return *this;
    }

private:
    TypeInfo& info_;
};

// Registers component type C under `name`; C declares `static void Reflect(TypeBuilder<C>&)`.
// An abstract type is registered for its fields and for lookups by name, but cannot be made.
template <class C> bool register_component(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    if constexpr (!std::is_abstract_v<C>) {
        info->create = [] { return std::make_shared<C>(); };
        info->clone = [](const Component& c) -> std::shared_ptr<Component> {
            if constexpr (std::is_copy_constructible_v<C>) {
                return std::make_shared<C>(static_cast<const C&>(c));
            } else {
                return std::make_shared<C>();
            }
        };
    }
    TypeBuilder<C> builder(*info);
    C::Reflect(builder);
    detail::register_type(std::type_index(typeid(C)), std::move(info));
    return true;
}

#define PLATFORM_CONCAT_INNER(a, b) a##b
#define PLATFORM_CONCAT(a, b) PLATFORM_CONCAT_INNER(a, b)
// Registers a component type by its C++ name; place it in the type's source file.
#define REGISTER_COMPONENT(Type)                                                                   \
    static const bool PLATFORM_CONCAT(registered_component_, __LINE__) =                           \
        ::platform::register_component<Type>(#Type)
// Registers a component type under an explicit name (for types inside namespaces).
#define REGISTER_COMPONENT_AS(Type, Name)                                                          \
    static const bool PLATFORM_CONCAT(registered_component_, __LINE__) =                           \
        ::platform::register_component<Type>(Name)

// ---- Codecs of the common value types ----

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_number()) {
            ctx.fail("expected a number");
        }
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) {
                ctx.fail("expected a whole number");
            }
            const bool fits =
                j.is_number_unsigned()
                    ? j.get<std::uint64_t>() <=
                          static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                    : j.get<std::int64_t>() >=
                              static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                          j.get<std::int64_t>() <=
                              static_cast<std::int64_t>(std::numeric_limits<T>::max());
            if (!fits) {
                ctx.fail("the number is out of range");
            }
        }
        v = j.get<T>();
    }
    static void remap(T&, const RemapContext&) {}
};

template <> struct Codec<bool> {
    static void read(const Json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.fail("expected true or false");
        }
        v = j.get<bool>();
    }
    static void remap(bool&, const RemapContext&) {}
};

template <> struct Codec<std::string> {
    static void read(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) {
            ctx.fail("expected a string");
        }
        v = j.get<std::string>();
    }
    static void remap(std::string&, const RemapContext&) {}
};

namespace detail {
void read_floats(const Json& j, float* out, int count, LoadContext& ctx);
}

template <int N> struct Codec<glm::vec<N, float, glm::defaultp>> {
    static void read(const Json& j, glm::vec<N, float, glm::defaultp>& v, LoadContext& ctx) {
        detail::read_floats(j, &v[0], N, ctx);
    }
    static void remap(glm::vec<N, float, glm::defaultp>&, const RemapContext&) {}
};

template <> struct Codec<Color> {
    static void read(const Json& j, Color& v, LoadContext& ctx);
    static void remap(Color&, const RemapContext&) {}
};

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Json& j, E& v, LoadContext& ctx) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
            return;
        }
        if (j.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::names) {
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
            }
            ctx.fail("unknown name '" + j.get<std::string>() + "'");
        }
        ctx.fail("expected a name or a number");
    }
    static void remap(E&, const RemapContext&) {}
};

template <class T> struct Codec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (j.is_object()) {
            // {"2": value}: changes single entries in place; how an override on a template
            // copy renames one stage without repeating the whole list.
            for (const auto& [key, value] : j.items()) {
                const std::size_t i = entry_index(key, v.size(), ctx);
                ctx.push(index_part(i));
                Codec<T>::read(value, v[i], ctx);
                ctx.pop();
            }
            return;
        }
        if (!j.is_array()) {
            ctx.fail("expected a list");
        }
        // Sized first so that references queued for elements keep their addresses.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.push(index_part(i));
            Codec<T>::read(j[i], v[i], ctx);
            ctx.pop();
        }
    }
    static void remap(std::vector<T>& v, const RemapContext& r) {
        for (auto& e : v) {
            Codec<T>::remap(e, r);
        }
    }
};

// A value that may be absent: null (or a missing member) for none, else the value itself.
template <class T> struct Codec<std::optional<T>> {
    static void read(const Json& j, std::optional<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        Codec<T>::read(j, v.emplace(), ctx);
    }
    static void remap(std::optional<T>& v, const RemapContext& r) {
        if (v) {
            Codec<T>::remap(*v, r);
        }
    }
};

// Flags are kept one per element (std::vector<bool> hands out proxies, not references).
template <> struct Codec<std::vector<bool>> {
    static void read(const Json& j, std::vector<bool>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.fail("expected a list of true/false");
        }
        v.assign(j.size(), false);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_boolean()) {
                ctx.fail("expected a list of true/false");
            }
            v[i] = j[i].get<bool>();
        }
    }
    static void remap(std::vector<bool>&, const RemapContext&) {}
};

template <class R> struct Codec<R, std::enable_if_t<Reflected<R>>> {
    static void read(const Json& j, R& r, LoadContext& ctx) { read_record(j, r, ctx); }
    static void remap(R& r, const RemapContext& rc) {
        for (const auto& f : record_fields<R>().list()) {
            f.remap(r, rc);
        }
    }
};

namespace detail {
// Finds what a reference names on `object`: the object, its transform or a component.
template <class T> T* resolve_target(Object& object, const std::string& component) {
    if constexpr (std::is_same_v<T, Object>) {
        return &object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &object.transform();
    } else {
        if (!component.empty()) {
            return dynamic_cast<T*>(object.get_component(component));
        }
        return object.get_component<T>();
    }
}
} // namespace detail

// A reference: {"ref": "id"} or {"ref": "id", "component": "Type"}; null for none.
template <class T> struct Codec<Handle<T>> {
    static void read(const Json& j, Handle<T>& h, LoadContext& ctx) {
        if (j.is_null()) {
            h.reset();
            return;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            ctx.fail("expected a reference {\"ref\": \"id\"}");
        }
        if (j.contains("component") && !j["component"].is_string()) {
            ctx.fail("component: expected a component type name");
        }
        std::string component = j.contains("component") ? j["component"].get<std::string>() : "";
        Handle<T>* target = &h;
        ctx.defer(j["ref"].get<std::string>(), [target, component](Object& o) -> std::string {
            T* found = detail::resolve_target<T>(o, component);
            if (!found) {
                return "object '" + o.name + "' has no " +
                       (component.empty() ? std::string("component of the expected type")
                                          : component);
            }
            *target = Handle<T>(found);
            return "";
        });
    }
    static void remap(Handle<T>& h, const RemapContext& r) {
        if (T* original = h.get()) {
            if (void* copy = r.find(original)) {
                h = Handle<T>(static_cast<T*>(copy));
            }
        }
    }
};

} // namespace platform
