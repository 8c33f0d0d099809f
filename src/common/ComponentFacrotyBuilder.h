// Builds pools of scene components: copies of a template component wait, inactive, under a
// cache parent and go back there when freed.
//
//     auto pool = Common::ComponentFacrotyBuilder<Star>(cacheParent, starTemplate)
//                     .MaxItems(20).Reserve(5).Build();
#pragma once

#include "common/Factory.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace Common {

template <class T> class ComponentFacrotyBuilder {
public:
    using Item = platform::Handle<T>;

    // A freed copy goes inactive under the cache parent, keeping its local placement.
    class _ComponentCacedItem : public CachedItem<Item> {
    public:
        platform::Handle<platform::Transform> _cacheParent;

    protected:
        void AfterRelese(Item& item) override {
            if (!item) {
                return;
            }
            item->object().set_active(false);
            item->transform().set_parent(_cacheParent.get(), false);
        }
    };

    // Free items wait under `cacheParent`; new ones are copies of `componentRfernce`'s object.
    ComponentFacrotyBuilder(platform::Transform& cacheParent, T& componentRfernce)
        : _cacheParent(&cacheParent), _componentRefernce(&componentRfernce) {}

    // How many copies the pool may make.
    ComponentFacrotyBuilder& MaxItems(int max) {
        _maxItems = max;
        return *this;
    }
    // No practical limit (the default).
    ComponentFacrotyBuilder& InfiMax() {
        _maxItems = std::numeric_limits<std::int32_t>::max();
        return *this;
    }
    // How many copies are made at once by Build().
    ComponentFacrotyBuilder& Reserve(int n) {
        _reserve = n;
        return *this;
    }

    Factory<Item> Build() const {
        auto parent = _cacheParent;
        auto original = _componentRefernce;
        Factory<Item> pool(
            [parent, original]() -> Item {
                if (!parent || !original) {
                    return {};
                }
                platform::Object& copy =
                    parent->world().instantiate(original->object(), parent.get());
                copy.set_active(false);
                return Item(copy.get_component<T>());
            },
            [parent] {
                auto handle = std::make_shared<_ComponentCacedItem>();
                handle->_cacheParent = parent;
                return handle;
            },
            [](Item& item) {
                if (item) {
                    item->world().destroy(item->object());
                }
            },
            _maxItems);
        pool.Reserve(std::min(_reserve, _maxItems), false);
        return pool;
    }

private:
    platform::Handle<platform::Transform> _cacheParent;
    platform::Handle<T> _componentRefernce;
    int _maxItems = std::numeric_limits<std::int32_t>::max();
    int _reserve = 0;
};

} // namespace Common
