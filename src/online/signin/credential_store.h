// The device's protected store for account tokens: one small JSON file that only its owner may read or write,
// replaced whole on every change. Values never reach a log.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zv {

class CredentialStore {
public:
    // Reads `file` when it exists. A file that cannot be read leaves the store empty; the next write replaces it.
    explicit CredentialStore(std::filesystem::path file);
    CredentialStore();  // in memory only

    [[nodiscard]] std::optional<std::string> Get(const std::string& key) const;
    [[nodiscard]] bool Has(const std::string& key) const { return values_.contains(key); }
    // Each returns false when the file could not be written; the value is kept in memory either way.
    bool Set(const std::string& key, const std::string& value);
    bool Delete(const std::string& key);

private:
    bool Write() const;

    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
};

}  // namespace zv
