// The translation engine is the one object through which the game reaches its translator: it builds the translator
// from the configured source, holds the code of the current language, reloads the words when a language is selected
// and then re-translates the scene parts that asked for it. One engine is registered for the process.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/translator.h"

namespace zv::i18n {

struct EngineSetup {
    ELangFormat format = ELangFormat::Xml;
    std::optional<CsvSource> csv;               // for the CSV source
    std::vector<FileReference> fileReferences;  // added in order, for the CSV source
};

class TranslationEngine {
public:
    // Builds the translator and loads the device's language, then `Language` ("en-US" loads "en"). A failure is
    // logged and ends the building; the engine keeps the translator it got. The first engine made is registered.
    TranslationEngine(TranslatorContext context, EngineSetup setup);
    ~TranslationEngine();
    TranslationEngine(const TranslationEngine&) = delete;
    TranslationEngine& operator=(const TranslationEngine&) = delete;

    // The registered engine; when there is none, logs "TranslationEngine component doesn't exists. ..." and gives
    // null.
    [[nodiscard]] static TranslationEngine* Instance();

    [[nodiscard]] Translator* Trans() const { return translator_.get(); }
    [[nodiscard]] const std::string& Language() const { return language_; }
    [[nodiscard]] ELangFormat Format() const { return format_; }

    // Loads the language's words (a failure passes out, and nothing changes), then re-translates the scene.
    void SelectLanguage(const std::string& langCode);
    // Every active object group, then every automatic-translation root.
    void Translate();
    // Cycles to the next code of the translator's language table.
    void SelectNextLanguage();

    // Ends a registration when destroyed; harmless after the engine has gone.
    class Registration {
    public:
        Registration() = default;
        Registration(std::weak_ptr<void> registry, int id) : registry_(std::move(registry)), id_(id) {}
        Registration(Registration&&) noexcept = default;
        Registration& operator=(Registration&& other) noexcept;
        ~Registration();

    private:
        std::weak_ptr<void> registry_;
        int id_ = 0;
    };
    // An object group runs while it is active; an automatic-translation root runs active or not.
    [[nodiscard]] Registration AddObjectGroup(std::function<void()> translate);
    [[nodiscard]] Registration AddAutoRoot(std::function<void()> reload);

    static constexpr const char* kDefaultLanguage = "en-US";

private:
    struct Registry;
    std::unique_ptr<Translator> translator_;
    std::string language_ = kDefaultLanguage;
    ELangFormat format_;
    std::shared_ptr<Registry> registry_;
};

}  // namespace zv::i18n
