/*
 * Loads the story scripts of four languages and the story character table, and keeps both in
 * function-local statics for the rest of the run. Starting the component runs a coroutine that
 * reads what has not been tried yet, awaits one file after another, and then hands the translation
 * and the preferred language to the callback. The two readers return either a value or an error
 * text; the coroutine logs the error and carries on, so one bad file does not stop the callback.
 */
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
#include <stdexcept>

namespace zv::story {

namespace {

// The languages are loaded and stored in this order, and each takes its slot even when its file
// fails.
constexpr std::array<const char*, 4> kLanguages = {"zh", "tc", "jp", "en"};

std::unique_ptr<StoryTranslation>& Cached() {
    static std::unique_ptr<StoryTranslation> translation;
    return translation;
}

std::unique_ptr<StoryCharacterMeta>& CachedCharacters() {
    static std::unique_ptr<StoryCharacterMeta> characters;
    return characters;
}

// A missing field gives an empty string, but a present one of another type, null included, throws.
// ReadStoryCharacters turns the throw into its error text.
std::string Text(const nlohmann::ordered_json& object, const char* field) {
    if (!object.contains(field)) return {};
    if (!object[field].is_string()) throw std::runtime_error(std::string(field) + " must be text");
    return object[field].get<std::string>();
}

float Scaling(const nlohmann::ordered_json& object, float fallback) {
    if (!object.contains("scaling")) return fallback;
    if (!object["scaling"].is_number()) throw std::runtime_error("scaling must be a number");
    return object["scaling"].get<float>();
}

// A missing list counts as no variants; one bad entry throws and so rejects the whole table.
std::vector<StoryCharacterMeta::Variant> Variants(const nlohmann::ordered_json& object) {
    std::vector<StoryCharacterMeta::Variant> variants;
    if (!object.contains("variants")) return variants;
    if (!object["variants"].is_array()) throw std::runtime_error("variants must be a list");
    for (const auto& variant : object["variants"]) {
        if (!variant.is_object()) throw std::runtime_error("a variant must be an object");
        variants.push_back({Text(variant, "name"), Text(variant, "face")});
    }
    return variants;
}

Routine Load(StoryScriptsLoad* self) {
    World& world = self->GetWorld();
    Assets* assets = world.TryService<Assets>();
    if (!Cached()) {
        std::vector<StoryLanguage> languages;
        for (const char* name : kLanguages) {
            // Starts as an empty list under its name and is replaced only after a good read, so a
            // failure leaves that language empty for the rest of the run.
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
        // Stored only once all four languages have been gone through; a later load finds it and
        // skips straight to the character table.
        Cached() = std::make_unique<StoryTranslation>(std::move(languages));
    }
    // Tried once a run; content without the table shows stories without portraits.
    static bool charactersTried = false;
    if (!charactersTried && assets && assets->Has("meta/story_characters")) {
        // Set before the wait, so a second load that starts in the meantime does not read the
        // table again.
        charactersTried = true;
        BytesHandle bytes = assets->LoadBytes("meta/story_characters");
        co_await bytes;
        if (bytes.Ready()) {
            auto read = ReadStoryCharacters(*bytes.Get());
            if (auto* ok = std::get_if<StoryCharacterMeta>(&read)) {
                CachedCharacters() = std::make_unique<StoryCharacterMeta>(std::move(*ok));
            } else {
                log::Error("The story characters cannot be read: {}", std::get<std::string>(read));
            }
        } else {
            log::Error("The story characters cannot be loaded: {}", bytes.Error());
        }
    }
    std::string language = "zh";
    if (Preferences* preferences = world.TryService<Preferences>()) language = preferences->GetString("language", "zh");
    // A copy is called, so a callback that reassigns the member does not destroy the function it
    // is running in.
    std::function<void(const StoryTranslation*, const std::string&)> then = self->then;
    if (then) then(Cached().get(), language);
}

}  // namespace

std::variant<StoryLanguage, std::string> ReadStoryLanguage(std::string name, std::string_view text) {
    nlohmann::ordered_json json;
    if (auto error = ParseBoundedJson(text, json)) return "not JSON: " + *error;
    if (!json.is_object()) return std::string("the scripts must be a JSON object");
    StoryLanguage language{std::move(name), {}};
    // The ordered object keeps the file's key order, which the matching order across languages
    // rests on. A single value that is not text rejects the whole language.
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) return "the script of " + key + " must be text";
        language.assets.push_back({key, value.get<std::string>()});
    }
    return language;
}

std::variant<StoryCharacterMeta, std::string> ReadStoryCharacters(std::string_view text) {
    nlohmann::ordered_json json;
    if (auto error = ParseBoundedJson(text, json)) return "not JSON: " + *error;
    if (!json.is_object()) return std::string("the story characters must be a JSON object");
    StoryCharacterMeta table;
    // The field helpers throw on a wrong type, while the checks here return directly; both end as
    // an error text, and no half-read table gets out.
    try {
        if (json.contains("characters")) {
            if (!json["characters"].is_array()) return std::string("characters must be a list");
            for (const auto& character : json["characters"]) {
                if (!character.is_object()) return std::string("a character must be an object");
                const std::string name = Text(character, "name");
                if (name.empty()) return std::string("a character needs a name");
                // An entry with only a name gets scaling 1.0, empty pictures and no variants.
                // Entries with the same name are all kept, in file order.
                table.characters.push_back(
                    {name, Scaling(character, 1.0f), Text(character, "basic"), Text(character, "overlay"), Variants(character)});
            }
        }
        if (json.contains("log")) {
            const auto& log = json["log"];
            if (!log.is_object()) return std::string("log must be an object");
            // Passing the current value as the fallback keeps the struct's own default when the
            // field is missing.
            table.log.scaling = Scaling(log, table.log.scaling);
            table.log.basicB = Text(log, "basicB");
            table.log.basicW = Text(log, "basicW");
            table.log.variants = Variants(log);
        }
    } catch (const std::exception& error) {
        return std::string("the story characters cannot be read: ") + error.what();
    }
    return table;
}

void StoryScriptsLoad::Start() { StartRoutine(Load(this)); }

// Null until a load has read the table. The cache keeps ownership, so callers must not delete the
// result.
const StoryCharacterMeta* LoadedStoryCharacters() { return CachedCharacters().get(); }

}  // namespace zv::story
