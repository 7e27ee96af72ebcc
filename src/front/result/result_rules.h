// The result screen's rules, apart from the panel: the histogram's bar heights, the score texts, the clear type
// that picks the character's voice, the music, the reveal's effects by grade, the paged detail area's snapping,
// where the back button leads, the next track of a course, the retry price and the side event's accounting.
#pragma once

#include "core/save/best_score.h"

#include <optional>
#include <string>
#include <vector>

namespace zv::front {

// One bar of the hit-timing histogram.
struct HistogramBar {
    float height = 2.0f;
    float alpha = 1.0f;
};
// max(3, count x 38 / m) when the largest count m and the bar's count are both non-zero, else 2; a bar of
// height exactly 2 is drawn at half alpha.
[[nodiscard]] std::vector<HistogramBar> HistogramBars(const std::vector<int>& counts);

[[nodiscard]] std::string SevenDigits(int score);  // "0000000"
[[nodiscard]] std::string DeltaText(int delta);    // "+0000000;-0000000;0"
// The score shown while the roll runs.
[[nodiscard]] int RolledScore(int oldBest, int currentBest, float roller, bool isNewRecord);

// -1 not cleared; 1 max score; 2 all decrypted; 3 full combo; 4 other clears.
[[nodiscard]] int ClearType(const BestScoreItem& record);
// The clear music plays for a cleared play above 799999.
[[nodiscard]] bool PlaysClearMusic(const BestScoreItem& record);

struct RevealEffects {
    bool infinityBlur = false;
    bool aaaBlur = false;
    bool particles = false;
    int badge = 0;  // 0 none, 1 all decrypted, 2 full combo
};
[[nodiscard]] RevealEffects EffectsOf(int gradeIndex, const BestScoreItem& record);

// The paged detail area: the triangle alpha and the snap target for a position.
[[nodiscard]] float RangeToAlphaLR(float minZeroPos, float maxZeroPos, float current);
[[nodiscard]] float RangeToAlphaCenter(float center, float radius, float current);
// The page whose window holds the position, as a position; the first window wins at a border.
[[nodiscard]] float SnapTarget(float position, int pages);
// The first page from the stored preference; an unknown value throws std::out_of_range.
[[nodiscard]] float FirstPagePosition(int preference);

// What the back button needs to know.
struct BackFacts {
    std::string track;
    bool chaotic = false;
    std::string playFromScene;
    bool isBackToTTS = false;
    bool hasChapter = false;
    bool viewed2_5 = false;
    int nwadDetected = -2;
    bool viewed3_6 = false;
    int cvDetected = -1;
    bool viewed4_7 = false;
    int observatoryProgress = -2;
};
enum class BackKind { Scene, SongList, StoryOf4_7 };
struct BackRoute {
    BackKind kind = BackKind::Scene;
    std::string scene;          // for Scene and the story
    bool clearBackToTTS = false;
    bool queueChapter = false;  // the selected chapter becomes the queued one
};
[[nodiscard]] BackRoute RouteBack(const BackFacts& facts);

// The album carousel's index after Back: the index of the selected album in the arranged albums; none when no
// album is selected or none matches, and the carousel keeps its index.
[[nodiscard]] std::optional<int> CarouselIndexAfterBack(const std::optional<std::string>& selectedScopedId,
                                                        const std::vector<std::string>& scopedIds);

// The next place in a course: the number of finished course plays; the course ends when it reaches the length.
struct CourseStep {
    bool over = true;
    int next = 0;
};
[[nodiscard]] CourseStep NextCourseStep(size_t finishedPlays, size_t courseLength, bool challengeOver);

// The Carnival retry's price: 100 once section "4-S4" was viewed, else 1000.
[[nodiscard]] int CarnivalPrice(bool viewed4S4);

// The side event's stored state and one play's accounting.
struct ShikaState {
    int round = -1;
    int hp = 100;
    int speed = 0;
    int core = 0;
    int soothing = 0;
    int mystery = 0;
    std::string lastTrack;
    int repeat = 0;
};
struct ShikaRow {
    float bpm = 0.0f;
    float core = 0.0f;
    float soothing = 0.0f;
    float mystery = 0.0f;
    float special = 0.0f;
};
struct ShikaOutcome {
    int picture = 0;         // the side event's picture number (Default 0 .. HardCore 16)
    bool pictureSet = true;  // a special track whose address has no picture leaves the choice as it was
    int core = 0, soft = 0, mysteryColumn = 0;
    bool adOrFc = false;
    int lastScore = 0;
    std::string ending;  // "" when none was chosen
};
// Level 0 changes nothing and returns none.
[[nodiscard]] std::optional<ShikaOutcome> ShikaDataCount(ShikaState& state, const std::string& address, int level,
                                                         const ShikaRow& row, const BestScoreItem& play,
                                                         const std::string& previousEnding);

}  // namespace zv::front
