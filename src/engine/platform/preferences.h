// Stored preferences: typed device settings held in memory and written to one file durably.
// Setting a value is a map write, cheap enough for every frame; the file is written by Save(), which the game
// calls when it pauses or quits and a timer calls when something changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace zv {

class Preferences {
public:
    using Value = std::variant<int32_t, float, std::string>;

    // Reads `file`. A file that cannot be read as preferences is moved aside (its name + ".damaged") and
    // the preferences start empty; the damaged file is never overwritten.
    explicit Preferences(std::filesystem::path file);
    Preferences();  // in memory only

    [[nodiscard]] bool HasKey(const std::string& key) const;
    [[nodiscard]] int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    [[nodiscard]] float GetFloat(const std::string& key, float fallback = 0.0f) const;
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    [[nodiscard]] const std::map<std::string, Value>& All() const { return values_; }

    // Writes the file when something changed. Returns an error text on failure (the values stay in memory).
    std::optional<std::string> Save();
    [[nodiscard]] bool Dirty() const { return dirty_; }
    [[nodiscard]] const std::optional<std::string>& LoadProblem() const { return loadProblem_; }

private:
    void Set(const std::string& key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    std::optional<std::string> loadProblem_;
};

}  // namespace zv
