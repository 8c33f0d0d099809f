/*
 * Checks the shape of a JSON object by its keys alone: a required member holding null still counts
 * as present.
 */
#include "platform/engine/members.h"

#include <algorithm>

namespace platform {

void expect_members(const Json& j, LoadContext& ctx, std::string_view what,
                    std::initializer_list<std::string_view> allowed,
                    std::initializer_list<std::string_view> required) {
    if (!j.is_object()) {
        ctx.fail("expected " + std::string(what));
    }
    // Unknown keys are looked for before missing ones, so a misspelled required member is reported
    // under the spelling found in the file.
    for (const auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            ctx.fail("unknown member '" + key + "' of " + std::string(what));
        }
    }
    for (std::string_view name : required) {
        if (!j.contains(std::string(name))) {
            ctx.fail("missing member '" + std::string(name) + "' of " + std::string(what));
        }
    }
}

} // namespace platform
