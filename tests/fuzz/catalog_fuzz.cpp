// The content catalog: any bytes are a catalog or an error text, and a refused one keeps nothing.
#include "engine/assets/catalog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::Catalog catalog;
    static_cast<void>(zv::Catalog::Parse(std::string_view(reinterpret_cast<const char*>(data), size), catalog));
    return 0;
}
