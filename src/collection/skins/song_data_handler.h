// The side event's per-track numbers: a small comma-separated table shipped with the game, one row per track
// address, one float per column ("BPM", "shikaCore", "shikaSoothing", "shikaMystery", "SpecialTrack"). Values
// are always read with the full stop as the decimal point, whatever the device's number format.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// A decimal float: optional sign, fraction and exponent, white space around it allowed; nothing else.
[[nodiscard]] std::optional<float> ParseTableFloat(std::string_view text);

class SongDataHandler {
public:
    // The shipped table's key among the assets (assets/files/sidevent/shika_data.csv).
    static constexpr const char* kShikaDataKey = "sidevent/shika_data";

    using Row = std::map<std::string, float>;
    // Reads a resource by its key; none when there is no such resource.
    using ResourceReader = std::function<std::optional<std::string>(const std::string& path)>;

    // Adds the rows of the resource; a missing resource, a row of the wrong length or a bad value is logged and
    // skipped, the rest is kept.
    void LoadSongData(const std::string& path, const ResourceReader& read);
    // The same from the table's text.
    void LoadSongText(std::string_view text);

    [[nodiscard]] std::optional<Row> GetSongData(const std::string& address) const;

    std::map<std::string, Row> songData;
};

}  // namespace zv
