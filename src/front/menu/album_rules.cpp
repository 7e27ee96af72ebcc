/*
 * Decides which songs belong to an album by filtering the song catalogue, either through the
 * album's own content list or by a switch on its type. GetTrackIds and ComputeAlbumInfo each carry
 * their own filter, so a change to one does not reach the other. The remaining functions are small
 * calculations for the carousel: the nearest page, sums over difficulties and easing curves.
 * Nothing here keeps state; the input is the arguments, the shared catalogue and the handover
 * singleton.
 */
#include "front/menu/album_rules.h"

#include <cmath>
#include <stdexcept>

#include "content/catalogue/asset_address.h"
#include "core/handover/global_static_info.h"
#include "core/save/best_score.h"

namespace zv {
namespace {

int TypeOf(const SongMeta::Item& song) { return static_cast<int>(song.trackType); }

bool IsFreeDefault(const SongMeta::Item& song) { return song.fromFreeDataSingleAlbum == FreeDataSingleAlbumEnum::Default; }

// The tracks of a product in catalogue order: the product list the contents name.
std::vector<std::string> ProductTrackIds(EProduct product, const std::vector<SongMeta::Item>& songs) {
    std::vector<std::string> ids;
    for (const SongMeta::Item& song : songs) {
        if (song.fromProductType == product) ids.push_back(song.address);
    }
    return ids;
}

}  // namespace

std::vector<std::string> GetTrackIds(const ArrangedAlbum& album) { return GetTrackIds(album, SongMeta::AllMeta()); }

// A content list sets both membership and order, and duplicates stay: a track named by itself and
// again through its product appears twice. Without a list the result follows catalogue order.
std::vector<std::string> GetTrackIds(const ArrangedAlbum& album, const std::vector<SongMeta::Item>& songs) {
    std::vector<std::string> ids;
    if (album.useArrangedPlayableContents) {
        for (const ArrangedPlayableContent& content : album.arrangedPlayableContents) {
            // Type 1 stands for a whole product and is expanded in place; an entry of another type
            // names one track. Contents of track A and then a product holding B and C give A, B,
            // C.
            if (content.type == 1) {
                // The temporary vector lives until the loop ends, so its strings can be moved out
                // instead of copied.
                for (std::string& id : ProductTrackIds(content.eProduct, songs)) ids.push_back(std::move(id));
            } else {
                ids.push_back(content.trackId);
            }
        }
        return ids;
    }
    for (const SongMeta::Item& song : songs) {
        const int type = TypeOf(song);
        bool in = false;
        switch (album.type) {
            case ArrangedAlbumType::AllAlbum: in = true; break;
            case ArrangedAlbumType::MainStoryAlbum: in = type == 1 || type == 5; break;
            case ArrangedAlbumType::PaidSideStoryAlbum: in = type == 6 && song.fromProductType == album.productEnum; break;
            case ArrangedAlbumType::SingleAlbum: in = (type == 0 || type == 2 || type == 4) && IsFreeDefault(song); break;
            case ArrangedAlbumType::LevelAlbum: in = type == 3; break;
            // An event album names its tracks; without a list it holds none.
            case ArrangedAlbumType::EventStoryAlbum: in = false; break;
            // Thrown from inside the song loop, so an empty catalogue returns an empty list even
            // for an unknown type.
            default: throw std::out_of_range("album type");
        }
        if (in) ids.push_back(song.address);
    }
    return ids;
}

bool ContainsTrack(const ArrangedAlbum& album, const std::string& trackId) {
    const SongMeta::Item& track = SongMeta::GetTrack(trackId);
    // Without a content list the product alone decides; the album's type is not consulted, unlike
    // in GetTrackIds.
    if (!album.useArrangedPlayableContents) return album.productEnum == track.fromProductType;
    for (const ArrangedPlayableContent& content : album.arrangedPlayableContents) {
        if (content.type == 1 ? content.eProduct == track.fromProductType : content.trackId == trackId) return true;
    }
    return false;
}

bool ContainsProduct(const ArrangedAlbum& album, EProduct product) {
    if (!album.useArrangedPlayableContents) return album.productEnum == product;
    for (const ArrangedPlayableContent& content : album.arrangedPlayableContents) {
        if (content.eProduct == product) return true;
    }
    return false;
}

int AlbumIndex(const ArrangedAlbum& album) {
    const auto& all = ArrangedAlbumMeta::All();
    for (size_t i = 0; i < all.size(); ++i) {
        // Matching by id rather than by address lets a copy of an album find its position.
        if (all[i].scopedId == album.scopedId) return int(i);
    }
    throw std::out_of_range("album " + album.scopedId + " is not in the album list");
}

AlbumInfo ComputeAlbumInfo(const ArrangedAlbum& album, const std::set<std::string>& unlocked,
                           const BestScoreStorage& scores) {
    std::set<std::string> contentIds;
    // A set, because the test below runs once for every song in the catalogue.
    for (const ArrangedPlayableContent& content : album.arrangedPlayableContents) contentIds.insert(content.trackId);
    auto counts = [&](const SongMeta::Item& song) {
        const int type = TypeOf(song);
        switch (album.type) {
            // The catalogue lists both kinds, so their carousel cards count what they hold rather than fail.
            case ArrangedAlbumType::AllAlbum: return true;
            case ArrangedAlbumType::EventStoryAlbum: return contentIds.contains(song.address);
            // This one address counts for the main story whatever its type. The type-based
            // single-album test below leaves it out, so the two do not both count it.
            case ArrangedAlbumType::MainStoryAlbum: return type == 1 || type == 5 || song.address == "s/stormyrage";
            case ArrangedAlbumType::PaidSideStoryAlbum: return ContainsTrack(album, song.address);
            case ArrangedAlbumType::SingleAlbum:
                if (album.useArrangedPlayableContents) return contentIds.contains(song.address);
                return (type == 2 || type == 4) && IsFreeDefault(song) && song.address != "s/stormyrage";
            case ArrangedAlbumType::LevelAlbum: return type == 3;
            default: throw std::out_of_range("album type");
        }
    };
    AlbumInfo info;
    for (const SongMeta::Item& song : SongMeta::AllMeta()) {
        if (!counts(song)) continue;
        // The first counted song in catalogue order. The selector falls back on it when an album
        // has no stored last selection.
        if (info.firstTrackAddr.empty()) info.firstTrackAddr = song.address;
        ++info.userData.totalTrackCount;
        if (unlocked.contains(song.address)) ++info.userData.unlockedTrackCount;
        for (int d = 0; d < 4; ++d) {
            const BestScoreRecord best = scores.QueryHighScore(Paddr::Chart(song.address, EDifficulty(d)));
            // A chart without a record adds nothing to its difficulty.
            if (!best) continue;
            DifficultyInfo& entry = info.difficultyInfo[size_t(d)];
            entry.totalScore += best->score;
            // The flags are separate bits, so one record can raise all three counters.
            if (best->flags & BestScoreItem::FLAG_CLR) ++entry.clearCount;
            if (best->flags & BestScoreItem::FLAG_AD) ++entry.allDecryptedCount;
            if (best->flags & BestScoreItem::FLAG_FC) ++entry.fullComboCount;
        }
    }
    // An empty first address doubles as the sign that no song passed the filter.
    if (info.firstTrackAddr.empty()) throw std::runtime_error("album " + album.scopedId + " counts no track");
    return info;
}

DifficultyInfo Overall(const AlbumInfo& info) {
    DifficultyInfo sum;
    for (const DifficultyInfo& entry : info.difficultyInfo) {
        sum.clearCount += entry.clearCount;
        sum.fullComboCount += entry.fullComboCount;
        sum.allDecryptedCount += entry.allDecryptedCount;
        sum.totalScore += entry.totalScore;
    }
    return sum;
}

std::set<std::string> UnlockedTracks(const std::function<bool(const std::string&)>& anyUnlocked) {
    std::set<std::string> out;
    // Without a catalogue instance the answer is an empty set, and AllMeta is not called.
    if (!SongMeta::CommonInstance()) return out;
    for (const SongMeta::Item& song : SongMeta::AllMeta()) {
        if (anyUnlocked(song.address)) out.insert(song.address);
    }
    return out;
}

// With index 2, width 1000 and frontX -600 the position is 2.6, so album 3 is nearest. At -500 it
// is 2.5, which rounds to 2, while index 3 at -500 gives 3.5 and rounds to 4.
int NearestAlbum(int currentIndex, float frontX, float width, int count) {
    // Checked first because std::clamp needs an upper bound no smaller than the lower one.
    if (count <= 0) throw std::out_of_range("no albums");
    const float f = float(currentIndex) - frontX / width;
    const int i = int(std::nearbyint(f));  // the default rounding mode: halves to even
    return std::clamp(i, 0, count - 1);
}


std::string GetArrangedAlbumScopedIdIncludingAll() {
    const GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (!info) return "all";
    if (info->carnivalSignal != ECarnivalSignal::None) return "data_mining";
    // Both conditions must hold: a type of 0 gives "all" even while an album id is still stored.
    if (info->selectTrackArrangedAlbumType != 0 && info->selectedArrangedAlbum) return *info->selectedArrangedAlbum;
    return "all";
}

// At t = 1 the curve has covered 1 - 2^-10 of the way, so a move from 0 to 1000 ends near 999.02.
// A caller that needs the exact end must set it itself.
float EaseOutExpo(float s, float e, float t) { return s + (e - s) * (1.0f - std::pow(2.0f, -10.0f * t)); }

// Reaches e at t = 1; halfway through it has covered about 0.87 of the distance. The max keeps the
// square root's argument from going negative when t lies outside 0 to 2.
float EaseOutCirc(float s, float e, float t) { return s + (e - s) * std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f))); }

}  // namespace zv
