/*
 * Owns the translator and passes a language change on to the scene. Scene parts register a
 * callback and keep the returned Registration; selecting a language loads the words first, then
 * runs the callbacks through Translate. Registrations hold the shared registry weakly, so they may
 * outlive the engine. A file-wide pointer names the registered engine until that engine is
 * destroyed.
 */
#include "i18n/translation_engine.h"

#include <algorithm>

#include "base/log.h"

namespace zv::i18n {
namespace {

TranslationEngine* gInstance = nullptr;

}  // namespace

struct TranslationEngine::Registry {
    enum class Kind { ObjectGroup, AutoRoot };
    struct Entry {
        int id;
        Kind kind;
        std::function<void()> run;
    };
    std::vector<Entry> entries;
    // Starts at 1 because a Registration with id 0 holds nothing.
    int nextId = 1;
};

TranslationEngine::Registration& TranslationEngine::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // `old` takes over the previous registration and ends it when this block closes; without
        // it the former callback would stay registered.
        Registration old(std::move(*this));
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

TranslationEngine::Registration::~Registration() {
    if (id_ == 0) return;
    // A moved-from Registration still has its id, but its weak pointer is empty, so the lock fails
    // and nothing is erased.
    if (const auto registry = std::static_pointer_cast<Registry>(registry_.lock())) {
        std::erase_if(registry->entries, [this](const Registry::Entry& entry) { return entry.id == id_; });
    }
}

TranslationEngine::TranslationEngine(TranslatorContext context, EngineSetup setup)
    : format_(setup.format), registry_(std::make_shared<Registry>()) {
    if (!gInstance) gInstance = this;
    try {
        translator_ = std::make_unique<Translator>(std::move(context));
        if (format_ == ELangFormat::Csv) {
            // The references go in before Init, which already looks up the CSV file through them.
            for (FileReference& reference : setup.fileReferences) translator_->AddFileReference(std::move(reference));
            translator_->Init(ELangFormat::Csv, std::move(setup.csv));
        } else {
            translator_->Init(format_);
        }
        translator_->LoadDictionary(language_);
    } catch (const std::exception& e) {
        log::Error("{}", e.what());
    }
}

TranslationEngine::~TranslationEngine() {
    if (gInstance == this) gInstance = nullptr;
}

TranslationEngine* TranslationEngine::Instance() {
    if (!gInstance) {
        log::Error(
            "TranslationEngine component doesn't exists. Create the translation engine before anything reads "
            "a text.");
    }
    return gInstance;
}

void TranslationEngine::SelectLanguage(const std::string& langCode) {
    log::Info("Call SelectLanguage: {}", langCode);
    TranslationEngine* engine = gInstance;
    if (!engine || !engine->translator_) {
        log::Warning("Translator not found. Select a language only after the translation engine has been created.");
        return;
    }
    // Loading comes first because it may throw: `language_` then keeps the old code and no
    // callback runs.
    engine->translator_->LoadDictionary(langCode);
    language_ = langCode;
    Translate();
}

void TranslationEngine::Translate() {
    // A pass may add or end registrations, so it runs over a copy.
    const std::vector<Registry::Entry> entries = registry_->entries;
    // One sweep for each kind lets the object groups run before the automatic roots, whatever the
    // order of registration. A callback added during the sweep is not in the copy and waits for
    // the next call.
    for (const Registry::Kind kind : {Registry::Kind::ObjectGroup, Registry::Kind::AutoRoot}) {
        for (const Registry::Entry& entry : entries) {
            if (entry.kind == kind) entry.run();
        }
    }
}

void TranslationEngine::SelectNextLanguage() {
    if (!translator_) return;
    const auto codes = translator_->GetCodeAvailableLanguages();
    // No value stands for an empty table, so the modulo below cannot divide by zero. With the
    // codes "zh" and "en" and "en" current, (1 + 1) % 2 wraps round to "zh".
    if (!codes) return;
    const auto current = std::find(codes->begin(), codes->end(), translator_->langCulture);
    const std::size_t position = std::size_t(current - codes->begin());
    const std::string& next = (*codes)[(position + 1) % codes->size()];
    translator_->LoadDictionary(next);
    language_ = next;
    Translate();
}

TranslationEngine::Registration TranslationEngine::AddObjectGroup(std::function<void()> translate) {
    const int id = registry_->nextId++;
    registry_->entries.push_back({id, Registry::Kind::ObjectGroup, std::move(translate)});
    return Registration(registry_, id);
}

TranslationEngine::Registration TranslationEngine::AddAutoRoot(std::function<void()> reload) {
    const int id = registry_->nextId++;
    registry_->entries.push_back({id, Registry::Kind::AutoRoot, std::move(reload)});
    return Registration(registry_, id);
}

}  // namespace zv::i18n
