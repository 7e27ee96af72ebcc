/*
 * Turns the save, the song and story catalogues and the page's own counts into plain numbers and
 * rich-text strings. ComputeCollection pairs what has been collected with what exists,
 * ComputeDifficulty folds the best-score records into counters and an eleven-slot grade histogram,
 * and ComputeGradeBar lays such a histogram out as bar segments. No state is kept between calls,
 * so a result is a snapshot and has to be computed again after the save changes.
 */
#include "collection/collection/play_stats.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "content/catalogue/difficulty.h"
#include "content/catalogue/grade.h"
#include "content/catalogue/song_meta.h"
#include "content/catalogue/story_meta.h"
#include "core/save/progress_storages.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "progress/style_id.h"
#include "ui/common/game_extensions.h"

namespace zv {

std::string GreyPadded(const std::string& text, int width) {
    return ui::PadLeftWithColoredCharAsRichTextString(text, Color{0.5f, 0.5f, 0.5f, 1.0f}, width, '0');
}

std::string PlayTimeText(std::chrono::duration<double> total) {
    // A negative duration is clamped to zero and fractions are floored, so 18189.9 seconds gives
    // 5:03:09.
    const long long seconds = static_cast<long long>(std::floor(std::max(0.0, total.count())));
    return fmt::format("{}:{:02d}:{:02d}", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

std::string FractionText(int count, int total) { return fmt::format("<size=48>{}</size>/{}", count, total); }

// Quotient and remainder split the rating: 163205 gives 16 and .3205, while the zero padding keeps
// 160007 as 16.0007.
std::string RatingText(int rating) { return fmt::format("<size=48>{}</size>.{:04d}", rating / 10000, rating % 10000); }

std::pair<int, int> AchievementTotals(int catalogueTracks) {
    int titles = 0, backgrounds = 0;
    for (EAchievement value : AllAchievements()) {
        if (StyleTypeOf(value) == EStyleType::Background) ++backgrounds;
        else if (value == EAchievement::GTrackFullAD) titles += catalogueTracks;
        else ++titles;
    }
    return {titles, backgrounds};
}

CollectionStats ComputeCollection(SaveState& save, const StatsSources& sources) {
    CollectionStats stats;
    // Story: section keys of the main chapters and of the side chapters.
    std::set<std::string> mainKeys, sideKeys;
    // With neither catalogue at hand both key sets stay empty, and the story count and total are
    // both zero.
    const StoryMeta* story = sources.story ? sources.story : StoryMeta::CommonInstance();
    if (story) {
        for (const auto& chapter : story->mainChapters)
            for (const auto& poi : chapter.map) mainKeys.insert(poi.section.key);
        for (const auto& chapter : story->sideChapters)
            for (const auto& poi : chapter.map) sideKeys.insert(poi.section.key);
    }
    for (const auto& item : StoryUnlockStorage(save).GetAll()) {
        if (item.Id.find('-') == std::string::npos) continue;
        // An id outside the catalogue adds nothing. A key present in both sets adds two here and
        // two in the total, which keeps the two numbers comparable.
        stats.story.count += static_cast<int>(mainKeys.contains(item.Id)) + static_cast<int>(sideKeys.contains(item.Id));
    }
    stats.story.total = static_cast<int>(mainKeys.size() + sideKeys.size());

    const auto tracks = TrackUnlockStorage(save).GetAll();
    // The count comes from the save without a catalogue test, so it can exceed the total; Full()
    // compares with >= for that reason.
    stats.track.count = static_cast<int>(tracks.size());
    if (sources.songs) {
        stats.track.total = static_cast<int>(sources.songs->Items().size());
        for (const auto& item : sources.songs->Items()) stats.chart.total += static_cast<int>(item.charts.size());
        for (const auto& unlocked : tracks) {
            const SongMeta::Item* item = sources.songs->FindTrack(unlocked.Id);
            if (!item) continue;  // a track this catalogue does not ship counts no charts
            int charts = 0;
            // The three low bits of the mask stand for one chart each: a mask of binary 101 adds
            // two. Chaotic has no bit in this loop and counts as soon as the track is unlocked and
            // has such a chart.
            for (int bit = 0; bit < 3; ++bit) charts += (unlocked.difficultyUnlockMask >> bit) & 1;
            if (ChartOfDifficultyOrNull(*item, EDifficulty::Chaotic)) ++charts;
            stats.chart.count += charts;
        }
    }

    SkinUnlockStorage skins(save);
    stats.skin = {static_cast<int>(skins.GetAll().size()), static_cast<int>(sources.registrySkins.size())};
    std::set<std::string> characters;
    // The part before the slash names the character, and the set merges its skins. An id without a
    // slash is taken whole, since substr accepts npos as a length.
    for (const auto& id : sources.registrySkins) characters.insert(id.substr(0, id.find('/')));
    stats.character = {static_cast<int>(skins.GetUnlockedCharacters().size()), static_cast<int>(characters.size())};

    // Needs stats.track.total, so it has to stay below the songs block. Without a song catalogue
    // the per-track title adds zero.
    const auto [titles, backgrounds] = AchievementTotals(stats.track.total);
    stats.frame = {sources.ownedBackgrounds, backgrounds};
    stats.title = {sources.ownedTitles, titles};
    stats.titleScreen = {sources.titleScreensSelectable, sources.titleScreenPreviews};
    return stats;
}

DifficultyStats ComputeDifficulty(SaveState& save, SongMeta* songs, int difficulty) {
    DifficultyStats stats;
    if (songs) {
        for (const auto& item : songs->Items())
            for (const auto& chart : item.charts) {
                const int d = static_cast<int>(chart.difficulty);
                // With -1 every chart except Zorvane counts; a chosen difficulty, Zorvane
                // included, counts its own charts.
                if (difficulty == -1 ? d != static_cast<int>(EDifficulty::Zorvane) : d == difficulty) ++stats.total;
            }
    }
    const BestScoreStorage best(save.bestScores);
    std::string suffix;
    if (difficulty >= 0) {
        // The leading slash makes the whole last part of the address match, so a name that merely
        // ends in the same letters is not taken. The suffix is lowered because ends_with compares
        // case exactly.
        suffix = "/" + std::string(FullName(static_cast<EDifficulty>(difficulty)));
        std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    }
    for (const auto& record : best.AllRecords(difficulty >= 0)) {
        if (difficulty >= 0 && !record->chartAddress.ends_with(suffix)) continue;
        stats.plays += record->playTotalTimes;
        stats.decrypted += record->totalDecryptedNoteCount;
        stats.fullCombo += (record->flags & 1) != 0;
        stats.allDecrypted += (record->flags & 2) != 0;
        stats.clear += (record->flags & 4) != 0;
        // These tests are independent, so one record can add to inf, aaa and aa together, whereas
        // the histogram below takes it in a single slot.
        stats.inf += record->score >= GradeScore[1];
        stats.aaa += record->score >= GradeScore[3];
        stats.aa += record->score >= GradeScore[5];
        ++stats.grades[static_cast<size_t>(CalculateGrade(record->score))];
    }
    return stats;
}


GradeBar ComputeGradeBar(const std::array<int, 11>& c, float barWidth) {
    GradeBar bar;
    int n = 0;
    for (int v : c) n += v;
    // An empty histogram divides by one: seven fractions become zero and the last segment fills
    // the bar.
    const float divisor = n == 0 ? 1.0f : static_cast<float>(n);
    // Neighbouring grades are merged in pairs. c[10] is missing here but is part of n, so its
    // share falls to the last segment. With c[0]=1, c[1]=1, c[2]=2, c[10]=4 and a width of 800,
    // the first three segments are 100, 100 and 200 wide and the last starts at 400 with 400.
    const std::array<int, 7> counts = {c[0], c[1], c[2] + c[3], c[4] + c[5], c[6] + c[7], c[8], c[9]};
    float sum = 0.0f;
    for (size_t i = 0; i < 8; ++i) {
        // Float rounding can push the sum slightly past one, and max keeps the last width from
        // going negative.
        const float f = i < 7 ? static_cast<float>(counts[i]) / divisor : std::max(0.0f, 1.0f - sum);
        bar.x[i] = barWidth * sum;
        bar.width[i] = barWidth * f;
        bar.labelShown[i] = f >= 0.1f;
        sum += f;
    }
    const int infs = c[0] + c[1];
    bar.infShown = infs > 0;
    // When all records are in the first two grades the width is the fixed 809; otherwise it is
    // their share plus 19, so 2 of 8 on an 800 bar gives 219.
    bar.infWidth = infs > 0 && infs == n ? 809.0f : barWidth * static_cast<float>(infs) / divisor + 19.0f;
    return bar;
}

std::vector<std::pair<std::string, int>> MostPlayed(const std::vector<BestScoreRecord>& records) {
    std::vector<std::pair<std::string, int>> order;
    std::unordered_map<std::string, size_t> at;
    for (const auto& record : records) {
        const auto first = record->chartAddress.find('/');
        const auto second = first == std::string::npos ? first : record->chartAddress.find('/', first + 1);
        // Cuts the address at its second slash, so "a/b/c" and "a/b/d" both add to "a/b". With
        // fewer than two slashes second is npos and the address stays whole.
        const std::string track = record->chartAddress.substr(0, second);
        // The map stores positions in order. The size passed is the slot a new track is about to
        // take, and it is ignored when the track is already known.
        auto [it, added] = at.try_emplace(track, order.size());
        if (added) order.emplace_back(track, 0);
        order[it->second].second += record->playTotalTimes;
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return order;
}

}  // namespace zv
