// The blackboard between scenes: what the player has selected, what the last play produced, in which mode the next
// play runs, and the flags and caches one scene leaves for another. Nothing here is saved; it lives for one run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/handover/play_modes.h"
#include "core/save/best_score.h"

namespace zv {

// The catalogue lookups the developer hook needs, connected by the boot scene.
class SelectionCatalogue {
public:
    virtual ~SelectionCatalogue() = default;
    [[nodiscard]] virtual int MainChapterCount() const = 0;
    [[nodiscard]] virtual int TrackCount() const = 0;
    [[nodiscard]] virtual bool HasChapter(const std::string& chapterKey) const = 0;
    // Whether a map point of the chapter leads to the section.
    [[nodiscard]] virtual bool HasSection(const std::string& chapterKey, const std::string& sectionKey) const = 0;
    [[nodiscard]] virtual bool HasTrack(const std::string& trackId) const = 0;
    [[nodiscard]] virtual bool HasChart(const std::string& trackId, int difficulty) const = 0;
};

// A list of handlers of a bool change that may be added and removed from any thread. Changes copy the list under
// a short lock; raising calls a snapshot outside it, so a handler may add or remove handlers.
class BoolChangedEvent {
public:
    using Handler = std::function<void(bool)>;
    // Returns a token for Remove.
    int Add(Handler handler);
    void Remove(int token);
    void Raise(bool value) const;

private:
    using List = std::vector<std::pair<int, std::shared_ptr<const Handler>>>;
    mutable std::mutex lock_;
    std::shared_ptr<const List> handlers_ = std::make_shared<const List>();
    int nextToken_ = 1;
};

// Until the catalogue's records are joined in, a selection is held by its keys: chapter and section keys, the
// album's scoped id, the track address and the chart's difficulty.
class GlobalStaticInfo {
public:
    static constexpr std::size_t kTimingSlots10ms = 19;  // slot 9 covers -10 ms to +10 ms
    static constexpr std::size_t kTimingSlots5ms = 39;   // slot 19 covers -5 ms to +5 ms

    GlobalStaticInfo() = default;
    ~GlobalStaticInfo();
    GlobalStaticInfo(const GlobalStaticInfo&) = delete;
    GlobalStaticInfo& operator=(const GlobalStaticInfo&) = delete;

    // The first instance enabled becomes the instance and clears the selection; a later one stays inert.
    // Returns whether this one is the instance.
    bool OnEnable();
    [[nodiscard]] static GlobalStaticInfo* Instance();
    // The instance; throws std::logic_error before one is enabled.
    [[nodiscard]] static GlobalStaticInfo& Current();

    // Applies the developer hook's selection once the catalogues exist, with its log lines.
    void ApplyDeveloperHook(const SelectionCatalogue& catalogue);

    // None when no chapter is stored, or its key is empty or only white space.
    [[nodiscard]] std::optional<std::string> SelectedChapter() const;
    void SetSelectedTrackAndChart(std::optional<std::string> track, std::optional<int> chart);
    [[nodiscard]] std::pair<std::optional<std::string>, std::optional<int>> SelectedTrackAndChart() const;
    // The selected track is the polled special track.
    [[nodiscard]] bool IsPolled() const;
    // The selected track is a special track: it starts with life 0 and never fails on life.
    [[nodiscard]] bool IsSpecialLifebar() const;

    // Event-battle readiness; setting the value it has raises nothing.
    [[nodiscard]] bool QEBReady1() const { return qebReady1_; }
    void SetQEBReady1(bool value);
    [[nodiscard]] bool QEBReady2() const { return qebReady2_; }
    void SetQEBReady2(bool value);
    BoolChangedEvent OnQEBReady1Changed;
    BoolChangedEvent OnQEBReady2Changed;

    // Selection.
    std::optional<std::string> selectedChapter;
    std::optional<std::string> selectedSection;
    std::optional<std::string> selectedArrangedAlbum;
    std::optional<std::string> selectedTrackAndChart_Track;
    std::optional<int> selectedTrackAndChart_Chart;
    int selectTrackArrangedAlbumType = 0;  // 0: all albums

    // The record of the last play.
    BestScoreRecord activeMarkItem;

    // Navigation hints.
    std::string playFromScene;
    CollectionSceneTab initTabInCollectionScene = CollectionSceneTab::PlayInfo;
    StoreSceneTab initTabInStoreScene = StoreSceneTab::Recommend;
    bool useInitSort = true;
    ESortBy initSortBy = ESortBy::Default;
    bool initSortByDescending = true;

    // Flags of screens.
    bool isDynamicDazzleTitleMusicMute = false;
    ECarnivalSignal carnivalSignal = ECarnivalSignal::None;
    bool isRetryFromStoryNWAD = false;
    bool Reappearance = false;
    bool QEB2025ShowTrack1 = false;
    bool QEB2025ShowTrack2 = false;
    bool QEBTestRun = false;
    bool battleServerOnline = false;
    float globalResultBGMVolume = 1.0f;

    // Mode.
    ChallengeVariables challengeVariables;
    LifeTypeEnum _LifeType = LifeTypeEnum::Default;

    // Caches.
    std::vector<std::string> BackScenceStack;  // the scene manager's back stack, top last
    int _shikaEnum = -1;
    struct ShikaTrackCache {
        int Core = 0;
        int Soft = 0;
        int Mystery = 0;
        bool ADorFC = false;
        int LastTrackScore = 850001;
    } shikaTrackCache;
    std::pair<bool, std::optional<std::string>> skinUnlockCache{false, std::nullopt};
    // Hot-updated texts: language -> key -> text.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> I18NHotUpdateDict;

    // Developer hook, set before enabling.
    bool testHook = false;
    std::string hookSelectedChapterKey;
    std::string hookSelectedSectionKey;
    std::string hookSelectedTrackAndChart_TrackId;
    int hookSelectedTrackAndChart_ChartDifficulty = 0;
    int hookSelectTrackArrangedAlbumType = 0;

    // Class-wide values, kept apart from the instance.
    inline static bool IsChallengeScene = false;
    inline static bool ChallengeDataTransmissionOver = false;
    inline static std::optional<std::string> SelectedChallengeModel;  // the chosen course's id
    inline static std::vector<std::string> ChallengeItemList;         // track addresses of the course
    inline static std::vector<int> ChallengeItemDifficultyList;
    inline static std::vector<BestScoreRecord> ChallengeScores;  // one per finished course play
    inline static std::vector<std::string> SpecialUnlockTrackList;
    inline static bool IsBattleScene = false;
    inline static std::string webToken;
    inline static int64_t timestamp = 0;
    inline static std::string mark;
    inline static int PupaClg = 0;
    inline static int PupaClgSuc = 0;
    inline static bool TSLIsClear = true;
    inline static bool NeedToTrackListTop = false;
    inline static std::vector<int> JudgeTimingStats = std::vector<int>(kTimingSlots10ms, 0);
    inline static std::vector<int> JudgeTimingStats5ms = std::vector<int>(kTimingSlots5ms, 0);

    // New lists of zeros; called at the start of every play.
    static void ResetJudgeTimingStats();

private:
    bool qebReady1_ = false;
    bool qebReady2_ = false;
};

}  // namespace zv
