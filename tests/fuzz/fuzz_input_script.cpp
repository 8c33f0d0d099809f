// The input-script parser on any text: a script in time order or one error, never a crash.
#include "fuzz_support.h"
#include "platform/input/input.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::scratch();
    const auto parsed =
        platform::InputScript::parse({reinterpret_cast<const char*>(data), size}, "fuzz.input");
    if (parsed.script) {
        const auto& steps = parsed.script->steps();
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (steps[i].at < steps[i - 1].at) {
                std::abort();
            }
        }
    }
    return 0;
}
