// Opening an address outside the game (a store page, the maker's page) in the system's browser.
// Only http and https addresses are opened; anything else is refused with a logged error.
// The desktop opener runs xdg-open directly, without a shell; headless runs and tests install
// an opener of their own.
#pragma once

#include <functional>
#include <string>

namespace platform::os {

using UrlOpener = std::function<void(const std::string& url)>;
// Says whether an address may leave now; the game installs one so that only what a grown-up
// asked for through its gate is opened.
using UrlGuard = std::function<bool(const std::string& url)>;

// Opens `url` with the installed opener (xdg-open until another one is installed).
void open_url(const std::string& url);
// Installs an opener; an empty one restores xdg-open.
void set_url_opener(UrlOpener opener);
// Installs a guard asked before each address is opened; an empty one lets every address out.
void set_url_guard(UrlGuard guard);
// An opener that starts `program` (found on PATH unless it names a file) with the address as
// its one argument, without a shell. xdg-open is program_opener("xdg-open").
UrlOpener program_opener(std::string program);

} // namespace platform::os
