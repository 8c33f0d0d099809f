/*
 * Reads a bool from the preferences store once at construction, then serves it from memory and
 * writes it back only when it changes.
 */
#include "common/PlayerPrefsHelper.h"

#include "platform/prefs/prefs.h"

namespace Common {

PlayerPrefsHelper::BoolHolder::BoolHolder(std::string key, bool defaultValue)
    : _key(std::move(key)), _value(defaultValue) {
    auto& store = platform::prefs::preferences();
    if (store.has_key(_key)) {
        _value = store.get_int(_key) == 1;
    }
}

void PlayerPrefsHelper::BoolHolder::SetValue(bool value) {
    // Setting an absent key to its default therefore leaves it absent.
    if (value == _value) {
        return;
    }
    _value = value;
    platform::prefs::preferences().set_int(_key, value ? 1 : 0);
}

} // namespace Common
