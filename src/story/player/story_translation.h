// Picks the text of a story in the reader's language: every language lists the same stories in the same order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zv::story {

struct StoryScriptAsset {
    std::string name;
    std::string text;
};

struct StoryLanguage {
    std::string name;  // a language code as the "language" preference stores it
    std::vector<StoryScriptAsset> assets;
};

inline constexpr const char* kDefaultStoryLanguage = "zh";

class StoryTranslation {
public:
    explicit StoryTranslation(std::vector<StoryLanguage> languages) : languages_(std::move(languages)) {}

    // The same story in `language`, found by its place in any language's list; the asset's own text, with a
    // warning, when no list holds it. Throws std::runtime_error when `language` has no entry.
    [[nodiscard]] std::string GetScript(const StoryScriptAsset& asset, const std::string& language) const;
    // The story named `index` in `language`; empty, with a warning, when there is none.
    [[nodiscard]] std::string FindScriptBasedIndex(const std::string& index, const std::string& language) const;

private:
    [[nodiscard]] const StoryLanguage& Language(const std::string& language) const;

    std::vector<StoryLanguage> languages_;
};

struct ScriptChoice {
    std::string storyKey;
    std::optional<StoryScriptAsset> sectionScript;  // the selected section's, when one is selected
    std::optional<std::string> handedOver;          // what the caller left
    StoryScriptAsset testSource;                    // read when nothing else is there
    std::string language;
};

// The script a story scene reads at its start.
[[nodiscard]] std::string ChooseScript(const ScriptChoice& choice, const StoryTranslation& translation);

}  // namespace zv::story
