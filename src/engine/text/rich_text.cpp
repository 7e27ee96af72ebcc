/*
 * Scans the source once from left to right. At each '<', ReadTag checks the syntax and
 * Parser::Apply checks the value, the nesting and the matching open tag; if either refuses, the
 * '<' goes out as an ordinary character and the scan resumes right behind it, so a tag further
 * inside can still be read. Parser keeps a stack of open tags and the attributes they add up to,
 * and Text stamps those attributes on each character it appends, growing the last span or starting
 * a new one.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/text/utf8.h"

namespace zv::text {
namespace {

// A tag longer than this (say a link with a runaway quote) is text, so a stray '<' never swallows a paragraph.
constexpr size_t kMaxTagBytes = 256;
constexpr float kSuperscriptScale = 0.62f;
constexpr float kSuperscriptRise = 0.38f;  // of the parent size
constexpr float kMinTagSize = 1.0f;
constexpr float kMaxTagSize = 2000.0f;

enum class TagKind : std::uint8_t { Bold, Italic, Strike, Superscript, Size, Color, Link, Break };

struct TagName {
    std::string_view name;
    TagKind kind;
    // An opening tag with this set must carry a value and one without it must not; a closing tag
    // never may.
    bool takesValue;
};

// Names stay in lower case here and in kNamedColors, because EqualsNoCase folds only its first
// argument.
constexpr std::array kTagNames{
    TagName{"b", TagKind::Bold, false},   TagName{"i", TagKind::Italic, false},
    TagName{"s", TagKind::Strike, false}, TagName{"sup", TagKind::Superscript, false},
    TagName{"size", TagKind::Size, true}, TagName{"color", TagKind::Color, true},
    TagName{"link", TagKind::Link, true}, TagName{"br", TagKind::Break, false},
};

struct NamedColor {
    std::string_view name;
    Rgba8 color;
};

constexpr std::array kNamedColors{
    NamedColor{"white", {255, 255, 255, 255}}, NamedColor{"black", {0, 0, 0, 255}},
    NamedColor{"red", {255, 64, 64, 255}},     NamedColor{"green", {96, 230, 96, 255}},
    NamedColor{"blue", {64, 128, 255, 255}},   NamedColor{"yellow", {255, 230, 64, 255}},
    NamedColor{"orange", {255, 151, 49, 255}}, NamedColor{"purple", {95, 26, 245, 255}},
    NamedColor{"cyan", {21, 161, 196, 255}},   NamedColor{"grey", {143, 155, 196, 255}},
};

// How a <size> value moves the size.
struct SizeChange {
    enum class Mode : std::uint8_t { Absolute, Percent, Offset } mode;
    float value;
};

struct OpenTag {
    TagKind kind;
    // Of the three payloads only the one that belongs to `kind` is filled in; the others keep
    // their defaults.
    SizeChange size{};
    Rgba8 color{};
    std::int32_t link = -1;
};

struct Tag {
    TagKind kind;
    bool closing = false;
    std::string_view value;
    size_t length = 0;  // bytes from '<' to '>' inclusive
};

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == y; });
}

// The tag starting at source[pos] == '<', when it is well formed and known.
std::optional<Tag> ReadTag(std::string_view source, size_t pos) {
    // The closing '>' must lie within the first 256 bytes counted from '<', so no tag scan costs
    // more than that.
    const size_t limit = std::min(source.size(), pos + kMaxTagBytes);
    size_t i = pos + 1;
    Tag tag{};
    if (i < limit && source[i] == '/') tag.closing = true, ++i;
    const size_t nameStart = i;
    while (i < limit && ((source[i] >= 'a' && source[i] <= 'z') || (source[i] >= 'A' && source[i] <= 'Z'))) ++i;
    const std::string_view name = source.substr(nameStart, i - nameStart);
    const auto known =
        std::find_if(kTagNames.begin(), kTagNames.end(), [&](const TagName& t) { return EqualsNoCase(name, t.name); });
    // An empty name, as in "<>" or "< b>", matches nothing and ends here too. "<b2>" gets past
    // this point as "b" and fails at the final '>' test.
    if (known == kTagNames.end()) return std::nullopt;
    tag.kind = known->kind;

    if (i < limit && source[i] == '=') {
        if (tag.closing || !known->takesValue) return std::nullopt;
        ++i;
        // Quotes let a value contain '<' or '>'. An unquoted value stops at either, so
        // "<link=a<b>" is refused as a link, yet its "<b>" is read as a tag later.
        if (i < limit && source[i] == '"') {
            const size_t valueStart = ++i;
            while (i < limit && source[i] != '"') ++i;
            if (i >= limit) return std::nullopt;
            tag.value = source.substr(valueStart, i - valueStart);
            ++i;
        } else {
            const size_t valueStart = i;
            while (i < limit && source[i] != '>' && source[i] != '<') ++i;
            tag.value = source.substr(valueStart, i - valueStart);
        }
        // ReadSize and ReadColor call front() without a check, so an empty value must not leave
        // this function.
        if (tag.value.empty()) return std::nullopt;
    } else if (known->takesValue && !tag.closing) {
        return std::nullopt;
    }
    // Accepts "<br>", "<br/>" and "<br />"; other tags allow nothing between the name or value and
    // '>'.
    if (tag.kind == TagKind::Break && !tag.closing) {
        while (i < limit && source[i] == ' ') ++i;
        if (i < limit && source[i] == '/') ++i;
    }
    if (i >= limit || source[i] != '>') return std::nullopt;
    if (tag.kind == TagKind::Break && tag.closing) return std::nullopt;
    tag.length = i + 1 - pos;
    return tag;
}

// "24" is Absolute 24, "150%" is Percent 150 and "-4" is Offset -4. The percent test comes second
// and overrides a sign. `value` must not be empty.
std::optional<SizeChange> ReadSize(std::string_view value) {
    SizeChange change{SizeChange::Mode::Absolute, 0.0f};
    if (value.front() == '+' || value.front() == '-') change.mode = SizeChange::Mode::Offset;
    if (value.back() == '%') change.mode = SizeChange::Mode::Percent, value.remove_suffix(1);
    // from_chars reads a leading minus but not a plus. A lone "+" or "%" is empty by now and is
    // refused next.
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (value.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), change.value);
    // The `end` test refuses trailing characters, as in "12px"; isfinite refuses "inf" and "nan",
    // which from_chars parses without error.
    if (error != std::errc{} || end != value.data() + value.size() || !std::isfinite(change.value)) return std::nullopt;
    if (change.mode != SizeChange::Mode::Offset && change.value <= 0.0f) return std::nullopt;
    return change;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Rgba8> ReadColor(std::string_view value) {
    if (value.front() != '#') {
        for (const NamedColor& named : kNamedColors)
            if (EqualsNoCase(value, named.name)) return named.color;
        return std::nullopt;
    }
    value.remove_prefix(1);
    std::array<int, 8> digits{};
    if (value.size() != 3 && value.size() != 4 && value.size() != 6 && value.size() != 8) return std::nullopt;
    for (size_t i = 0; i < value.size(); ++i)
        if ((digits[i] = HexDigit(value[i])) < 0) return std::nullopt;
    const bool shortForm = value.size() <= 4;
    const auto channel = [&](size_t index) -> std::uint8_t {
        // Times 17 repeats the hex digit: "#f80" gives 255, 136, 0, the same as "#ff8800". Without
        // alpha digits the colour is opaque.
        if (shortForm) return static_cast<std::uint8_t>(digits[index] * 17);
        return static_cast<std::uint8_t>(digits[index * 2] * 16 + digits[index * 2 + 1]);
    };
    const size_t channels = shortForm ? value.size() : value.size() / 2;
    return Rgba8{channel(0), channel(1), channel(2), channels == 4 ? channel(3) : std::uint8_t{255}};
}

class Parser {
public:
    // Link indices refer to the output's own list, which starts empty, so a link taken from
    // `outside` would point at nothing there.
    Parser(const SpanAttributes& outside, RichText& out) : out_(out), base_(outside), current_(outside) {
        base_.flags &= static_cast<std::uint16_t>(~kSpanLink);
        base_.link = -1;
        current_ = base_;
    }

    void Text(char32_t cp) {
        if (cp == '\t') cp = ' ';
        if (cp == 0x2028 || cp == 0x2029) cp = '\n';
        if ((cp < 0x20 && cp != '\n') || cp == 0x7F) return;
        std::u32string& text = out_.text;
        // Comparing attributes rather than tags keeps spans few: "a<b></b>c" makes one span, as
        // nothing was appended while bold was on.
        if (out_.spans.empty() || out_.spans.back().attributes != current_ || out_.spans.back().end != text.size())
            out_.spans.push_back(
                RichSpan{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(text.size()), current_});
        text.push_back(cp);
        out_.spans.back().end = static_cast<std::uint32_t>(text.size());
    }

    // False when the tag cannot apply here; the caller then shows it as text.
    bool Apply(const Tag& tag) {
        if (tag.kind == TagKind::Break) {
            // A break is never put on the stack, so it works at full nesting depth and needs no
            // closing tag.
            Text('\n');
            return true;
        }
        if (tag.closing) {
            const auto open =
                std::find_if(stack_.rbegin(), stack_.rend(), [&](const OpenTag& t) { return t.kind == tag.kind; });
            if (open == stack_.rend()) return false;
            // Only the innermost open tag of this kind goes, wherever it sits, so in
            // "<b>x<i>y</b>z</i>" the z stays italic. For a reverse iterator,
            // std::next(open).base() is the forward iterator to the same element.
            stack_.erase(std::next(open).base());
            // Tags can't be undone by arithmetic, since later ones built on their result. From
            // size 20, "<sup><size=+10>" gives 22.4, and "</sup>" must then give 30 with no rise.
            Recompute();
            return true;
        }
        if (stack_.size() >= static_cast<size_t>(kMaxTagDepth)) return false;
        OpenTag open{tag.kind};
        if (tag.kind == TagKind::Size) {
            const auto size = ReadSize(tag.value);
            if (!size) return false;
            open.size = *size;
        } else if (tag.kind == TagKind::Color) {
            const auto color = ReadColor(tag.value);
            if (!color) return false;
            open.color = *color;
        } else if (tag.kind == TagKind::Link) {
            // The depth test has passed by now, so a refused link leaves no entry behind. Two
            // links with equal targets get separate indices.
            open.link = static_cast<std::int32_t>(out_.links.size());
            out_.links.emplace_back(tag.value);
        }
        stack_.push_back(open);
        Push(current_, open);
        return true;
    }

private:
    static void Push(SpanAttributes& a, const OpenTag& tag) {
        switch (tag.kind) {
            case TagKind::Bold: a.flags |= kSpanBold; break;
            case TagKind::Italic: a.flags |= kSpanItalic; break;
            case TagKind::Strike: a.flags |= kSpanStrike; break;
            case TagKind::Superscript:
                a.flags |= kSpanSuperscript;
                // The rise must be taken before the size shrinks. From size 20 the rise is 7.6 and
                // the size 12.4; a nested superscript adds 4.712 to the rise.
                a.rise += a.size * kSuperscriptRise;
                a.size *= kSuperscriptScale;
                break;
            case TagKind::Size: {
                float size = tag.size.value;
                // Both relative modes work on the enclosing size: at 20, "150%" gives 30 and "-4"
                // gives 16, while "-30" is clamped to 1.
                if (tag.size.mode == SizeChange::Mode::Percent) size = a.size * tag.size.value / 100.0f;
                if (tag.size.mode == SizeChange::Mode::Offset) size = a.size + tag.size.value;
                a.size = std::clamp(size, kMinTagSize, kMaxTagSize);
                break;
            }
            case TagKind::Color: a.color = tag.color; break;
            case TagKind::Link:
                a.flags |= kSpanLink;
                a.link = tag.link;
                break;
            case TagKind::Break: break;
        }
    }

    void Recompute() {
        current_ = base_;
        for (const OpenTag& tag : stack_) Push(current_, tag);
    }

    RichText& out_;
    SpanAttributes base_;
    // Equals base_ with every tag of stack_ applied from the outermost in; whatever changes the
    // stack must keep this true.
    SpanAttributes current_;
    std::vector<OpenTag> stack_;
};

}  // namespace

void RichText::Clear() {
    text.clear();
    spans.clear();
    links.clear();
}

void ParseRichText(std::string_view source, const SpanAttributes& outside, bool tags, RichText& out) {
    // Empties `out` before reading, so `source` must not view a string that `out` holds.
    out.Clear();
    Parser parser(outside, out);
    size_t pos = 0;
    while (pos < source.size()) {
        if (tags && source[pos] == '<') {
            if (const auto tag = ReadTag(source, pos); tag && parser.Apply(*tag)) {
                pos += tag->length;
                continue;
            }
        }
        // For "\r\n" the '\r' is skipped and the next round adds the '\n'; a lone '\r' becomes
        // '\n' itself.
        if (source[pos] == '\r') {
            ++pos;
            if (pos >= source.size() || source[pos] != '\n') parser.Text('\n');
            continue;
        }
        parser.Text(DecodeUtf8At(source, pos));
    }
}

}  // namespace zv::text
