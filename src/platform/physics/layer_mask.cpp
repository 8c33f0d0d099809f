/*
 * Gives layer names bit positions in order of first use and builds masks from them. Looking a name
 * up also registers it, even through LayerMask::contains, so the numbers depend on call order;
 * once given, a number stays.
 */
#include "platform/engine/log.h"
#include "platform/physics/physics.h"

#include <set>
#include <string>

namespace platform {

namespace {

// One layer for each bit of the 32-bit mask.
constexpr std::size_t max_layers = 32;

std::vector<std::string>& layer_names() {
    static std::vector<std::string> names{"Default"};
    return names;
}

} // namespace

int layer_index(std::string_view name) {
    auto& names = layer_names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    if (names.size() < max_layers) {
        names.emplace_back(name);
        return static_cast<int>(names.size() - 1);
    }
    static std::set<std::string, std::less<>> reported;
    if (reported.emplace(name).second) {
        log_error("physics", "layer '" + std::string(name) + "' does not fit: all " +
                                 std::to_string(max_layers) +
                                 " layers are taken; only masks of all layers contain it");
    }
    return -1;
}

LayerMask LayerMask::of(std::initializer_list<std::string_view> names) {
    std::uint32_t bits = 0;
    for (std::string_view name : names) {
        // A name that found no place is left out of the mask.
        if (const int index = layer_index(name); index >= 0) {
            bits |= std::uint32_t{1} << index;
        }
    }
    return LayerMask(bits);
}

bool LayerMask::contains(std::string_view layer) const {
    const int index = layer_index(layer);
    // A layer without a bit counts as contained only in the mask of all layers; -1 must not reach
    // the shift.
    return index < 0 ? *this == all() : ((bits_ >> index) & 1u) != 0;
}

} // namespace platform
