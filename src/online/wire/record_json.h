// Reading and writing the reply records by field name. A reply is read the way the peers read it: keys a record
// lacks are ignored, fields the reply lacks (or gives as null) keep their defaults, a value of the wrong kind makes
// the whole reply unreadable. Fields are written in declaration order. Include this only from .cpp files.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "online/wire/records.h"

namespace zv::wire {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

template <class T>
concept Described = requires { Fields(Tag<T>{}); };

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
void ReadValue(const nlohmann::ordered_json& j, T& out, std::string_view where);

template <class Owner, class F>
void ReadField(const nlohmann::ordered_json& j, Owner& owner, const F& field) {
    const auto it = j.find(field.name);
    if (it == j.end() || it->is_null()) return;
    ReadValue(*it, owner.*(field.member), field.name);
}

template <class T>
void ReadValue(const nlohmann::ordered_json& j, T& out, std::string_view where) {
    if constexpr (Described<T>) {
        if (!j.is_object()) throw RecordError(std::string(where) + ": not an object");
        std::apply([&](const auto&... field) { (ReadField(j, out, field), ...); }, Fields(Tag<T>{}));
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) throw RecordError(std::string(where) + ": not a list");
        out.clear();
        for (const auto& element : j) ReadValue(element, out.emplace_back(), where);
    } else if constexpr (IsOptional<T>::value) {
        ReadValue(j, out.emplace(), where);
    } else if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
        out = j;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) throw RecordError(std::string(where) + ": not a text");
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) throw RecordError(std::string(where) + ": not a truth value");
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) throw RecordError(std::string(where) + ": not a whole number");
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                                   : (j.get<std::int64_t>() < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                                      j.get<std::int64_t>() > static_cast<std::int64_t>(std::numeric_limits<T>::max())))
            throw RecordError(std::string(where) + ": number out of range");
        out = j.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) throw RecordError(std::string(where) + ": not a number");
        out = j.get<T>();
    } else {
        static_assert(sizeof(T) == 0, "no reader for this field type");
    }
}

template <class T>
nlohmann::ordered_json WriteValue(const T& value) {
    if constexpr (Described<T>) {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        const auto& member = value.*(field.member);
                        using M = std::decay_t<decltype(member)>;
                        if constexpr (IsOptional<M>::value) {
                            if (member) j[std::string(field.name)] = WriteValue(*member);
                        } else {
                            j[std::string(field.name)] = WriteValue(member);
                        }
                    }(),
                    ...);
            },
            Fields(Tag<T>{}));
        return j;
    } else if constexpr (IsVector<T>::value) {
        nlohmann::ordered_json j = nlohmann::ordered_json::array();
        for (const auto& element : value) j.push_back(WriteValue(element));
        return j;
    } else {
        return nlohmann::ordered_json(value);
    }
}

}  // namespace detail

// Throws RecordError when a value has the wrong kind.
template <class T>
[[nodiscard]] T ReadRecord(const nlohmann::ordered_json& j) {
    T out{};
    detail::ReadValue(j, out, "reply");
    return out;
}

template <class T>
[[nodiscard]] nlohmann::ordered_json WriteRecord(const T& value) {
    return detail::WriteValue(value);
}

// A deciphered reply text read into its record with `raw` set to the whole text; nothing when it is not a JSON
// object or a field has the wrong kind.
template <class T>
[[nodiscard]] std::optional<T> ParseReply(std::string_view text) {
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    try {
        T record = ReadRecord<T>(j);
        record.raw = std::string(text);
        return record;
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

}  // namespace zv::wire
