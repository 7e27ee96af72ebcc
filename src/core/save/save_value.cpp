/*
 * Converts save values between three forms: the variant held in memory, the C++ type a caller asks
 * for, and JSON. Reading is strict: ReadSaveValue either returns the exact kind held or throws a
 * SaveError that names the key. Writing goes from SaveMapToText through SaveMapToJson to
 * SaveValueToJson, and SaveValueFromJson is the way back for single scalars. No state is kept
 * between calls.
 */
#include "core/save/save_value.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace zv {

SaveKind KindOf(const SaveValue& value) {
    // The cast relies on SaveKind listing its members in the same order as the alternatives of
    // SaveValue: index 2 is int32_t and also SaveKind::Integer. Change both together.
    return static_cast<SaveKind>(value.index());
}

std::string_view KindName(SaveKind kind) {
    switch (kind) {
        case SaveKind::Null: return "none";
        case SaveKind::Boolean: return "boolean";
        case SaveKind::Integer: return "integer";
        case SaveKind::Float: return "float";
        case SaveKind::String: return "string";
    }
    return "unknown";
}

namespace {

template <class T>
constexpr SaveKind KindFor() {
    if constexpr (std::is_same_v<T, bool>) return SaveKind::Boolean;
    if constexpr (std::is_same_v<T, int32_t>) return SaveKind::Integer;
    if constexpr (std::is_same_v<T, double>) return SaveKind::Float;
    // Everything but the three types above ends up as String, so a new numeric type needs its own
    // line here.
    return SaveKind::String;
}

// Being noreturn, this lets the last branch of ReadSaveValue end without a return statement. A
// stored none gets its own reason, so callers can tell a missing value from one of the wrong kind.
[[noreturn]] void Mismatch(const SaveValue& value, SaveKind wanted, std::string_view key) {
    const SaveKind held = KindOf(value);
    if (held == SaveKind::Null) {
        throw SaveError(SaveError::Reason::NullValue,
                        fmt::format("save key \"{}\" holds none, read as {}", key, KindName(wanted)));
    }
    throw SaveError(SaveError::Reason::TypeMismatch,
                    fmt::format("save key \"{}\" holds {}, read as {}", key, KindName(held), KindName(wanted)));
}

}  // namespace

template <class T>
T ReadSaveValue(const SaveValue& value, std::string_view key) {
    if constexpr (std::is_same_v<T, SaveValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, SaveString>) {
        // None is a valid answer for a string read, so it is tested before the kind check. A
        // stored integer 5 still throws TypeMismatch.
        if (std::holds_alternative<SaveNull>(value)) return std::nullopt;
        if (const auto* text = std::get_if<std::string>(&value)) return *text;
        throw SaveError(SaveError::Reason::TypeMismatch,
                        fmt::format("save key \"{}\" holds {}, read as string", key, KindName(KindOf(value))));
    } else {
        if (const auto* held = std::get_if<T>(&value)) return *held;
        Mismatch(value, KindFor<T>(), key);
    }
}

// The template body lives in this source file, so other files can link only against the types
// instantiated here. A further T needs a line of its own, and KindFor must know it.
template bool ReadSaveValue<bool>(const SaveValue&, std::string_view);
template int32_t ReadSaveValue<int32_t>(const SaveValue&, std::string_view);
template double ReadSaveValue<double>(const SaveValue&, std::string_view);
template SaveString ReadSaveValue<SaveString>(const SaveValue&, std::string_view);
template SaveValue ReadSaveValue<SaveValue>(const SaveValue&, std::string_view);

nlohmann::ordered_json SaveValueToJson(const SaveValue& value) {
    return std::visit(
        [](const auto& held) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(held)>;
            // std::monostate has no JSON conversion, so none is turned into JSON null by hand.
            if constexpr (std::is_same_v<T, SaveNull>) {
                return nullptr;
            } else {
                return held;
            }
        },
        value);
}

nlohmann::ordered_json SaveMapToJson(const SaveMap& map) {
    // Starting from an explicit object makes an empty map come out as {} and not as null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map) object[key] = SaveValueToJson(value);
    return object;
}

std::string SaveMapToText(const SaveMap& map) {
    try {
        // dump() is the call that throws on invalid UTF-8, so the conversion to text has to stay
        // inside the try.
        return SaveMapToJson(map).dump();
    } catch (const nlohmann::json::exception& e) {
        throw SaveError(SaveError::Reason::BadJson, fmt::format("save cannot be written as JSON: {}", e.what()));
    }
}

SaveValue SaveValueFromJson(const nlohmann::ordered_json& json, std::string_view key) {
    using Json = nlohmann::ordered_json;
    switch (json.type()) {
        case Json::value_t::null: return SaveNull{};
        case Json::value_t::boolean: return json.get<bool>();
        case Json::value_t::string: return json.get<std::string>();
        case Json::value_t::number_float: return json.get<double>();
        // The JSON parser stores negative whole numbers as number_integer and the others as
        // number_unsigned, so both cases are needed. Breaking out of the switch leads to the "does
        // not fit 32 bits" error.
        case Json::value_t::number_integer: {
            const auto n = json.get<int64_t>();
            if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(n);
            }
            break;
        }
        case Json::value_t::number_unsigned: {
            // Read as unsigned so that values above the int64_t range are compared correctly.
            // 2147483647 is accepted, 2147483648 is refused.
            const auto n = json.get<uint64_t>();
            if (n <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(n);
            break;
        }
        default:
            throw SaveError(SaveError::Reason::NotSupported,
                            fmt::format("save key \"{}\": JSON kind {} is not supported", key, json.type_name()));
    }
    throw SaveError(SaveError::Reason::NotSupported,
                    fmt::format("save key \"{}\": integer {} does not fit 32 bits", key, json.dump()));
}

}  // namespace zv
