#include "story/scenes/story_scripts.h"

#include "base/bounded_json.h"
#include "base/log.h"
#include "engine/assets/assets.h"
#include "engine/platform/preferences.h"
#include "engine/routine/routine.h"
#include "engine/scene/world.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>

namespace zv::story {

namespace {

constexpr std::array<const char*, 4> kLanguages = {"zh", "tc", "jp", "en"};

std::unique_ptr<StoryTranslation>& Cached() {
    static std::unique_ptr<StoryTranslation> translation;
    return translation;
}

Routine Load(StoryScriptsLoad* self) {
    World& world = self->GetWorld();
    if (!Cached()) {
        std::vector<StoryLanguage> languages;
        Assets* assets = world.TryService<Assets>();
        for (const char* name : kLanguages) {
            StoryLanguage language{name, {}};
            if (assets) {
                BytesHandle bytes = assets->LoadBytes(std::string("story/scripts/") + name);
                co_await bytes;
                if (bytes.Ready()) {
                    auto read = ReadStoryLanguage(name, *bytes.Get());
                    if (auto* ok = std::get_if<StoryLanguage>(&read)) language = std::move(*ok);
                    else log::Error("The {} story scripts cannot be read: {}", name, std::get<std::string>(read));
                } else {
                    log::Error("The {} story scripts cannot be loaded: {}", name, bytes.Error());
                }
            }
            languages.push_back(std::move(language));
        }
        Cached() = std::make_unique<StoryTranslation>(std::move(languages));
    }
    std::string language = "zh";
    if (Preferences* preferences = world.TryService<Preferences>()) language = preferences->GetString("language", "zh");
    std::function<void(const StoryTranslation*, const std::string&)> then = self->then;
    if (then) then(Cached().get(), language);
}

}  // namespace

std::variant<StoryLanguage, std::string> ReadStoryLanguage(std::string name, std::string_view text) {
    nlohmann::ordered_json json;
    if (auto error = ParseBoundedJson(text, json)) return "not JSON: " + *error;
    if (!json.is_object()) return std::string("the scripts must be a JSON object");
    StoryLanguage language{std::move(name), {}};
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) return "the script of " + key + " must be text";
        language.assets.push_back({key, value.get<std::string>()});
    }
    return language;
}

void StoryScriptsLoad::Start() { StartRoutine(Load(this)); }

}  // namespace zv::story
