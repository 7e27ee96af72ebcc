// What the automatic translation needs of a scene, as small ports: a text on screen, the key records an object
// carries, a dropdown, an object that can be shown or hidden, and a way to play a clip. The engine's widgets
// implement them; the translation logic stays plain code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::i18n {

// The key record that the automatic translation attaches to a scene object. `ignore` marks a dropdown option that is
// not a key and stays as written.
struct TranslationInfo {
    std::string key;
    bool ignore = false;
};

// A text on screen.
class ScreenText {
public:
    virtual ~ScreenText() = default;
    [[nodiscard]] virtual std::string GetText() const = 0;
    virtual void SetText(std::string text) = 0;
};

// A text element as the automatic translation sees it: its object's key records, and whether that object or an
// ancestor carries a dropdown (the dropdown pass owns those texts).
class AutoText : public ScreenText {
public:
    [[nodiscard]] virtual std::vector<TranslationInfo>& KeyRecords() = 0;
    [[nodiscard]] virtual bool InsideDropdown() const = 0;
};

class AutoDropdown {
public:
    virtual ~AutoDropdown() = default;
    [[nodiscard]] virtual std::vector<TranslationInfo>& KeyRecords() = 0;
    [[nodiscard]] virtual std::size_t OptionCount() const = 0;
    [[nodiscard]] virtual std::string OptionText(std::size_t i) const = 0;
    virtual void SetOptionText(std::size_t i, std::string text) = 0;
    [[nodiscard]] virtual std::size_t Value() const = 0;  // the selected option
    virtual void SetCaption(std::string text) = 0;
};

// The part of a scene below an automatic-translation root.
class AutoTranslationScope {
public:
    virtual ~AutoTranslationScope() = default;
    [[nodiscard]] virtual std::vector<AutoText*> Texts(bool recursive, bool includeInactive) = 0;
    [[nodiscard]] virtual std::vector<AutoDropdown*> Dropdowns(bool recursive, bool includeInactive) = 0;
};

class Activatable {
public:
    virtual ~Activatable() = default;
    virtual void SetActive(bool active) = 0;
};

class ClipPlayer {
public:
    virtual ~ClipPlayer() = default;
    // Plays the clip of that asset key once, at `volume` from 0 to 1.
    virtual void PlayOnce(std::string_view clipKey, float volume) = 0;
};

}  // namespace zv::i18n
