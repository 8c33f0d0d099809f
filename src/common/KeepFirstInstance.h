// The rule of the long-lived services: the first copy becomes the instance and is kept across
// scene loads; a copy that a later scene brings destroys its own object.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/world.h"

namespace Common {

// Makes `self` the instance unless another copy is one already; false when `self` is a later
// copy, whose object is then destroyed. The instance dies with its scene.
template <class T> bool KeepOnlyInstance(platform::Handle<T>& instance, T& self) {
    if (instance && instance.get() != &self) {
        self.world().destroy(self.object());
        return false;
    }
    instance = &self;
    return true;
}

// As KeepOnlyInstance, and the instance is kept across scene loads.
template <class T> bool KeepFirstInstance(platform::Handle<T>& instance, T& self) {
    if (!KeepOnlyInstance(instance, self)) {
        return false;
    }
    self.world().keep_across_loads(self.object());
    return true;
}

} // namespace Common
