// Small typed holders of values kept in the preferences store.
#pragma once

#include <string>

namespace Common {

class PlayerPrefsHelper {
public:
    // A bool setting stored as the int 1 or 0; any other stored number reads as false.
    class BoolHolder {
    public:
        // Reads `key` now; when it is absent the value is `defaultValue` and nothing is written.
        BoolHolder(std::string key, bool defaultValue);
        bool Value() const { return _value; }
        // Stores the new value; setting the value it already has writes nothing.
        void SetValue(bool value);

    private:
        std::string _key;
        bool _value;
    };
};

} // namespace Common
