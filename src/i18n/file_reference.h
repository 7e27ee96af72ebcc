// A per-platform override of the CSV source: on these platforms, read from this path or web address instead.
#pragma once

#include <string>
#include <vector>

#include "i18n/lang_format.h"

namespace zv::i18n {

struct FileReference {
    std::vector<EPlatform> platforms;
    std::string pathOrUrl;
};

// The first reference that names the running platform wins; otherwise `defaultFile`.
[[nodiscard]] std::string GetFile(const std::vector<FileReference>& references, const std::string& defaultFile);

}  // namespace zv::i18n
