/*
 * Edits UTF-8 text between two byte offsets, the caret and the anchor, which coincide when nothing
 * is selected. New text enters through Insert, which SetText also uses, so that typing, pasting
 * and setting obey the same filter and limit. A composition is kept apart from the text: only
 * DisplayText and DisplayCaret join it in, and the next Insert drops it.
 */
#include "engine/widgets/text_edit_buffer.h"

#include <algorithm>

#include "engine/text/utf8.h"

namespace zv {
namespace {

// The mask of a password: one bullet for each character.
constexpr std::string_view kMaskCharacter = "\u2022";

// Continuation bytes have the form 10xxxxxx. Counting or stepping over the other bytes therefore
// works in whole code points.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

bool EmailCharacter(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
}

size_t CountCodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

}  // namespace

std::string_view TextEditBuffer::Selected() const {
    return std::string_view(text_).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

size_t TextEditBuffer::PreviousBoundary(size_t offset) const {
    if (offset == 0) return 0;
    --offset;
    while (offset > 0 && IsContinuation(text_[offset])) --offset;
    return offset;
}

size_t TextEditBuffer::NextBoundary(size_t offset) const {
    if (offset >= text_.size()) return text_.size();
    ++offset;
    while (offset < text_.size() && IsContinuation(text_[offset])) ++offset;
    return offset;
}

// An offset past the end goes to the end, and one inside a character goes back to its first byte:
// in "aé" (3 bytes), 9 becomes 3 and 2 becomes 1.
void TextEditBuffer::SetCaret(size_t offset, bool extendSelection) {
    offset = std::min(offset, text_.size());
    while (offset > 0 && offset < text_.size() && IsContinuation(text_[offset])) --offset;
    caret_ = offset;
    if (!extendSelection) anchor_ = offset;
}

void TextEditBuffer::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void TextEditBuffer::SetText(std::string_view text) {
    text_.clear();
    caret_ = anchor_ = 0;
    composition_.clear();
    Insert(text);
}

// Judges one character against the text as it stands, including those already accepted from the
// same paste.
std::optional<char32_t> TextEditBuffer::Filter(char32_t c, size_t at) const {
    // A carriage return is dropped even in a multi-line field, so a pasted CR LF pair leaves a
    // single line break.
    if (c == U'\r' || (c == U'\n' && !multiLine)) return std::nullopt;
    if (c < 0x20 && c != U'\n' && c != U'\t') return std::nullopt;  // control characters never enter a field
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password: break;
        case ContentType::IntegerNumber:
            if (c >= '0' && c <= '9') {
                // Nothing may stand before the minus sign.
                if (!text_.empty() && at == 0 && text_[0] == '-') return std::nullopt;
                break;
            }
            // Pasting "-5" at the front of "12" gives "-512": the minus passes at offset 0, then
            // the digit is checked at offset 1.
            if (c == '-' && at == 0 && (text_.empty() || text_[0] != '-')) break;
            return std::nullopt;
        case ContentType::EmailAddress:
            if (!EmailCharacter(c)) return std::nullopt;
            if (c == '@' && text_.find('@') != std::string::npos) return std::nullopt;
            // No dot at the front or right after another one: "a..b" typed into an empty field
            // becomes "a.b".
            if (c == '.' && (at == 0 || text_[at - 1] == '.')) return std::nullopt;
            break;
    }
    // The replacement goes in as returned; the rules above are not applied to it again.
    if (validate) return validate(c, text_, at);
    return c;
}

void TextEditBuffer::EraseSelection() {
    if (!HasSelection()) return;
    const size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    caret_ = anchor_ = start;
}

bool TextEditBuffer::Insert(std::string_view utf8) {
    // Compared at the end, since replacing a selected "a" with "a" is no change, while refused
    // input over a selection still removes it and counts as one.
    const std::string before = text_;
    EraseSelection();
    composition_.clear();
    // Counted after the selection is gone, so the replaced characters free their room. With a
    // limit of 5, pasting "xyz" after "abcd" adds only the "x".
    size_t count = CountCodePoints(text_);
    std::string piece;
    for (size_t pos = 0; pos < utf8.size();) {
        // Decoding moves pos on, so skipping a refused character below cannot loop forever.
        const char32_t typed = text::DecodeUtf8At(utf8, pos);
        if (characterLimit > 0 && count >= size_t(characterLimit)) break;
        const std::optional<char32_t> accepted = Filter(typed, caret_);
        if (!accepted) continue;
        piece.clear();
        text::EncodeUtf8(*accepted, piece);
        text_.insert(caret_, piece);
        caret_ += piece.size();
        ++count;
    }
    anchor_ = caret_;
    return text_ != before;
}

bool TextEditBuffer::Backspace() {
    if (HasSelection()) {
        EraseSelection();
        return true;
    }
    if (caret_ == 0) return false;
    const size_t from = PreviousBoundary(caret_);
    text_.erase(from, caret_ - from);
    caret_ = anchor_ = from;
    return true;
}

bool TextEditBuffer::Delete() {
    if (HasSelection()) {
        EraseSelection();
        return true;
    }
    if (caret_ >= text_.size()) return false;
    text_.erase(caret_, NextBoundary(caret_) - caret_);
    return true;
}

void TextEditBuffer::MoveLeft(bool extendSelection) {
    // Without shift, a selection collapses to its start.
    if (HasSelection() && !extendSelection) {
        // The arrow key is spent on collapsing the selection; the caret does not move a further
        // character.
        SetCaret(SelectionStart());
        return;
    }
    SetCaret(PreviousBoundary(caret_), extendSelection);
}

void TextEditBuffer::MoveRight(bool extendSelection) {
    if (HasSelection() && !extendSelection) {
        SetCaret(SelectionEnd());
        return;
    }
    SetCaret(NextBoundary(caret_), extendSelection);
}

std::optional<std::string> TextEditBuffer::CopyText() const {
    if (contentType == ContentType::Password || !HasSelection()) return std::nullopt;
    return std::string(Selected());
}

std::optional<std::string> TextEditBuffer::Cut() {
    std::optional<std::string> taken = CopyText();
    // CopyText gives nothing for a password, and so its selection is not erased either.
    if (taken) EraseSelection();
    return taken;
}

void TextEditBuffer::SetComposition(std::string_view utf8, int cursor) {
    composition_.assign(utf8);
    compositionCursor_ = cursor;
}

std::string TextEditBuffer::Masked(std::string_view text) const {
    if (contentType != ContentType::Password) return std::string(text);
    std::string masked;
    for (size_t n = CountCodePoints(text); n > 0; --n) masked += kMaskCharacter;
    return masked;
}

std::string TextEditBuffer::DisplayText() const {
    const std::string_view all(text_);
    return Masked(all.substr(0, caret_)) + composition_ + Masked(all.substr(caret_));
}

size_t TextEditBuffer::DisplayCaret() const {
    // Measured on the masked text, because a bullet takes 3 bytes: in a password "é1" with the
    // caret at byte 3, the result is 6.
    size_t offset = Masked(std::string_view(text_).substr(0, caret_)).size();
    // Inside a composition the caret follows the input method's cursor (counted in code points).
    size_t pos = 0;
    // A cursor beyond the composition stops at its end, and a negative one stays at its start.
    for (int i = 0; i < compositionCursor_ && pos < composition_.size(); ++i) {
        (void)text::DecodeUtf8At(composition_, pos);
    }
    return offset + (composition_.empty() ? 0 : pos);
}

size_t TextEditBuffer::CodePoints() const {
    return CountCodePoints(text_);
}

}  // namespace zv
