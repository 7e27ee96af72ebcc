// One scene object, or one audio clip, per language: only the one of the current language is shown or played. The
// language codes are compared exactly, so an entry left at "en-US" never matches "en".
#pragma once

#include <string>
#include <vector>

#include "i18n/translation_engine.h"

namespace zv::i18n {

class Activatable;
class ClipPlayer;

class ITranslatable {
public:
    virtual ~ITranslatable() = default;
    virtual void Translate() = 0;
};

class ObjectTranslation final : public ITranslatable {
public:
    enum class TranslationType { ObjectActivation = 0 };
    struct Translatable {
        std::string language = TranslationEngine::kDefaultLanguage;
        Activatable* translatable = nullptr;
    };

    explicit ObjectTranslation(std::vector<Translatable> items) : items(std::move(items)) {}

    // While the group is active the engine re-runs it after every language change.
    void Enable();
    void Disable() { registration_ = {}; }
    void Translate() override;
    void AddTranslatable(Translatable item);

    TranslationType mode = TranslationType::ObjectActivation;
    std::vector<Translatable> items;
    std::vector<Translatable> dynamicTranslatables;

private:
    TranslationEngine::Registration registration_;
};

class AudioTranslation final : public ITranslatable {
public:
    struct Translatable {
        std::string language = TranslationEngine::kDefaultLanguage;
        std::string clipKey;
    };

    AudioTranslation(ClipPlayer& player, std::vector<Translatable> items, float volume = 1.0f);

    // The clip of the current language, or null.
    [[nodiscard]] const std::string* GetAudioClip() const;
    void Play();
    void Translate() override {}

    float volume;  // clamped to 0..1 when made
    std::vector<Translatable> items;

private:
    ClipPlayer& player_;
};

}  // namespace zv::i18n
