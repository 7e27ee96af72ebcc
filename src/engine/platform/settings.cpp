/*
 * Loads a JSON object and answers typed lookups from it, giving the fallback when a key is missing
 * or its value has another type.
 */
#include "engine/platform/settings.h"

#include "base/durable_file.h"

namespace zv {

std::optional<std::string> Settings::Load(const std::filesystem::path& file, Settings& out) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) return "cannot read settings file " + file.string();
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(*text, nullptr, false);
    // Unparsable text also lands here, as a discarded value. `out` is changed only after this
    // check, so a failed load keeps its earlier values.
    if (!doc.is_object()) return "settings file " + file.string() + " is not a JSON object";
    out.values_ = std::move(doc);
    return std::nullopt;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    // Nothing is converted: "5" and 5.0 both give the fallback.
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace zv
