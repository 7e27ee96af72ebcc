/*
 * Builds the texts and picture keys shown for a style. Most texts are a plain lookup of the
 * style's own key; the per-track title instead takes its name from the song catalogue, and its way
 * text is a format filled with that name. Picture keys go by kind: a background's comes from its
 * name, a title's from its level.
 */
#include "progress/style_texts.h"

#include <array>

#include "base/text_format.h"
#include "content/catalogue/song_meta.h"

namespace zv {
namespace {

// Tracks shared with partner games carry the partner's name after their title in the per-track way text.
struct TitleSuffix {
    std::string_view address;
    std::string_view textKey;
    bool blank;  // a blank before the parenthesis
};

constexpr std::array kTitleSuffixes{
    TitleSuffix{"s/alexandrite", "achv_partner__alexandrite", true},
    TitleSuffix{"s/alexandriteonoken", "achv_partner__alexandriteonoken", true},
    TitleSuffix{"s/omg", "arranged_album_title_single", false},
    TitleSuffix{"s/omgcollab", "achv_partner__omgcollab", true},
};

// Empty for a null catalogue, a style without an address or an unknown track.
std::string TrackTitle(const AchievementStruct& style, SongMeta* songs) {
    if (songs == nullptr || !style.trackAddr) return {};
    const SongMeta::Item* item = songs->FindTrack(*style.trackAddr);
    return item == nullptr ? std::string{} : item->title;
}

// Indexed by the value of TitleLevel, so the order must follow that enum.
constexpr std::array<std::string_view, 5> kPlateKeys{"achievement/plate/normal", "achievement/plate/bronze",
                                                     "achievement/plate/silver", "achievement/plate/gold",
                                                     "achievement/plate/rainbow"};

}  // namespace

std::string StyleName(const AchievementStruct& style, const StyleTextLookup& text, SongMeta* songs) {
    if (style.achievement == EAchievement::GTrackFullAD) return TrackTitle(style, songs);
    return text(style.NameKey());
}

std::string StyleUnlockWay(const AchievementStruct& style, const StyleTextLookup& text, SongMeta* songs) {
    if (style.achievement != EAchievement::GTrackFullAD) return text(style.UnlockWayKey());
    std::string title = TrackTitle(style, songs);
    if (title.empty()) return {};
    for (const TitleSuffix& suffix : kTitleSuffixes) {
        // A non-empty title means trackAddr is set, so it can be dereferenced here.
        if (suffix.address == *style.trackAddr) {
            // A title T with suffix text x becomes "T (x)" with the blank and "T(x)" without it.
            title.append(suffix.blank ? " (" : "(").append(text(suffix.textKey)).append(")");
            break;
        }
    }
    return FormatText(text(style.UnlockWayKey()), title);
}

std::string TitlePlateKey(TitleLevel level) {
    // A negative level turns into a huge index and so gets the normal plate, as does one above 4.
    const auto index = static_cast<std::size_t>(level);
    return std::string(index < kPlateKeys.size() ? kPlateKeys[index] : kPlateKeys[0]);
}

std::string BackgroundPictureKey(EAchievement value) {
    if (StyleTypeOf(value) != EStyleType::Background) return {};
    return "achievement/background/" + std::string(AchievementName(value));
}

std::string StylePictureKey(const AchievementStruct& style) {
    return style.StyleType() == EStyleType::Background ? BackgroundPictureKey(style.achievement)
                                                         : TitlePlateKey(style.Level());
}

}  // namespace zv
