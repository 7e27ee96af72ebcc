/*
 * Keeps typed values in a map that is filled once from a JSON file and written back only on
 * request. Every setter goes through Set, which raises the dirty flag when a value really changes,
 * and Save lowers it after a successful write. A getter asks for one kind and gives the fallback
 * when the key is missing or holds another kind.
 */
#include "engine/platform/preferences.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "base/durable_file.h"
#include "base/log.h"

namespace zv {

Preferences::Preferences() = default;

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    // A missing file is a normal first run: the map stays empty and no problem is recorded.
    if (!std::filesystem::exists(file_, ec)) return;
    std::optional<std::string> text = ReadWholeFile(file_);
    bool ok = false;
    if (text) {
        // Each entry is {"i": n}, {"f": x} or {"s": "text"}, so that the kind survives.
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        // With exceptions off, broken JSON parses to a discarded value, which is not an object, so
        // it ends up as damaged too.
        if (doc.is_object()) {
            ok = true;
            for (const auto& [key, entry] : doc.items()) {
                if (!entry.is_object() || entry.size() != 1) {
                    ok = false;
                    break;
                }
                // The member's name decides the kind, not the number's look: {"f": 2} loads as the
                // float 2.0, while {"i": 2.5} matches no branch and is damage.
                if (auto i = entry.find("i"); i != entry.end() && i->is_number_integer()) {
                    values_[key] = i->get<int32_t>();
                } else if (auto f = entry.find("f"); f != entry.end() && f->is_number()) {
                    values_[key] = f->get<float>();
                } else if (auto s = entry.find("s"); s != entry.end() && s->is_string()) {
                    values_[key] = s->get<std::string>();
                } else {
                    ok = false;
                    break;
                }
            }
        }
    }
    if (!ok) {
        // One bad entry drops them all, including those read before it, so a half-read file is
        // never used.
        values_.clear();
        const std::filesystem::path aside = file_.string() + ".damaged";
        std::filesystem::rename(file_, aside, ec);
        loadProblem_ = "preferences file " + file_.string() + " is damaged; moved to " + aside.string();
        log::Error("{}", *loadProblem_);
    }
}

bool Preferences::HasKey(const std::string& key) const {
    return values_.contains(key);
}

int32_t Preferences::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // No conversion between kinds: a key stored as the float 3.0 gives the fallback here.
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void Preferences::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    // Equality covers the kind as well, so the integer 1 over the float 1.0 is a change. Setting
    // the same value every frame causes no write.
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void Preferences::SetInt(const std::string& key, int32_t value) {
    Set(key, value);
}
void Preferences::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void Preferences::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

std::optional<std::string> Preferences::Save() {
    // Preferences without a file report success here and stay dirty.
    if (!dirty_ || file_.empty()) return std::nullopt;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int32_t>(&value)) {
            doc[key] = {{"i", *i}};
        } else if (auto* f = std::get_if<float>(&value)) {
            doc[key] = {{"f", *f}};
        } else {
            doc[key] = {{"s", std::get<std::string>(value)}};
        }
    }
    auto error = WriteFileDurably(file_, doc.dump(1));
    // After a failed write the flag stays up, so the next Save tries again.
    if (!error) dirty_ = false;
    return error;
}

}  // namespace zv
