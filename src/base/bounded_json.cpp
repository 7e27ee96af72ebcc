/*
 * Parses JSON text in two passes so that oversized or deeply nested input is turned down before a
 * document is built from it. LimitCheck receives the parser's events in the first pass and counts
 * members, elements and depth; the first handler to return false stops the parse. The second pass
 * fills the caller's document. On a failure the caller gets a reason and its document is left as
 * it was.
 */
#include "base/bounded_json.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <vector>

namespace zv {
namespace {

// A first pass that only counts; the document is built only when the counts stay within the limits.
class LimitCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit LimitCheck(const JsonLimits& limits) : limits_(limits) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t&) override {
        // Members are counted by key, so a repeated key counts each time: {"a":1,"a":2} uses up
        // two.
        if (++counts_.back() > limits_.maxMembersPerObject) {
            return Refuse(fmt::format("an object has more than {} members", limits_.maxMembersPerObject));
        }
        return true;
    }
    bool end_object() override { return Close(); }
    // The new array is first counted as an element of the array around it, then opened; for
    // objects, Open does that counting itself.
    bool start_array(std::size_t) override { return Value() && Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        if (!refusal_) refusal_ = fmt::format("not valid JSON at byte {}: {}", position, e.what());
        return false;
    }

    std::optional<std::string> refusal_;

private:
    bool Value() {
        // Only values directly inside an array count here, as object members were counted at their
        // key. With a limit of 2, the third value in [1,2,3] raises the count to 3 and is refused.
        if (!isObject_.empty() && !isObject_.back() && ++counts_.back() > limits_.maxElementsPerArray) {
            return Refuse(fmt::format("an array has more than {} elements", limits_.maxElementsPerArray));
        }
        return true;
    }
    bool Open(bool object) {
        if (object && !Value()) return false;
        // Tested before the push, so exactly maxDepth levels are allowed: with 2, [[1]] passes and
        // a third bracket is refused.
        if (int(isObject_.size()) >= limits_.maxDepth) {
            return Refuse(fmt::format("nested deeper than {} levels", limits_.maxDepth));
        }
        isObject_.push_back(object);
        counts_.push_back(0);
        return true;
    }
    bool Close() {
        isObject_.pop_back();
        counts_.pop_back();
        return true;
    }
    bool Refuse(std::string why) {
        refusal_ = std::move(why);
        return false;
    }

    // Held by reference, so the limits must outlive the check.
    const JsonLimits& limits_;
    // This stack and counts_ grow and shrink together, one entry for each open container,
    // innermost last.
    std::vector<bool> isObject_;
    std::vector<std::size_t> counts_;
};

}  // namespace

std::optional<std::string> ParseBoundedJson(std::string_view text, nlohmann::ordered_json& out,
                                            const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) return fmt::format("longer than {} bytes", limits.maxBytes);
    LimitCheck check(limits);
    // The last two flags demand that the whole text is used up and let comments through. The
    // second parse must accept comments as well, or text that passed here would fail there.
    const bool fine = nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true, true);
    if (!fine || check.refusal_) return check.refusal_.value_or("not valid JSON");
    try {
        out = nlohmann::ordered_json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        return fmt::format("not valid JSON: {}", e.what());
    }
    return std::nullopt;
}

}  // namespace zv
