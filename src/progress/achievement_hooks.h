// Every condition under which a style is earned, and the moments the game asks for them: after a play's result,
// on each opening of the main menu, during story progress, when a track is picked, when the rating changes. Each
// entry point re-awards whatever holds now; the owned-style set is the only memory of what was awarded, and the
// unlock road skips owned styles. The short histories of recent plays and picks live in memory only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/catalogue/difficulty.h"
#include "core/save/best_score.h"
#include "progress/progress_context.h"
#include "progress/record_predicates.h"
#include "progress/style_id.h"

namespace zv {

// The play that has just ended, as the after-play check reads it.
struct PlayFacts {
    BestScoreRecord play;              // the play record; none counts as an empty play
    std::optional<std::string> track;  // the selected track's address
    EDifficulty difficulty = EDifficulty::Detected;
    int album = 0;            // the track's source album product
    int freeSingleAlbum = 0;  // the free single album grouping it belongs to
    std::string skin;         // the skin in use: character id, "/", skin name
    float speed = 0.7f;       // "global_speed_mult"
    int noteSizeEdge = 8;     // "global_note_size_edge"
    int noteSizeSpace = 7;    // "global_note_size_space"
};

// One lives for the process, as the histories do; the announcement of granted styles calls back into it.
class AchievementHooks {
public:
    static constexpr std::size_t kRecentPlays = 10;
    static constexpr std::size_t kRunLength = 5;
    static constexpr std::size_t kSelections = 5;

    // Needs the save, the style road and the calendar; throws std::invalid_argument without them.
    explicit AchievementHooks(ProgressContext context);

    [[nodiscard]] const RecordPredicates& Records() const { return records_; }

    // After a play's result, in this order.
    void CheckAfterPlay(const PlayFacts& facts);
    void CheckInvariance();

    // Main menu, in this order.
    void CheckWelcomeBack();
    void CheckCarnival();
    // Announces styles the backend granted on its own, one dialog after another; `done` runs after the last.
    void CheckServerSideNewRoutine(std::function<void()> done);

    // Story.
    void CheckInvarianceStory();
    void CheckMDSZ();

    // The first-run introduction ended in a full combo.
    void CheckForgotNothing(const std::optional<std::string>& selectedTrack, bool hasBeenIntoTutorial);
    // Retry was pressed on the result screen.
    void CheckEncore(const std::optional<std::string>& selectedTrack);
    // A track item was picked in song selection.
    void CheckShakeTP(const std::string& now);
    // The backend has stored a new rating.
    void CheckRating();

    // The histories, oldest first.
    [[nodiscard]] const std::deque<std::pair<std::string, EDifficulty>>& Recent() const { return recent_; }
    [[nodiscard]] const std::deque<std::string>& RecentAD() const { return recentAD_; }
    [[nodiscard]] const std::deque<std::string>& RecentAnyDiffMAX() const { return recentAnyDiffMAX_; }
    [[nodiscard]] const std::deque<std::string>& Selections() const { return selections_; }

private:
    void Unlock(EAchievement value);
    void UnlockSkinWithDialog(const std::string& skinId, bool firstOfCharacter);
    void RecordHistory(const PlayFacts& facts);
    void CheckPlayRows(const PlayFacts& facts);
    void CheckHistoryRows();
    void UpdatePuzzleMarks(const PlayFacts& facts);
    void AnnounceFrom(std::shared_ptr<std::vector<std::string>> ids, std::size_t next, std::function<void()> done);

    ProgressContext context_;
    RecordPredicates records_;
    std::deque<std::pair<std::string, EDifficulty>> recent_;
    std::deque<std::string> recentAD_;
    std::deque<std::string> recentAnyDiffMAX_;
    std::deque<std::string> selections_;
    bool encore_ = false;
};

}  // namespace zv
