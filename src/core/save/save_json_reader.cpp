/*
 * Turns JSON text into a flat list of top-level members using nlohmann's event parser. The parser
 * calls MemberReader for each token; depth_ tells whether a value belongs to the top-level object,
 * and a callback that returns false stops the parse. A member with an unusable value is kept with
 * its problem noted, while a wrong root or bad syntax ends in one SaveError.
 */
#include "core/save/save_json_reader.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace zv {

namespace {

using Json = nlohmann::ordered_json;

// Keeps only what lies directly in the top-level object; deeper levels are counted, not stored.
class MemberReader final : public nlohmann::json_sax<Json> {
public:
    // In input order; a key that occurs twice gives two members.
    std::vector<SaveJsonMember> members;
    std::optional<std::string> error;

    bool null() override { return Scalar(SaveNull{}); }
    bool boolean(bool value) override { return Scalar(value); }
    bool number_integer(number_integer_t value) override { return Integer(value, std::to_string(value)); }
    // The parser sends non-negative integers here and negative ones to number_integer. The check
    // is made while the value is unsigned, because a conversion to int64_t could turn a huge one
    // negative.
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return Problem(std::to_string(value));
        return Scalar(static_cast<int32_t>(value));
    }
    bool number_float(number_float_t value, const string_t& text) override {
        // An integer literal too long for 64 bits arrives here; it is still an integer, and too big.
        if (text.find_first_of(".eE") == string_t::npos) return Problem(text);
        // The spelling decides the kind: 1e3 is stored as the floating value 1000.0, not as an
        // integer.
        return Scalar(value);
    }
    bool string(string_t& value) override { return Scalar(std::move(value)); }
    bool binary(binary_t&) override { return Nested("binary"); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            depth_ = 1;
            sawObject_ = true;
            return true;
        }
        return Nested("object");
    }
    bool key(string_t& name) override {
        // Keys of nested objects are ignored, so key_ keeps naming the top-level member being
        // read.
        if (depth_ == 1) key_ = std::move(name);
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return Fail("the save is a JSON array, not an object");
        return Nested("array");
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        return Fail(e.what());
    }

    [[nodiscard]] bool sawObject() const { return sawObject_; }

private:
    bool Scalar(SaveValue value) {
        if (depth_ == 0) return Fail("the save is a JSON scalar, not an object");
        // Deeper scalars are dropped, but parsing goes on, so a syntax error after them is still
        // found.
        if (depth_ == 1) members.push_back({key_, std::move(value), std::nullopt});
        return true;
    }
    bool Integer(int64_t value, const std::string& text) {
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            return Problem(text);
        }
        return Scalar(static_cast<int32_t>(value));
    }
    // Below the top level an oversized integer needs no report, as the enclosing member already
    // carries a problem.
    bool Problem(const std::string& integerText) {
        if (depth_ == 1) {
            members.push_back(
                {key_, SaveNull{}, fmt::format("save key \"{}\": integer {} does not fit 32 bits", key_, integerText)});
        }
        return depth_ != 0 || Fail("the save is a JSON number, not an object");
    }
    // With {"a":{"b":1},"c":2}, "a" is recorded with a problem and depth_ becomes 2, so "b" and
    // its 1 are skipped; the closing brace brings depth_ back to 1 and "c" is stored as 2.
    bool Nested(std::string_view kind) {
        if (depth_ == 1) {
            members.push_back(
                {key_, SaveNull{}, fmt::format("save key \"{}\": JSON kind {} is not supported", key_, kind)});
        }
        ++depth_;
        return true;
    }
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // 0 outside the root, 1 directly inside the root object, more inside nested values.
    std::size_t depth_ = 0;
    bool sawObject_ = false;
    std::string key_;
};

}  // namespace

std::vector<SaveJsonMember> ReadSaveJsonObject(std::string_view bytes) {
    MemberReader reader;
    bool complete = false;
    try {
        complete = Json::sax_parse(bytes.begin(), bytes.end(), &reader);
    } catch (const nlohmann::json::exception& e) {
        reader.error = e.what();
    }
    // Empty input and text after the closing brace make the parse incomplete and throw here; {}
    // passes and gives an empty list.
    if (!complete || !reader.sawObject()) {
        throw SaveError(SaveError::Reason::BadJson,
                        fmt::format("save JSON unreadable: {}", reader.error.value_or("not an object")));
    }
    return std::move(reader.members);
}

}  // namespace zv
