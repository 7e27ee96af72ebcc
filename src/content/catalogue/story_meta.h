// The story chapters, main and side, with their sections on the chapter map and the reward levels of exploration.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class EBossType { None = 0, Killer = 1, SpecialNWAD = 2, SpecialCV = 3, SpecialObs = 4 };

enum class ERewardType { DataParticle = 0, StorySection = 1, Track = 2, Skin = 3 };

// Looks a text key up in the current language; the catalogue sits below the translation and is handed one.
using TextLookup = std::function<std::string(std::string_view key)>;

struct StorySection {
    std::string key;  // e.g. "4-7"
    std::string title;
    std::string introduction;
    std::string storyScripter;  // the section's story script text
    std::string songAddr;

    // "sec_" + key with every "-" as "_" + "_title" (or "_intro").
    [[nodiscard]] std::string TitleKey() const;
    [[nodiscard]] std::string IntroductionKey() const;
    [[nodiscard]] std::string TranslatedTitle(const TextLookup& lookup) const { return lookup(TitleKey()); }
    [[nodiscard]] std::string TranslatedIntroduction(const TextLookup& lookup) const {
        return lookup(IntroductionKey());
    }
};

struct MapPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct POI {
    StorySection section;
    MapPoint position;
    EBossType bossType = EBossType::None;
};

struct RewardLevel {
    int requiredExplore = 1000;
    ERewardType rewardType = ERewardType::DataParticle;
    int numCoins = 1000;
    EBossType bossType = EBossType::None;
    std::string guid;
    int cumsumExplore = 0;  // derived
    std::string poiKey;     // derived
    std::string skinId;
};

struct MoveRegion {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

enum class UnlockChapterRequirementType : int { None = 0, CompletePreviousChapter = 1 };  // 2 to 6: further rules

struct Chapter {
    std::string key;
    std::string name;  // a text key
    std::string arrangedAlbumScopedId;
    MoveRegion bgMoveRegion;  // where the map background moves as the map scrolls
    std::vector<POI> map;
    UnlockChapterRequirementType unlockChapterRequirementType = UnlockChapterRequirementType::None;
    std::vector<std::string> requirementParams;
    std::vector<RewardLevel> rewardLevels;

    [[nodiscard]] std::string TranslatedName(const TextLookup& lookup) const { return lookup(name); }
};

class StoryMeta {
public:
    // The first common story catalogue stays the common instance while it lives.
    StoryMeta(std::vector<Chapter> mainChapters, std::vector<Chapter> sideChapters, bool isCommonInstance);
    ~StoryMeta();
    StoryMeta(const StoryMeta&) = delete;
    StoryMeta& operator=(const StoryMeta&) = delete;

    [[nodiscard]] static StoryMeta* CommonInstance();
    [[nodiscard]] static const std::vector<Chapter>& AllMainChapters();
    [[nodiscard]] static const std::vector<Chapter>& AllSideChapters();
    // Main chapters followed by side chapters.
    [[nodiscard]] static std::vector<const Chapter*> AllChapters();
    // Throw CatalogueError when no chapter has the key.
    [[nodiscard]] static const Chapter& GetMainChapter(std::string_view key);
    [[nodiscard]] static const Chapter& GetAnyChapter(std::string_view key);

    // Derives the reward levels' running explore sums and ties the story-section rewards to the map points in
    // order; the one tied to point "4-7" takes the key "4-8" and the boss of the point after it. `newGuid` gives the
    // GUID text of a level that has none.
    static void Preprocess(Chapter& chapter, const std::function<std::string()>& newGuid);

    std::vector<Chapter> mainChapters;
    std::vector<Chapter> sideChapters;
};

}  // namespace zv
