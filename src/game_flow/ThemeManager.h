// The level entered last, for the whole run: the hint records, the end screen and the
// level map read it.
#pragma once

#include <string>

class ThemeManager {
public:
    // The one record of the process, made on first use.
    static ThemeManager& instance();

    // Name of the level entered last.
    std::string currentLevelName = "Original";
    // Index of that level on the level map.
    int currentLevelIdx = 0;

    std::string GetCurrentThemeName() const { return currentLevelName; }
    // Every level plays the same clip; a themed clip would be chosen here.
    std::string ThemeItUp(std::string clip) const { return clip; }
};
