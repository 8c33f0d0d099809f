// The app's persistent data folder: where the preferences, caches and saved pictures live.
#pragma once

#include <filesystem>

namespace platform::files {

// The data folder of this run; the current folder until the program sets it.
const std::filesystem::path& data_folder();
// Sets the data folder (the program at start-up, tests with a temporary folder).
void set_data_folder(std::filesystem::path folder);

} // namespace platform::files
