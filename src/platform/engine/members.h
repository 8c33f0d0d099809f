// Reading the members of the JSON objects of a data file (scenes, templates, action lists,
// animation assets), with one form of error: the file, the path to the value, and what was
// wrong or expected.
#pragma once

#include "platform/engine/reflection.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Enters a member or element for error messages and leaves it again, even when reading throws.
class MemberScope {
public:
    MemberScope(LoadContext& ctx, std::string part) : ctx_(ctx) { ctx_.push(std::move(part)); }
    ~MemberScope() { ctx_.pop(); }
    MemberScope(const MemberScope&) = delete;
    MemberScope& operator=(const MemberScope&) = delete;

private:
    LoadContext& ctx_;
};

// Checks that `j` is an object with only `allowed` members and every `required` one; `what`
// names the thing in the errors ("an object", "an action", "a clip").
void expect_members(const Json& j, LoadContext& ctx, std::string_view what,
                    std::initializer_list<std::string_view> allowed,
                    std::initializer_list<std::string_view> required = {});

// Reads member `name` through its codec when present; `out` keeps its value otherwise.
template <class T>
bool read_member(const Json& j, std::string_view name, T& out, LoadContext& ctx) {
    const auto it = j.find(std::string(name));
    if (it == j.end()) {
        return false;
    }
    MemberScope scope(ctx, std::string(name));
    Codec<T>::read(*it, out, ctx);
    return true;
}

// Calls `read(element, index)` for each element of the list `j`.
template <class F> void for_each_element(const Json& j, LoadContext& ctx, F read) {
    if (!j.is_array()) {
        ctx.fail("expected a list");
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        MemberScope element(ctx, index_part(i));
        read(j[i], i);
    }
}

// Calls `read(element, index)` for each element of list member `name` (absent: no elements).
template <class F>
void for_each_element(const Json& j, std::string_view name, LoadContext& ctx, F read) {
    const auto it = j.find(std::string(name));
    if (it == j.end()) {
        return;
    }
    MemberScope scope(ctx, std::string(name));
    for_each_element(*it, ctx, read);
}

} // namespace platform
