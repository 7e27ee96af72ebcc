// The track catalogue: every track with its credits, flags and charts, in catalogue order, looked up by address. The
// common catalogue serves the whole game; the backend's hot metadata patch edits its tracks in place.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/catalogue/difficulty.h"

namespace zv {

// A store product (album or single); the numbers come with the store's data, 0 is none.
enum class EProduct : int { None = 0 };

enum class TrackType {
    SpecialSingle = 0,
    FreeMainStoryAlbum = 1,
    FreeDataParticleSingle = 2,
    FreeLevelSingle = 3,
    PaidSingle = 4,
    PaidMainStoryAlbum = 5,
    PaidSideStoryAlbum = 6,
    PaidEventStoryAlbum = 7,
};

// 0 is Default; 1 to 9 are the album groupings of data-particle singles.
enum class FreeDataSingleAlbumEnum : int { Default = 0 };

class SongMeta {
public:
    struct Chart {
        EDifficulty difficulty = EDifficulty::Detected;
        int level = 0;
        bool isPlus = false;
        std::string noter;
        std::string overrideMusicAddress;  // audio key to use instead of the track's; empty: the track's
        std::string levelSprite;           // asset key of the level's picture
    };

    struct CoverDisplayParams {
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float scale = 1.0f;
    };

    enum class UnlockRequirementType { None = 0, GetGradeOrHigherInDifficultyInThisTrack = 1 };

    struct DifficultyLock {
        EDifficulty lockedDifficulty = EDifficulty::Massive;
        UnlockRequirementType unlockDifficultyRequirementType = UnlockRequirementType::None;
        // For type 1: the full difficulty name and the grade name.
        std::vector<std::string> unlockDifficultyRequirementParams;
    };

    struct Item {
        std::string title;
        std::string bpm;  // as displayed; may be a range
        std::string genre;
        std::string address;  // the track's key everywhere, e.g. "s/wintercube"
        std::string musician;
        std::string illustrator;
        std::string comment;
        std::string copyright;
        bool isOriginal = false;
        bool isVersionOriginal = false;
        bool isNewlyUpdated = false;
        std::array<int, 3> updateVersion{};
        std::vector<Chart> charts;
        CoverDisplayParams coverDisplayParams;
        TrackType trackType = TrackType::SpecialSingle;
        std::vector<std::string> typeParams;
        EProduct fromProductType = EProduct::None;
        FreeDataSingleAlbumEnum fromFreeDataSingleAlbum = FreeDataSingleAlbumEnum::Default;
        // A new item is locked at Massive until "AAA" or better on Invaded of the same track.
        std::vector<DifficultyLock> difficultyLockList = {
            {EDifficulty::Massive, UnlockRequirementType::GetGradeOrHigherInDifficultyInThisTrack, {"Invaded", "AAA"}}};
        bool isHiddenExceptOwn = false;

        [[nodiscard]] bool IsAnyOriginal() const { return isOriginal || isVersionOriginal; }
    };

    // A common catalogue becomes the common instance (a later one replaces an earlier one). Every catalogue builds
    // its address map; two tracks with one address throw CatalogueError.
    SongMeta(std::vector<Item> items, bool isCommonInstance);
    ~SongMeta();
    SongMeta(const SongMeta&) = delete;
    SongMeta& operator=(const SongMeta&) = delete;

    [[nodiscard]] static SongMeta* CommonInstance();
    // The common catalogue's items and lookups; they throw CatalogueError when there is no common catalogue.
    [[nodiscard]] static std::vector<Item>& AllMeta();
    [[nodiscard]] static Item& GetTrack(std::string_view address);

    [[nodiscard]] std::vector<Item>& Items() { return items_; }
    [[nodiscard]] Item& Track(std::string_view address);
    [[nodiscard]] Item* FindTrack(std::string_view address);
    void UpdateCache();

    // Applies a hot metadata patch (the "data" of the backend's reply, as JSON text). Text that is not a JSON object
    // changes nothing: the error is logged and `onPatchNotJson` is told (it shows the resource-error dialog). A
    // value that does not convert throws CatalogueError; what was applied before it stays, the map is not rebuilt.
    void UpdateMetaFromJSON(std::string_view text);
    std::function<void(const std::string& error)> onPatchNotJson;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Item> items_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> dictionaryItems_;
};

// The first chart of that difficulty, or null.
[[nodiscard]] const SongMeta::Chart* ChartOfDifficultyOrNull(const SongMeta::Item& item, EDifficulty difficulty);
[[nodiscard]] SongMeta::Chart* ChartOfDifficultyOrNull(SongMeta::Item& item, EDifficulty difficulty);

}  // namespace zv
