// Shared pieces of the translation tests: in-memory sources, a log recorder, a preference store that remembers.
#pragma once

#include "base/log.h"
#include "i18n/file_helper.h"
#include "i18n/hot_texts.h"
#include "i18n/preference_store.h"
#include "i18n/translator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zv::i18n::testing {

// Collects log records from its construction on, so create it before the call whose messages are
// checked. The sink captures this object's address, so the recorder has to stay where it was
// built.
class LogRecorder {
public:
    LogRecorder()
        : sink_(log::AddSink([this](const log::Record& record) {
              std::lock_guard guard(lock_);
              lines_.push_back({record.level, std::string(record.text)});
          })) {}
    [[nodiscard]] bool Has(log::Level level, std::string_view part) const {
        std::lock_guard guard(lock_);
        for (const auto& [l, text] : lines_) {
            // The level must match exactly, the text only in part.
            if (l == level && text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    [[nodiscard]] std::size_t Count() const {
        std::lock_guard guard(lock_);
        return lines_.size();
    }

private:
    mutable std::mutex lock_;
    std::vector<std::pair<log::Level, std::string>> lines_;
    // Declared last so that the lock and the list exist before the sink can be called, and are
    // destroyed after the handle.
    log::SinkHandle sink_;
};

class CountingResources final : public TextResources {
public:
    void Put(std::string name, std::string text) { texts[std::move(name)] = std::move(text); }
    [[nodiscard]] std::optional<std::string> Find(std::string_view name) const override {
        // Counted before the lookup, so a miss is a read too.
        ++reads;
        const auto found = texts.find(std::string(name));
        if (found == texts.end()) return std::nullopt;
        return found->second;
    }
    std::map<std::string, std::string> texts;
    mutable int reads = 0;
};

// Values reach saved only through Save, so a test that looks in saved also proves that Save was
// called.
class RememberingPreferences final : public PreferenceStore {
public:
    void SetString(std::string_view key, std::string_view value) override {
        unsaved[std::string(key)] = std::string(value);
    }
    void Save() override {
        for (auto& [key, value] : unsaved) saved[key] = value;
        unsaved.clear();
    }
    std::map<std::string, std::string> unsaved, saved;
};

// The four languages of the game, in the shipped order, with an empty cell above the keys.
inline const char* kFourLanguageTable =
    ";zh;tc;jp;en\n"
    "dialog_title_hint;提示;提示;ヒント;Hint\n"
    "guide_menu_10;菜单;選單;メニュー;Menu\n"
    "lv_suggestion_short;等级;等級;レベル;Level\n"
    "only_zh;只有;;;\n";

// The context holds plain pointers to files and hot, so this object must outlive the translator or
// engine built from it and must not move meanwhile.
struct Sources {
    CountingResources resources;
    HotTexts hot;
    FileHelper files{resources};
    [[nodiscard]] TranslatorContext Context(std::string contextLanguage = "en") {
        return {&files, &hot, std::move(contextLanguage)};
    }
};

}  // namespace zv::i18n::testing
