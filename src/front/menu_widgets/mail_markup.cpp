/*
 * Expands the two markers of backend-written texts in two passes. ParseMailMarkup first puts the
 * display name in place of each "{username}", then walks the result from one "{unix:" to the next
 * and turns the number after it into a date and time through ReadSeconds. ExpandMailMarkup fills
 * the context from the running device and leaves offsetAt empty.
 */
#include "front/menu_widgets/mail_markup.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "online/signin/platform_user.h"

namespace zv {

namespace {

constexpr std::string_view kUsername = "{username}";
constexpr std::string_view kUnix = "{unix:";

// The seconds of a marker: a decimal number, optionally signed, with an optional fraction; nothing else.
std::optional<double> ReadSeconds(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // std::from_chars takes a leading minus but no leading plus, so the plus is dropped by hand.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // A parse that stops early, as in "12abc", leaves end short of the text and is refused. "inf"
    // and "nan" are forms from_chars can read, hence the finite check.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    // Beyond the years a calendar can show, the moment has no date.
    if (std::fabs(value) > 253402300799.0) return std::nullopt;
    return value;
}

}  // namespace

std::string ParseMailMarkup(std::string_view text, const MailMarkupContext& context) {
    std::string named;
    named.reserve(text.size());
    for (size_t at = 0;;) {
        const size_t found = text.find(kUsername, at);
        if (found == std::string_view::npos) {
            named.append(text.substr(at));
            break;
        }
        named.append(text.substr(at, found - at));
        named.append(context.displayName);
        // The search goes on behind the marker in the source text, so an inserted name is not
        // searched again in this pass.
        at = found + kUsername.size();
    }

    std::string out;
    size_t at = named.find(kUnix);
    // With no marker at is npos, so min picks the full length, the whole text is copied and the
    // loop does not run.
    out.append(named, 0, std::min(at, named.size()));
    while (at != std::string::npos) {
        const size_t start = at + kUnix.size();
        // A piece ends where the next marker begins, so a missing brace cannot swallow a later
        // marker. In "{unix:{unix:0}" the first piece is empty and stays as written, and the
        // second still becomes a date.
        const size_t next = named.find(kUnix, start);
        const std::string_view piece =
            std::string_view(named).substr(start, next == std::string::npos ? std::string::npos : next - start);
        const size_t close = piece.find('}');
        const auto seconds = close == std::string_view::npos ? std::nullopt : ReadSeconds(piece.substr(0, close));
        if (seconds) {
            const ui::LocalDateTime local = ui::UnixToDateTime(*seconds, context.offsetAt);
            out += context.culture.ShortDate(local);
            out += ' ';
            out += context.culture.ShortTime(local);
            out.append(piece.substr(close + 1));
        } else {
            // Not valid markup: the marker stays as written.
            out.append(kUnix);
            out.append(piece);
        }
        at = next;
    }
    return out;
}

std::string ExpandMailMarkup(std::string_view text) {
    MailMarkupContext context;
    context.displayName = PlatformDisplayName();
    context.culture = DeviceCulture::Current();
    return ParseMailMarkup(text, context);
}

}  // namespace zv
