/*
 * Sorts a JSON value by its stored kind and range-checks just the whole numbers; a float such as
 * 3000000000.0 passes.
 */
#include "online/wire/save_value.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace zv::wire {

std::optional<std::string> SaveValueProblem(const nlohmann::ordered_json& value) {
    using Kind = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Kind::null:
        case Kind::boolean:
        case Kind::string:
        case Kind::number_float:
            return std::nullopt;
        case Kind::number_integer: {
            const auto n = value.get<std::int64_t>();
            if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                return "whole number outside 32 bits";
            return std::nullopt;
        }
        // The JSON parser stores non-negative whole numbers as unsigned, so 2147483648 is refused
        // here, while -2147483648 passes the signed case above.
        case Kind::number_unsigned:
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return "whole number outside 32 bits";
            return std::nullopt;
        // Arrays and objects end here, giving for example "a value of kind array".
        default:
            return std::string("a value of kind ") + value.type_name();
    }
}

}  // namespace zv::wire
