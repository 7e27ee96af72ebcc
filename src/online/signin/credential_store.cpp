/*
 * Keeps string pairs in a map and mirrors them to one JSON object on disk. The constructor with a
 * path fills the map once; from then on reads come from memory, while a change goes into the map
 * first and then through Write, which writes the whole map out again.
 */
#include "online/signin/credential_store.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

#include "base/log.h"

namespace zv {

namespace fs = std::filesystem;

CredentialStore::CredentialStore() = default;

CredentialStore::CredentialStore(fs::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value, which is not an object, so it
    // ends in the branch below just as a valid array does.
    const auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!parsed.is_object()) {
        log::Warning("Credential store {} cannot be read; it starts empty", file_.filename().string());
        return;
    }
    for (const auto& [key, value] : parsed.items()) {
        // Other types are skipped: {"a":"x","b":1} loads a alone, and the next Write drops b.
        if (value.is_string()) values_[key] = value.get<std::string>();
    }
}

std::optional<std::string> CredentialStore::Get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool CredentialStore::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
    return Write();
}

bool CredentialStore::Delete(const std::string& key) {
    if (values_.erase(key) == 0) return true;
    return Write();
}

bool CredentialStore::Write() const {
    // An in-memory store has no path and counts as written.
    if (file_.empty()) return true;
    std::error_code error;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
    const fs::path temporary = file_.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        // Owner only, before anything secret is in it.
        fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, value] : values_) object[key] = value;
        out << object.dump();
        out.flush();
        if (!out) return false;
    }
    // The block above has closed the stream. A return before this line leaves the previous file
    // untouched.
    fs::rename(temporary, file_, error);
    if (error) {
        log::Warning("Credential store {} could not be written: {}", file_.filename().string(), error.message());
        return false;
    }
    return true;
}

}  // namespace zv
