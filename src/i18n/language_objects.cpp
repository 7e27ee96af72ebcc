/*
 * Matches per-language entries against the code of the engine instance. ObjectTranslation applies
 * the match to its objects when enabled, when an entry is added and after language changes while
 * registered. AudioTranslation looks its clip up at each Play instead, so it needs no
 * registration.
 */
#include "i18n/language_objects.h"

#include <algorithm>

#include "i18n/scene_text_ports.h"

namespace zv::i18n {
namespace {

const std::string* CurrentLanguage() {
    const TranslationEngine* engine = TranslationEngine::Instance();
    return engine ? &engine->Language() : nullptr;
}

}  // namespace

void ObjectTranslation::Enable() {
    if (TranslationEngine* engine = TranslationEngine::Instance()) {
        // The callback captures this, so the group must stay at its address until Disable or
        // destruction drops the registration.
        registration_ = engine->AddObjectGroup([this] { Translate(); });
    }
    Translate();
}

void ObjectTranslation::Translate() {
    const std::string* current = CurrentLanguage();
    for (const auto* list : {&items, &dynamicTranslatables}) {
        for (const Translatable& item : *list) {
            // Without an engine there is no current language, and all the listed objects are
            // switched off.
            if (item.translatable) item.translatable->SetActive(current && item.language == *current);
        }
    }
}

void ObjectTranslation::AddTranslatable(Translatable item) {
    dynamicTranslatables.push_back(std::move(item));
    Translate();
}

AudioTranslation::AudioTranslation(ClipPlayer& player, std::vector<Translatable> items, float volume)
    : volume(std::clamp(volume, 0.0f, 1.0f)), items(std::move(items)), player_(player) {}

const std::string* AudioTranslation::GetAudioClip() const {
    const std::string* current = CurrentLanguage();
    if (!current) return nullptr;
    for (const Translatable& item : items) {
        // The first matching entry wins; with no match Play stays silent.
        if (item.language == *current) return &item.clipKey;
    }
    return nullptr;
}

void AudioTranslation::Play() {
    if (const std::string* clip = GetAudioClip()) player_.PlayOnce(*clip, volume);
}

}  // namespace zv::i18n
