/*
 * Encodes the picture in memory first and then hands the bytes to WriteFileDurably, so a failed
 * encoding leaves the target alone.
 */
#include "base/png.h"

#include <stb/stb_image_write.h>

#include "base/durable_file.h"

namespace zv {

std::optional<std::string> WritePng(const std::filesystem::path& path, int width, int height,
                                    const std::vector<uint8_t>& pixels) {
    // Widened before multiplying, as the product could overflow an int; 2 by 2 pixels need 16
    // bytes.
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return "bad picture size";
    std::string bytes;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, width, height, 4, pixels.data(), width * 4))
        return "PNG encoding failed";
    return WriteFileDurably(path, bytes);
}

}  // namespace zv
