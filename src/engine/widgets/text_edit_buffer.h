// The editing rules of a text input field, without any drawing: a caret and a selection over UTF-8 text,
// typing that replaces the selection, deletion, a character limit and the filters of the content types.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

enum class ContentType : uint8_t {
    Standard,
    IntegerNumber,  // digits, with a minus sign only in front
    Password,       // shown masked; never copied out
    EmailAddress    // the characters of an address, one "@"
};

class TextEditBuffer {
public:
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // code points; 0: no limit
    bool multiLine = false;
    // The game's own filter, after the content type's: a replacement for the typed character, or nothing to
    // drop it. Sees the text and the byte offset it would be inserted at.
    std::function<std::optional<char32_t>(char32_t, const std::string& text, size_t at)> validate;

    [[nodiscard]] const std::string& Text() const { return text_; }
    // Replaces the whole text; what the filters refuse is dropped and the limit applies. The caret goes to the end.
    void SetText(std::string_view text);

    // Byte offsets, always on a code point boundary. The selection runs between the anchor and the caret.
    [[nodiscard]] size_t Caret() const { return caret_; }
    [[nodiscard]] size_t Anchor() const { return anchor_; }
    [[nodiscard]] bool HasSelection() const { return caret_ != anchor_; }
    [[nodiscard]] size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    [[nodiscard]] size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    [[nodiscard]] std::string_view Selected() const;
    void SetCaret(size_t offset, bool extendSelection = false);
    void SelectAll();

    // Typing and pasting: replaces the selection with what the filters let through. True when the text changed.
    bool Insert(std::string_view utf8);
    bool Backspace();
    bool Delete();
    void MoveLeft(bool extendSelection);
    void MoveRight(bool extendSelection);
    void Home(bool extendSelection) { SetCaret(0, extendSelection); }
    void End(bool extendSelection) { SetCaret(text_.size(), extendSelection); }
    // What a copy takes: the selection, or nothing for a password.
    [[nodiscard]] std::optional<std::string> CopyText() const;
    // Removes the selection and gives it (nothing for a password, which keeps its text).
    std::optional<std::string> Cut();

    // An input method's text being composed: shown at the caret but not yet part of the text.
    void SetComposition(std::string_view utf8, int cursor);
    [[nodiscard]] const std::string& Composition() const { return composition_; }
    // The text as shown: masked for a password, with the composition at the caret.
    [[nodiscard]] std::string DisplayText() const;
    // The caret's byte offset in DisplayText().
    [[nodiscard]] size_t DisplayCaret() const;
    [[nodiscard]] size_t CodePoints() const;

private:
    [[nodiscard]] std::optional<char32_t> Filter(char32_t c, size_t at) const;
    void EraseSelection();
    [[nodiscard]] size_t PreviousBoundary(size_t offset) const;
    [[nodiscard]] size_t NextBoundary(size_t offset) const;
    [[nodiscard]] std::string Masked(std::string_view text) const;

    std::string text_;
    std::string composition_;
    int compositionCursor_ = 0;
    size_t caret_ = 0;
    size_t anchor_ = 0;
};

}  // namespace zv
