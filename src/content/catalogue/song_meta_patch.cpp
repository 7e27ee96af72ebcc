/*
 * Applies a JSON metadata patch to the catalogue's tracks in place. The root object maps track
 * addresses to objects. ApplyTrack writes the text and flag members it knows and passes the
 * entries under "chart" to ApplyChart, which sets level, plus flag and noter. Unknown addresses,
 * members and difficulties are skipped, while a known member whose value does not convert throws.
 */
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/bounded_json.h"
#include "base/log.h"
#include "content/catalogue/catalogue_error.h"
#include "content/catalogue/song_meta.h"

namespace zv {
namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& value) {
    // An indent of -1 keeps the result on one line. The replace handler puts U+FFFD in place of
    // invalid UTF-8, where the default handler would throw the library's own exception.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A value's text: a string's content, null the empty text, anything else its plain JSON form.
std::string TextOf(const Json& value) {
    // Dump would add quotes and escapes to a string, so its content is taken directly.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return Dump(value);
}

// A chart value's text: strings, numbers and booleans; anything else does not convert.
std::string ChartTextOf(const Json& value, std::string_view member) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return Dump(value);
    // Null ends up here as well, so unlike a track's text a chart's noter is cleared with an empty
    // string, not with null.
    throw CatalogueError("The chart value " + std::string(member) + " is not a text: " + Dump(value));
}

bool EqualsAsciiIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view TrimAscii(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    // The result points into the caller's text and must not outlive it.
    return s;
}

int ParseLevel(const std::string& text) {
    std::string_view digits = TrimAscii(text);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is dropped first: " +13
    // " is read as 13.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // Parsing must consume the whole text, so "13a" and "12.5" are refused although they start
    // with digits. A number too large for int is reported through error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw CatalogueError("The chart level " + text + " is not an integer");
    }
    return level;
}

bool ParseFlag(const Json& value, std::string_view member) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) {
        // get_ref refers to the string inside value. A copy made by get would be destroyed at the
        // end of this statement and leave the view dangling.
        const std::string_view text = TrimAscii(value.get_ref<const std::string&>());
        if (EqualsAsciiIgnoringCase(text, "true")) return true;
        if (EqualsAsciiIgnoringCase(text, "false")) return false;
    }
    // Numbers and null are refused too: 1 does not stand for true.
    throw CatalogueError("The value of " + std::string(member) + " is not a boolean: " + Dump(value));
}

// The difficulties a patch may touch; the Zorvane and Chaotic charts cannot be patched.
std::optional<EDifficulty> PatchableDifficulty(std::string_view name) {
    if (EqualsAsciiIgnoringCase(name, "detected")) return EDifficulty::Detected;
    if (EqualsAsciiIgnoringCase(name, "invaded")) return EDifficulty::Invaded;
    if (EqualsAsciiIgnoringCase(name, "massive")) return EDifficulty::Massive;
    return std::nullopt;
}

void ApplyChart(SongMeta::Chart& chart, const Json& values) {
    if (!values.is_object()) throw CatalogueError("A chart patch is not an object: " + Dump(values));
    for (const auto& [name, value] : values.items()) {
        if (name == "level") {
            // The number 13 and the string "13" both reach ParseLevel as the same text.
            chart.level = ParseLevel(ChartTextOf(value, name));
        } else if (name == "isPlus") {
            // Going through text gives booleans and strings one path: true becomes "true", is
            // wrapped as a JSON string and is parsed back. A number such as 1 becomes "1", which
            // ParseFlag refuses.
            chart.isPlus = ParseFlag(Json(ChartTextOf(value, name)), name);
        } else if (name == "noter") {
            chart.noter = ChartTextOf(value, name);
        }
    }
}

void ApplyTrack(SongMeta::Item& item, const Json& patch) {
    if (!patch.is_object()) throw CatalogueError("The patch of " + item.address + " is not an object");
    // texts[i] is the member that kTextNames[i] names, so both arrays must change together and in
    // the same order; the flag arrays below pair up the same way. The address is in neither list,
    // so a patch cannot rename a track.
    std::string SongMeta::Item::*const texts[] = {
        &SongMeta::Item::title,       &SongMeta::Item::bpm,     &SongMeta::Item::genre,    &SongMeta::Item::musician,
        &SongMeta::Item::illustrator, &SongMeta::Item::comment, &SongMeta::Item::copyright};
    constexpr std::string_view kTextNames[] = {"title",       "bpm",     "genre",    "musician",
                                               "illustrator", "comment", "copyright"};
    bool SongMeta::Item::*const flags[] = {&SongMeta::Item::isOriginal, &SongMeta::Item::isVersionOriginal,
                                           &SongMeta::Item::isNewlyUpdated};
    constexpr std::string_view kFlagNames[] = {"isOriginal", "isVersionOriginal", "isNewlyUpdated"};

    for (const auto& [name, value] : patch.items()) {
        for (std::size_t i = 0; i < std::size(kTextNames); ++i) {
            if (name == kTextNames[i]) item.*texts[i] = TextOf(value);
        }
        for (std::size_t i = 0; i < std::size(kFlagNames); ++i) {
            if (name == kFlagNames[i]) item.*flags[i] = ParseFlag(value, name);
        }
        if (name != "chart") continue;
        if (!value.is_object()) throw CatalogueError("The chart patch of " + item.address + " is not an object");
        for (const auto& [difficultyName, values] : value.items()) {
            const auto difficulty = PatchableDifficulty(difficultyName);
            // This comes before any look at the values, so even a malformed entry for such a
            // difficulty is passed over without an error.
            if (!difficulty) continue;
            // A patch only edits charts the track already has; for a missing one the entry is
            // ignored and no chart is added.
            if (SongMeta::Chart* chart = ChartOfDifficultyOrNull(item, *difficulty)) ApplyChart(*chart, values);
        }
    }
}

}  // namespace

void SongMeta::UpdateMetaFromJSON(std::string_view text) {
    Json patch;
    std::optional<std::string> refusal = ParseBoundedJson(text, patch);
    // The type is checked only if parsing gave no refusal, which keeps the parser's own message
    // for the log and the callback.
    if (!refusal && !patch.is_object()) refusal = "not a JSON object";
    if (refusal) {
        log::Error("The track metadata patch is refused: {}", *refusal);
        // The callback is optional, and calling an empty std::function would throw.
        if (onPatchNotJson) onPatchNotJson(*refusal);
        return;
    }
    // The first item with the address, as the patch names it; the address map may be stale during a patch.
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> first;
    // emplace keeps the existing entry, so for a repeated address the earliest position stays.
    for (std::size_t i = 0; i < items_.size(); ++i) first.emplace(items_[i].address, i);
    for (const auto& [address, member] : patch.items()) {
        const auto found = first.find(address);
        if (found == first.end()) continue;
        ApplyTrack(items_[found->second], member);
    }
    // The patch itself changes no address, so this rebuild picks up earlier edits to the list. If
    // those left two tracks with one address, it throws here, after the patch has been applied.
    UpdateCache();
}

}  // namespace zv
