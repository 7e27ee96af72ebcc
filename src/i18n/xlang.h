// The text-key facade: code names a text key and gets the text of the current language, read again at every access,
// so a text read after a language change is already in the new language. A key the current language lacks gives the
// empty text, never the key.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_format.h"

namespace zv::i18n {

class Dict;

class XLang {
public:
    // The one instance every caller uses: XLang::Lang.DialogTitleHint(), XLang::Lang["guide_menu_0"].
    static const XLang Lang;

    // Throws std::runtime_error when no translation engine exists (the engine logs why).
    [[nodiscard]] std::string operator[](std::string_view key) const { return Item(key); }
    [[nodiscard]] std::string Item(std::string_view key) const;
    // Whether the current word table has the key, also when its text is empty.
    [[nodiscard]] bool Exists(std::string_view key) const;
    // The key's text as a "{0}" pattern filled with the arguments; a bad pattern in a table still gives a text.
    template <class... Args>
    [[nodiscard]] std::string Format(std::string_view key, const Args&... args) const {
        return FormatText(Item(key), args...);
    }

#define ZV_TEXT_KEY(name, key)               \
    [[nodiscard]] std::string name() const { \
        return Item(key);                    \
    }
#include "i18n/text_keys.inc"
#undef ZV_TEXT_KEY

    // Every fixed key of the facade, in table order: for checking that a translation table holds them all.
    [[nodiscard]] static std::span<const std::string_view> FixedKeys();
    // The fixed keys a word table lacks, in table order (a content check: every language needs every key).
    [[nodiscard]] static std::vector<std::string_view> MissingFixedKeys(const Dict& words);

    // Told of every look-up of a key the current language lacks (the headless tour fails on one). Null: nobody.
    static void SetMissingKeyObserver(std::function<void(std::string_view key)> observer);
};

}  // namespace zv::i18n
