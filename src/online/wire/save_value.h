// The kinds a save-store value may have on the wire: a 32-bit whole number, a floating number, text, a truth
// value or null. 12 and 12.0 are different values and stay so.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace zv::wire {

// Nothing when `value` may be stored; otherwise why not, naming the kind.
[[nodiscard]] std::optional<std::string> SaveValueProblem(const nlohmann::ordered_json& value);

}  // namespace zv::wire
