// One value of the player's save: exactly one of none, boolean, 32-bit integer, 64-bit float or string. The kind
// is part of the value: the integer 1 and the float 1.0 differ, and a read names the kind it wants.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "core/util/insertion_ordered_map.h"

namespace zv {

using SaveNull = std::monostate;
using SaveValue = std::variant<SaveNull, bool, int32_t, double, std::string>;
// A string read gives none for a stored none.
using SaveString = std::optional<std::string>;
// Keys in the order they first arrived, as listings and JSON show them.
using SaveMap = InsertionOrderedMap<std::string, SaveValue>;

enum class SaveKind { Null, Boolean, Integer, Float, String };

[[nodiscard]] SaveKind KindOf(const SaveValue& value);
[[nodiscard]] std::string_view KindName(SaveKind kind);

class SaveError : public std::runtime_error {
public:
    enum class Reason {
        TypeMismatch,      // read as another kind
        NullValue,         // a none read as a boolean or number
        NotSupported,      // a server value the save cannot hold (nested object or array, integer beyond 32 bits)
        BadJson,           // bytes that are not a JSON object, or a string that JSON cannot carry
        BadValue,          // a float that is not finite: JSON could not carry it back as a float
        InvalidOperation,  // serialising the full save while changes are pending
    };
    SaveError(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    [[nodiscard]] Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// Reads a value as T without any widening or parsing. T is bool, int32_t, double, SaveString or SaveValue.
// `key` only names the place in the error.
template <class T>
[[nodiscard]] T ReadSaveValue(const SaveValue& value, std::string_view key);

// JSON writing keeps the kind readable: a float always carries a decimal point or an exponent (12.0, never 12).
[[nodiscard]] nlohmann::ordered_json SaveValueToJson(const SaveValue& value);
[[nodiscard]] nlohmann::ordered_json SaveMapToJson(const SaveMap& map);
// Text of a JSON object of the map. Throws SaveError(BadJson) for a key or string that is not valid UTF-8.
[[nodiscard]] std::string SaveMapToText(const SaveMap& map);

// A JSON scalar as a save value: integer (within 32 bits), float, string, boolean or null. Anything else throws
// SaveError(NotSupported) naming the JSON kind.
[[nodiscard]] SaveValue SaveValueFromJson(const nlohmann::ordered_json& json, std::string_view key);

}  // namespace zv
