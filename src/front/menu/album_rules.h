// The rules of album selection that need no screen: an album's track list and membership, its counts and play
// statistics, the album nearest the carousel's centre, and the scoped id the track list keys its preferences by.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/catalogue/difficulty.h"
#include "content/catalogue/arranged_album_meta.h"

namespace zv {

class BestScoreStorage;

struct DifficultyInfo {
    int clearCount = 0;
    int fullComboCount = 0;
    int allDecryptedCount = 0;
    std::int64_t totalScore = 0;
};

struct AlbumUserData {
    int unlockedTrackCount = 0;
    int totalTrackCount = 0;
};

struct AlbumInfo {
    AlbumUserData userData;
    std::array<DifficultyInfo, 4> difficultyInfo{};  // Detected to Zorvane; Chaotic is left out
    std::string firstTrackAddr;
};

// The album's track list, in order (throws for an event-story album or an unknown kind).
[[nodiscard]] std::vector<std::string> GetTrackIds(const ArrangedAlbum& album);
// The same over the given catalogue.
[[nodiscard]] std::vector<std::string> GetTrackIds(const ArrangedAlbum& album, const std::vector<SongMeta::Item>& songs);
[[nodiscard]] bool ContainsTrack(const ArrangedAlbum& album, const std::string& trackId);
[[nodiscard]] bool ContainsProduct(const ArrangedAlbum& album, EProduct product);
// The album's position in the common list by scoped id; throws std::out_of_range when absent.
[[nodiscard]] int AlbumIndex(const ArrangedAlbum& album);

// Counts and statistics over the songs the album counts (its own filter, not its track list). Throws when the
// album counts no song, or for an event-story or all-tracks album.
[[nodiscard]] AlbumInfo ComputeAlbumInfo(const ArrangedAlbum& album, const std::set<std::string>& unlocked,
                                         const BestScoreStorage& scores);
// The sums of all four difficulties (the overall view).
[[nodiscard]] DifficultyInfo Overall(const AlbumInfo& info);
// The track addresses with any difficulty unlocked, of the tracks the catalogue holds.
[[nodiscard]] std::set<std::string> UnlockedTracks(const std::function<bool(const std::string&)>& anyUnlocked);

// The album whose page is nearest the centre: index − frontX / width, rounded half to even, clamped.
[[nodiscard]] int NearestAlbum(int currentIndex, float frontX, float width, int count);
// "data_mining" under the carnival signal, else the selected album's id unless every track is shown, else "all".
[[nodiscard]] std::string GetArrangedAlbumScopedIdIncludingAll();

// Page motion curves, from s to e at progress t.
[[nodiscard]] float EaseOutExpo(float s, float e, float t);
[[nodiscard]] float EaseOutCirc(float s, float e, float t);

}  // namespace zv
