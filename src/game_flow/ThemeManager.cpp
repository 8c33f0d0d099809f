/*
 * Holds the single ThemeManager in a function-local static, whose construction is thread-safe.
 */
#include "game_flow/ThemeManager.h"

ThemeManager& ThemeManager::instance() {
    static ThemeManager manager;
    return manager;
}
