/*
 * Works out the chapter map from the save: the state of each tile, the links between tiles and the
 * result of a tap on a track. BuildTiles and DecideTrackTap only read the save and return plain
 * data for the caller to draw or act on. PurchaseTrack is the part that changes it, unlocking a
 * track between two uploads and undoing the unlock when the second fails. Tile indices match the
 * chapter's map, since hidden tiles stay in the list, and the link functions depend on that.
 */
#include "story/chapters/map_rules.h"

#include "base/log.h"
#include "base/text_format.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "story/chapters/chapter_rules.h"
#include "story/chapters/story_road.h"

namespace zv::story {

// The requirement type decides first: a chapter with the butterfly key but another requirement
// type counts as Main.
MapKind KindOf(const Chapter& chapter) {
    if (static_cast<int>(chapter.unlockChapterRequirementType) != kRequirementSide) return MapKind::Main;
    return chapter.key == kButterflyChapter ? MapKind::Butterfly : MapKind::Side;
}

namespace {

constexpr uint32_t kTitleBoss = 0xFFFFFF;
constexpr uint32_t kTitleButterfly = 0x0083BC;

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

void Story(TileState& tile, const StorySection& section, StoryUnlockStorage& story) {
    tile.storyUnlocked = story.IsUnlocked(section.key);
    tile.storyNew = tile.storyUnlocked && !story.HasViewed(section.key);
}

// The price stays empty for a section without a song, a song the catalogue lacks, or a track that
// has no story price.
void Price(TileState& tile, const StorySection& section) {
    if (section.songAddr.empty()) return;
    if (const SongMeta::Item* track = FindSong(section.songAddr)) tile.price = StoryTrackPrice(*track);
}

}  // namespace

// Each tile points into the chapter's map, so the chapter must outlive the result and its map must
// stay unchanged.
std::vector<TileState> BuildTiles(const Chapter& chapter, SaveState& save, int pupaClg) {
    std::vector<TileState> tiles;
    StoryUnlockStorage story(save);
    TrackUnlockStorage tracks(save);
    DictStorage dict(save);
    const MapKind kind = KindOf(chapter);
    for (std::size_t i = 0; i < chapter.map.size(); ++i) {
        const POI& point = chapter.map[i];
        const StorySection& section = point.section;
        TileState tile;
        tile.point = &point;
        const std::string& song = section.songAddr;
        tile.songRegion = !song.empty() || song == "s/pupa" || song == "s/zorvanelanoche";
        Price(tile, section);
        if (kind == MapKind::Butterfly) {
            tile.titleColour = kTitleButterfly;
            if (!song.empty()) {
                // The butterfly track's state comes from the run's choice or from either ending
                // section being open, not from the track unlocks. Until then the whole track half
                // is hidden rather than shown as locked.
                if (pupaClg == 2 || story.IsUnlocked("P-4") || story.IsUnlocked("P-5")) {
                    tile.songUnlocked = true;
                    tile.coverAlpha = 1.0f;
                } else {
                    tile.songMarkShown = false;
                    tile.songRegion = false;
                }
            } else {
                tile.songMarkShown = false;
            }
            Story(tile, section, story);
            // Set after Story so that the new mark still follows the real unlock; the line below
            // asks the save again for the same reason.
            tile.storyUnlocked = true;  // the butterfly map shows only open sections, all with the open mark
            tile.shown = story.IsUnlocked(section.key);
            tiles.push_back(tile);
            continue;
        }
        tile.songUnlocked = tracks.IsAnyDifficultyUnlocked(song);
        tile.coverAlpha = tile.songUnlocked ? 1.0f : 0.5f;
        Story(tile, section, story);
        if (kind == MapKind::Main && point.bossType != EBossType::None) {
            tile.boss = true;
            tile.titleColour = kTitleBoss;
            if (!tiles.empty()) {
                // A boss section changes the look of the tile before it, so a boss in first place
                // affects nothing. The reference stays valid because the current tile is pushed
                // only after this block.
                TileState& before = tiles.back();
                bool applied = true;
                if (point.bossType == EBossType::SpecialNWAD && dict.GetNWADProgress(0) == -1) {
                    before.noiseNwad = true;
                } else if (point.bossType == EBossType::SpecialNWAD && dict.GetNWADProgress(0) == -2) {
                    before.coverShown = false;
                    before.songGlitch = true;
                } else if (point.bossType == EBossType::SpecialObs && dict.GetObsProgress() < 0) {
                    before.noiseObs = true;
                } else if (point.bossType == EBossType::SpecialCV && dict.GetCVProgress(0) == -1) {
                    before.coverShown = false;
                    before.songGlitch = true;
                } else {
                    // No special state matched, so the plain rule applies: the previous track mark
                    // glitches while the boss section is locked. A SpecialNWAD boss with progress
                    // 40 ends up here.
                    applied = false;
                }
                if (!applied && !story.IsUnlocked(section.key)) before.songGlitch = true;
            }
        }
        // These sections have three stages: locked hides the tile, open but unviewed shows only
        // the story half, and viewed shows the track half as well.
        if (kind == MapKind::Main && StartsWith(section.key, "4-S")) {
            if (!tile.storyUnlocked) tile.shown = false;
            else if (!story.HasViewed(section.key)) tile.songRegion = false;
        }
        tiles.push_back(tile);
    }
    return tiles;
}

std::vector<std::pair<int, int>> MainConnectors(const std::vector<TileState>& tiles, SaveState& save) {
    std::vector<std::pair<int, int>> links;
    StoryUnlockStorage story(save);
    // The signed cast matters for an empty list, where 1 < 0 ends the loop at once; an unsigned
    // size minus one would wrap around.
    for (int i = 0; i + 1 < static_cast<int>(tiles.size()); ++i) {
        if (story.IsUnlocked(tiles[i + 1].point->section.key)) links.emplace_back(i, i + 1);
    }
    return links;
}

// The fixed results are positions in the full tile list, so several sections can branch from tile
// 1 or 2. Other sections follow the tile before them, which gives -1 for tile 0; the caller has to
// expect that.
int ButterflyPredecessor(const std::vector<TileState>& tiles, int i) {
    const std::string& key = tiles[i].point->section.key;
    if (key == "P-1?" || key == "P-2") return 1;
    if (key == "P-3" || key == "P-4" || key == "P-5") return 2;
    return i - 1;
}

std::string ObservatoryConditions(SaveState& save, StoryRoad& road) {
    DictStorage dict(save);
    std::string body;
    for (int n = 1; n <= 3; ++n) {
        const std::string plain = "dialog_body_observatory_" + std::to_string(n);
        // The value picks both text and box: -2 is the revealed text unticked, 0 the revealed text
        // ticked, -1 the plain text unticked. Any other value adds no line, so the body can have
        // fewer than three lines.
        const int value = dict.GetObsConditions(n);
        if (value == -2) body += FormatText(road.Text(plain + "_unlock"), "☐") + "\n";
        else if (value == 0) body += FormatText(road.Text(plain + "_unlock"), "☑") + "\n";
        else if (value == -1) body += FormatText(road.Text(plain), "☐") + "\n";
    }
    return body;
}

namespace {

TrackTap Panel() { return {.kind = TrackTap::Kind::SongPanel}; }
TrackTap Go(std::string scene, std::string log = {}) {
    return {.kind = TrackTap::Kind::GoTo, .scene = std::move(scene), .log = std::move(log)};
}
TrackTap Mystery() { return {.kind = TrackTap::Kind::Mystery, .title = "???", .body = "..."}; }

}  // namespace

// Tracks with rules of their own come first and each of their branches returns, so the price logic
// at the end is never reached for them. The order of tests inside a branch matters, as the first
// match wins.
TrackTap DecideTrackTap(const StorySection& section, SaveState& save, StoryRoad& road) {
    const std::string& address = section.songAddr;
    StoryUnlockStorage story(save);
    TrackUnlockStorage tracks(save);
    DictStorage dict(save);
    if (address == "s/nwad") {
        // Progress is tested before the story, so a track at 0 or above opens its panel even if
        // section 2-5 was not viewed.
        if (dict.GetNWADProgress(0) >= 0) return Panel();
        if (story.HasViewed("2-5")) return Go("Scenes/NWAD");
        return Mystery();
    }
    if (address == "s/cyberneticvampire") {
        if (dict.GetCVProgress(2) >= 100) return Panel();
        if (story.HasViewed("3-6")) return Go("Scenes/CV");
        return Mystery();
    }
    if (address == "s/observatory") {
        if (!story.HasViewed("4-6")) return Mystery();
        // A met condition counts 0 and an open one is negative: 0, -1 and 0 add up to -1, which
        // shows the list of conditions instead of entering.
        const int sum = dict.GetObsConditions(1) + dict.GetObsConditions(2) + dict.GetObsConditions(3);
        if (sum < 0) return {.kind = TrackTap::Kind::Notice, .title = "Lock", .body = ObservatoryConditions(save, road)};
        const int progress = dict.GetObsProgress();
        if (progress == -1) return Go("Scenes/Observatory", "Enter obs Scence");
        if (progress == -2) {
            std::string body;
            for (int n = 1; n <= 3; ++n) {
                if (n > 1) body += "\n";
                // All three lines are ticked without asking the save again, since an unmet sum has
                // already returned above. Line breaks go between the lines, with none after the
                // last.
                body += FormatText(road.Text("dialog_body_observatory_" + std::to_string(n) + "_unlock"), "☑");
            }
            return {.kind = TrackTap::Kind::NoticeThenGo, .scene = "Scenes/Observatory", .title = "Lock",
                    .body = body, .log = "Enter Obs Scence"};
        }
        if (tracks.IsDifficultyUnlocked(address, 2)) return Panel();
        return Go("Scenes/Observatory", "Enter obs Scence");
    }
    if (address == "s/zavarozize") {
        if (!story.HasViewed("4-S3")) return Mystery();
        if (tracks.IsAnyDifficultyUnlocked(address)) return Panel();
        return Go("Scenes/Zavarozize", "Enter Aby Scence");
    }
    if (address == "s/zorvanelanoche") {
        if (!story.HasViewed("4-S4")) return Mystery();
        if (tracks.IsAnyDifficultyUnlocked(address)) return Panel();
        // The default kind is Nothing, so the tap has no effect once the story is viewed but the
        // track is still locked.
        return {};
    }
    if (tracks.IsAnyDifficultyUnlocked(address)) return Panel();

    const SongMeta::Item* track = FindSong(address);
    // A track missing from the catalogue shows its address as title and has no price, which leads
    // to the PurchaseInfo dialog.
    const std::string title = track ? track->title : address;
    const std::string musician = track ? track->musician : "";
    const std::optional<int> price = track ? StoryTrackPrice(*track) : std::nullopt;
    const int balance = dict.DataParticle();
    TrackTap tap;
    tap.title = road.Text("dialog_title_track_unlock_way");
    if (!price) {
        tap.kind = TrackTap::Kind::PurchaseInfo;
        // Without a price there is nothing to buy here, so the dialog only informs and the balance
        // is not compared.
        tap.body = FormatText(road.Text("dialog_body_story_track_purchase"), title, musician, section.key);
    } else if (balance >= *price) {
        tap.kind = TrackTap::Kind::OfferPurchase;
        tap.price = *price;
        tap.body = FormatText(road.Text("dialog_body_confirm_story_track_purchase"), title, musician, section.key,
                              *price);
    } else {
        tap.kind = TrackTap::Kind::NotEnough;
        tap.price = *price;
        tap.body = FormatText(road.Text("dialog_body_story_track_purchase_data_particles_not_enough"), title,
                              musician, section.key, *price);
    }
    return tap;
}

void PurchaseTrack(const std::string& address, int price, SaveState& save, StoryRoad& road,
                   std::function<void()> unlocked) {
    SaveState* target = &save;
    StoryRoad* via = &road;
    // The lambda is mutable so that the callback can be moved on into the second one. Save and
    // road are held as plain pointers and must still exist when the uploads answer.
    road.Sync(0, 0, false, [target, via, address, price, unlocked = std::move(unlocked)](bool ok) mutable {
        if (!ok) {
            log::Warning("The purchase of {} stopped: the save could not be uploaded", address);
            return;
        }
        TrackUnlockStorage tracks(*target);
        // Read before the unlock, because afterwards the earlier difficulties could no longer be
        // told from the bought ones.
        const int before = tracks.GetMask(address);
        tracks.Unlock(address, 3);
        // The price goes in negated, so a track priced 300 passes -300 along with the upload that
        // carries the unlock.
        via->Sync(0, -price, true, [target, via, address, before, unlocked = std::move(unlocked)](bool stored) {
            TrackUnlockStorage tracks(*target);
            if (!stored) {
                // The unlock did not reach the server with its charge: take it back, so that nothing is free.
                log::Warning("The purchase of {} was not stored; the track stays locked", address);
                tracks.Revoke(address);
                // Puts back what the player had before: with an earlier mask of 1, the track is
                // revoked and then unlocked with 1 again. A mask of 0 needs no second step.
                if (before != 0) tracks.Unlock(address, before);
                return;
            }
            // Reached only once the charge is stored, so the player is not told of a track that is
            // then taken back.
            via->AnnounceTrack(address, unlocked);
        });
    });
}

}  // namespace zv::story
