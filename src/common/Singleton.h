// A component with one instance per type, found in the scene or made on first use and then kept
// across scene loads:
//
//     class Music : public Singleton<Music> { ... };
//     Music* music = Music::Instance(world);   // null once the instance was destroyed
//
// A subclass that overrides OnDestroy calls Singleton<T>::OnDestroy too.
#pragma once

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

#include <mutex>
#include <string>
#include <typeinfo>

template <class T> class Singleton : public platform::Behaviour {
public:
    // The one T: the instance found before, else the first live T in the world, else a new object
    // "~<type>" carrying a T. Null, with a warning, once an instance of T has been destroyed.
    static T* Instance(platform::World& world) {
        if (applicationIsQuitting) {
            platform::log_warning("Singleton", "[Singleton] Instance '" + TypeName() +
                                                   "' already destroyed on application quit. "
                                                   "Won't create again - returning null.");
            return nullptr;
        }
        const std::lock_guard lock(_lock);
        if (!_instance) {
            _instance = world.find_component<T>();
            if (world.find_components<T>().size() > 1) {
                platform::log_error("Singleton",
                                    "[Singleton] Something went really wrong  - there should "
                                    "never be more than 1 singleton! Reopenning the scene might "
                                    "fix it.");
            } else if (!_instance) {
                platform::Object& made = world.create_object("~" + TypeName());
                _instance = made.add_component<T>();
                world.keep_across_loads(made);
                platform::log_info("Singleton", "[Singleton] An instance of " + TypeName() +
                                                    " is needed in the scene, so '" + made.name +
                                                    " (" + TypeName() +
                                                    ")' was created with DontDestroyOnLoad.");
            } else {
                platform::log_info("Singleton", "[Singleton] Using instance already created: " +
                                                    _instance->object().name);
            }
        }
        return _instance.get();
    }

    // From now on Instance() of this T answers null.
    void OnDestroy() override { applicationIsQuitting = true; }

protected:
    Singleton() = default;

private:
    // The registered component name of T, or the compiler's name of an unregistered T.
    static std::string TypeName() {
        const platform::TypeInfo* info = platform::type_of<T>();
        return info ? info->name : typeid(T).name();
    }

    static inline platform::Handle<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};
