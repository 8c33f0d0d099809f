// The preferences reader on any file: never a crash, and whatever it keeps saves, loads and
// saves again to the very same bytes.
#include "fuzz_support.h"
#include "platform/files/files.h"
#include "platform/prefs/prefs.h"

#include <cstdint>
#include <cstdlib>

namespace fs = std::filesystem;
using platform::prefs::PreferencesStore;

namespace {

std::string saved_bytes(PreferencesStore& store, const fs::path& file) {
    if (!store.save()) {
        std::abort();
    }
    return *platform::files::read_file(file, platform::files::kMaxPreferencesBytes).bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = fuzz_support::scratch() / "prefs";
    fs::remove_all(folder);
    const fs::path file = folder / "prefs.json";
    fuzz_support::write_file(file, {reinterpret_cast<const char*>(data), size});

    PreferencesStore loaded(file);
    const std::string first = saved_bytes(loaded, file);
    PreferencesStore reloaded(file);
    const std::string second = saved_bytes(reloaded, file);
    if (first != second) {
        std::abort();
    }
    return 0;
}
