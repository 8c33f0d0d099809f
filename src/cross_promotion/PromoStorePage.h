// The store page of an app on a promotion page: opened behind the parental gate, and never twice
// within half a second (a double tap opens one page).
#pragma once

#include <string>

// Opens the store page of `bundleID` behind the gate when more than half a second has passed
// since the last opening; `lastTimeClickedOpenPage` counts the seconds since then and is reset.
// An app without a store bundle id opens nothing.
void OpenPromoStorePage(float& lastTimeClickedOpenPage, const std::string& bundleID);
