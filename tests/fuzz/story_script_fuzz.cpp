// Story scripts: any bytes end in clips closed by an end clip, or in the clips before the fault and its error.
#include "story/player/script_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = zv::story::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.error && parsed.clips.empty()) std::abort();  // a script read to its end has its end clip
    return 0;
}
