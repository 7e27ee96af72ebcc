// Reads bytes said to be the server's save object, member by member, without building nested values: any bytes
// end in the members read or in one clear error, in time and memory bounded by the input.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/save_value.h"

namespace zv {

// One top-level member. `problem` names why the value cannot be a save value (a nested object or array, an
// integer beyond 32 bits); then `value` is none.
struct SaveJsonMember {
    std::string key;
    SaveValue value;
    std::optional<std::string> problem;
};

// Throws SaveError(BadJson) when the bytes are not exactly one JSON object.
[[nodiscard]] std::vector<SaveJsonMember> ReadSaveJsonObject(std::string_view bytes);

}  // namespace zv
