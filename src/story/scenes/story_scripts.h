// The story scripts of every language, loaded once from the content ("story/scripts/" + language: a JSON object of
// story key to script text, the same keys in the same order in every language).
#pragma once

#include "content/catalogue/level_reward_meta.h"
#include "engine/scene/component.h"
#include "story/player/story_translation.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace zv::story {

// Reads one language's list; a text that is not such an object gives a clear error.
[[nodiscard]] std::variant<StoryLanguage, std::string> ReadStoryLanguage(std::string name, std::string_view json);

// Reads the story character table ("meta/story_characters": the portraits' pictures, scalings and faces); a text
// that is not such a table gives a clear error.
[[nodiscard]] std::variant<StoryCharacterMeta, std::string> ReadStoryCharacters(std::string_view json);

class StoryScriptsLoad : public ComponentOf<StoryScriptsLoad> {
public:
    // Called once the scripts are there (a language that cannot be loaded has an empty list).
    std::function<void(const StoryTranslation*, const std::string& language)> then;
    void Start() override;
};

// The story character table of the content, loaded with the scripts; none when it cannot be read (logged).
[[nodiscard]] const StoryCharacterMeta* LoadedStoryCharacters();

}  // namespace zv::story
