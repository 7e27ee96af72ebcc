/*
 * Picks story text by language along two routes: by place in the parallel lists for a known asset,
 * by name for a key. ChooseScript decides which route a scene takes, and both look up the language
 * first, so an unlisted language throws.
 */
#include "story/player/story_translation.h"

#include "base/log.h"

#include <stdexcept>

namespace zv::story {

const StoryLanguage& StoryTranslation::Language(const std::string& language) const {
    for (const StoryLanguage& entry : languages_) {
        if (entry.name == language) return entry;
    }
    throw std::runtime_error("No stories are listed for language '" + language + "'.");
}

// The place is the highest index at which any list holds the name: found at 2 and 4, it is 4. If
// this language lists only 4 assets, place 4 is past its end and the asset's own text comes back.
std::string StoryTranslation::GetScript(const StoryScriptAsset& asset, const std::string& language) const {
    const StoryLanguage& entry = Language(language);
    std::optional<std::size_t> place;
    for (const StoryLanguage& other : languages_) {
        for (std::size_t i = 0; i < other.assets.size(); ++i) {
            if (other.assets[i].name == asset.name && (!place || i > *place)) place = i;
        }
    }
    if (place && *place < entry.assets.size()) return entry.assets[*place].text;
    log::Warning("Story translation not found. Returning untranslated script.");
    return asset.text;
}

std::string StoryTranslation::FindScriptBasedIndex(const std::string& index, const std::string& language) const {
    for (const StoryScriptAsset& asset : Language(language).assets) {
        if (asset.name == index) return asset.text;
    }
    log::Warning("TextAsset '{}' not found for language '{}'. Returning empty script.", index, language);
    return {};
}

// The order matters: an "SK-" key wins over everything, and a "DM-" key skips the selected
// section.
std::string ChooseScript(const ScriptChoice& choice, const StoryTranslation& translation) {
    if (choice.storyKey.starts_with("SK-")) return translation.FindScriptBasedIndex(choice.storyKey, choice.language);
    if (choice.sectionScript && !choice.storyKey.starts_with("DM-")) {
        return translation.GetScript(*choice.sectionScript, choice.language);
    }
    if (choice.handedOver) return *choice.handedOver;
    return translation.GetScript(choice.testSource, choice.language);
}

}  // namespace zv::story
