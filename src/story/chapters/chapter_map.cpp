/*
 * Runs the map screen of one story chapter: it lays out a tile per story section, answers taps on
 * the tile's story and track halves, animates the reward bar and hands out what the player's
 * progress has earned. Start picks the chapter, builds the tiles and launches the reward routines.
 * DecideTrackTap turns a tap on a track into a TrackTap, which ApplyTap carries out, ending in
 * UnlockAnim after a purchase. The tiles keep the order of the states they were built from, and
 * clicks and animations find them by that index.
 */
#include "story/chapters/chapter_map.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "core/save/db_lifetime.h"
#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/level_reward_meta.h"
#include "engine/assets/assets.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "progress/player_helper.h"
#include "progress/reward_reconciliation.h"
#include "story/chapters/chapter_rules.h"
#include "story/chapters/song_panel.h"
#include "story/chapters/story_road.h"
#include "story/player/story_hand_over.h"
#include "story/widgets/addressed_picture.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>

#include <glm/trigonometric.hpp>

namespace zv::story {

namespace {

using namespace kit;
using kit::Button;

// The story half takes 140 of the height at the top and the track half 190 at the bottom, which
// leaves 10 between them.
constexpr glm::vec2 kTileSize{380, 340};
constexpr float kHalf = 150;

// Derives a look from the address alone: the hash picks one of six colour pairs and is passed on
// as the seed, so an address looks the same throughout a run. The standard does not promise the
// same hash in another run or with another library.
CoverLook CoverFor(const std::string& address) {
    const uint32_t seed = static_cast<uint32_t>(std::hash<std::string>{}(address));
    static constexpr uint32_t kSkies[][2] = {{0x7A3CF0, 0x3B2A8A}, {0xF07A6E, 0x3F8FA8}, {0xFF7A45, 0x8A3A2A},
                                             {0x2FB5E0, 0x1F3A8A}, {0xE05AA8, 0x402070}, {0x5AE0B0, 0x1A5A6A}};
    const auto& sky = kSkies[seed % 6];
    return {theme::Rgb(sky[0]), theme::Rgb(sky[1]), seed};
}

// Quadratic ease over 0 to 1: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
float EaseInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }

}  // namespace

// Walks the cumulative thresholds, which must ascend. With thresholds 100 and 250, an exploration
// of 175 passes the first, so the level goes up by one and the fill is (175 - 100) / (250 - 100) =
// 0.5. From 250 on both are passed and the bar is full. A chapter without reward levels also gives
// a full bar.
BarPosition BarAt(const Chapter& chapter, float exploration) {
    BarPosition at;
    int before = 0;
    for (const RewardLevel& level : chapter.rewardLevels) {
        if (exploration >= static_cast<float>(level.cumsumExplore)) {
            ++at.level;
            before = level.cumsumExplore;
            continue;
        }
        const float width = static_cast<float>(level.cumsumExplore - before);
        at.fill = width > 0 ? (exploration - static_cast<float>(before)) / width : 0.0f;
        return at;
    }
    at.fill = 1.0f;
    return at;
}

// State 0 shows neither panel, 1 the story panel and 2 the song panel, so the two are not open
// together.
void StoryChapterMap::SetState(int state) {
    state_ = state;
    if (storyPanel) storyPanel->SetActive(state == 1);
    if (songPanelObject) songPanelObject->SetActive(state == 2);
}

void StoryChapterMap::Start() {
    SetState(0);
    chapter_ = SelectedChapter();
    // Header, the tiles and the routines use all three without testing them again, so nothing is
    // built or started when one is absent.
    if (chapter_ == nullptr || save == nullptr || road == nullptr) return;
    Header();
    Ref<StoryChapterMap> self = this;
    // OpenExploration loads the reward scene on top of this one. When that scene closes, the bar
    // runs again and picks up rewards that have come due meanwhile.
    GetWorld().Scenes().unloaded.Connect(Watch(), [self](Scene& scene) {
        std::string name = scene.Name();
        // The parameter is an unsigned char because tolower is undefined for negative values,
        // which a plain char can hold.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (self && name.find("storyreward") != std::string::npos) self->StartRoutine(self->RewardBarRoutine());
    });
    if (chapterTitle) chapterTitle->SetText(road->Text(chapter_->name));
    if (background) {
        // Chapter four's backdrop changes for good once its last story has been read.
        const bool truth = chapter_->key == "chapter4" && StoryUnlockStorage(*save).HasViewed("4-8");
        if (auto* picture = background->GetComponent<AddressedPicture>()) {
            picture->Show(truth ? std::string("bg/main04/common") : "chapter/" + chapter_->key + "/background");
        }
        const std::string key = "chapter/" + chapter_->key + "/background";
        // This only logs: the picture has been requested by now, and a missing asset does not stop
        // the map from being built.
        if (Assets* assets = GetWorld().TryService<Assets>(); assets && !assets->Has(key)) {
            log::Warning("Warning: chapter BG not found: {}", chapter_->key);
        }
    }
    if (floater) {
        const bool side = KindOf(*chapter_) == MapKind::Side;
        floater->SetActive(side);
        if (side) {
            std::string key = chapter_->key;
            // A side chapter's key doubles as its picture's address, with slashes for underscores:
            // "a_b" asks for "a/b".
            std::replace(key.begin(), key.end(), '_', '/');
            if (auto* picture = floater->GetComponent<AddressedPicture>()) picture->Show(key);
        }
    }
    if (chapter_->key != kButterflyChapter && chapter_->key != "chapter4") {
        // Only those two have grants of their own.
    } else {
        StartRoutine(CheckReward());
    }
    BuildTilesOf(*chapter_);
    if (scrollView && preferences) {
        // LateUpdate writes the horizontal position under this same key. The vertical one is not
        // stored but taken as the complement, so a saved 0.3 restores (0.3, 0.7). Without a saved
        // value just the vertical position is set, to 1.
        const std::string key = "pref_last_nc_" + chapter_->key;
        if (preferences->HasKey(key)) {
            const float h = preferences->GetFloat(key);
            scrollView->SetHorizontalNormalizedPosition(h);
            scrollView->SetVerticalNormalizedPosition(1 - h);
        } else {
            scrollView->SetVerticalNormalizedPosition(1);
        }
    }
    // The butterfly chapter shows no reward bar, so here it gets CheckReward alone, while chapter
    // four gets both routines.
    if (chapter_->key == kButterflyChapter) {
        if (rewardButton) rewardButton->SetActive(false);
        // Hidden through the parent, so that the rest of the bar goes along with the fill.
        if (rewardFill) rewardFill->GetObject().Parent()->SetActive(false);
    } else {
        StartRoutine(RewardBarRoutine());
    }
}

void StoryChapterMap::Header() {
    if (chapterSeries) chapterSeries->SetText(road->Text("main"));
    if (IsSideChapter(*chapter_)) {
        if (chapterButtons) chapterButtons->SetActive(false);
    } else {
        const auto& mains = StoryMeta::AllMainChapters();
        // Stays 0 when the chapter is not among the main ones.
        int i = 0;
        for (int k = 0; k < static_cast<int>(mains.size()); ++k) {
            if (mains[k].key == chapter_->key) i = k;
        }
        const int last = static_cast<int>(mains.size()) - 1;
        // The range test stands first in both conditions, so mains[i - 1] and mains[i + 1] are
        // read only when that neighbour exists.
        if (prevChapterButton) prevChapterButton->SetInteractable(i > 0 && IsChapterUnlocked(mains[i - 1].key, *save));
        if (nextChapterButton) {
            nextChapterButton->SetInteractable(i < last && IsChapterUnlocked(mains[i + 1].key, *save));
        }
        char number[8];
        // The number is the zero-based index, so the first main chapter reads 00 and the eleventh
        // 10.
        std::snprintf(number, sizeof number, "%02d", i);
        if (chapterNo) chapterNo->SetText(number);
    }
    if (albumButton) {
        const ArrangedAlbum* album = nullptr;
        // The button needs both an album id on the chapter and loaded album data; without a match
        // it is hidden. The loop does not stop at a match, so of several albums with one id the
        // last is taken.
        if (!chapter_->arrangedAlbumScopedId.empty() && ArrangedAlbumMeta::CommonInstance()) {
            for (const ArrangedAlbum& candidate : ArrangedAlbumMeta::All()) {
                if (candidate.scopedId == chapter_->arrangedAlbumScopedId) album = &candidate;
            }
        }
        albumButton->SetActive(album != nullptr);
        if (album && albumTitle) albumTitle->SetText(road->Text(album->titleUntranslated));
    }
}

void StoryChapterMap::BuildTilesOf(const Chapter& chapter) {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    (void)info;
    const int pupaClg = GlobalStaticInfo::PupaClg;
    const std::vector<TileState> states = BuildTiles(chapter, *save, pupaClg);
    if (!contents) return;
    const MapKind kind = KindOf(chapter);
    if (kind == MapKind::Butterfly) {
        if (sideView) sideView->SetActive(false);
        if (rewardButton) rewardButton->SetActive(false);
        if (helpButton) helpButton->SetActive(false);
    }
    Node parent(contents->GetObject());
    // Map positions count y downward while the offsets count it upward. The tile's y is therefore
    // negated, and maxY collects it with the sign turned back.
    float maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const TileState& state = states[i];
        // On a side map the tile with index 2 stands at x = 240 + 2 * 440 = 1120. The step of 440
        // leaves 60 between tiles that are 380 wide.
        const StorySection& section = state.point->section;
        // Side maps have no positions of their own: their tiles stand in a row.
        const glm::vec2 at = kind == MapKind::Side ? glm::vec2{240.0f + 440.0f * static_cast<float>(i), -360.0f}
                                                   : glm::vec2{state.point->position.x, -state.point->position.y};
        MapTile tile;
        // The state is copied, but its point stays a pointer, so the chapter data behind it must
        // outlive the tiles.
        tile.state = state;
        Node node = parent.Add("Tile " + section.key, Box{.anchor = Anchor::TopLeft, .offset = at, .size = kTileSize});
        tile.object = &node.Get();
        // The click handlers keep the index and not a pointer to the tile, because tiles_ may move
        // its elements as it grows.
        const int index = static_cast<int>(i);
        Ref<StoryChapterMap> self = this;
        // The story half.
        ButtonNode story = node.Add("Story", Button{.raw = "", .anchor = Anchor::Top, .offset = {0, 0},
                                                    .size = {kTileSize.x, 140},
                                                    .look = state.boss ? PanelLook::Tinted(theme::kRed)
                                                                       : PanelLook::Plain()});
        story.OnClick(Watch(), [self, index] { if (self) self->ClickStory(index); });
        Node plate = story.Add("Key", Panel{.anchor = Anchor::Left, .offset = {24, 0}, .size = {190, 84},
                                            .look = PanelLook::Filled(state.boss ? theme::kRed
                                                                      : kind == MapKind::Butterfly ? theme::kText
                                                                                                   : theme::kText)});
        plate.Add("Text", Text{.raw = section.key, .size = {170, 72}, .type = theme::kTypeTitle,
                               .color = theme::Rgb(state.titleColour), .align = Align::Centre, .bold = true});
        // Both marks are built for each tile and RefreshStoryMarks shows one of them, so a story
        // that opens later needs no new nodes.
        Node locked = story.Add("StoryLocked", Box{.anchor = Anchor::Right, .offset = {-40, 0}, .size = {56, 56}});
        auto& lockIcon = locked.Get().AddComponent<IconShape>();
        lockIcon.icon = Icon::Close;
        lockIcon.color = theme::kDimText;
        Node unlocked = story.Add("StoryUnlocked", Box{.anchor = Anchor::Right, .offset = {-40, 0}, .size = {56, 56}});
        auto& openIcon = unlocked.Get().AddComponent<IconShape>();
        openIcon.icon = Icon::Play;
        openIcon.color = state.boss ? theme::kRed : theme::kCyan;
        Node fresh = story.Add("New", Text{.raw = "NEW", .anchor = Anchor::TopRight, .offset = {-16, 40},
                                           .size = {120, 40}, .type = theme::kTypeSmall, .color = theme::kOrange,
                                           .align = Align::Right, .bold = true});
        tile.storyLocked = &locked.Get();
        tile.storyUnlocked = &unlocked.Get();
        tile.isNew = &fresh.Get();
        // The track half.
        ButtonNode song = node.Add("Song", Button{.raw = "", .anchor = Anchor::Bottom, .offset = {0, 0},
                                                  .size = {kTileSize.x, 190}});
        song.OnClick(Watch(), [self, index] { if (self) self->ClickSong(index); });
        Node cover = song.Add("Cover", Box{.anchor = Anchor::Left, .offset = {20, 0}, .size = {150, 150}});
        auto& art = cover.Get().AddComponent<CoverArt>();
        art.look = CoverFor(section.songAddr);
        art.color = Color{1, 1, 1, state.coverAlpha};
        // A track the catalogue does not hold shows its address in place of a title.
        const SongMeta::Item* track = FindSong(section.songAddr);
        song.Add("Title", Text{.raw = track ? track->title : section.songAddr, .anchor = Anchor::TopLeft,
                               .offset = {190, -24}, .size = {170, 80}, .type = theme::kTypeSmall, .prose = true});
        Node songLocked = song.Add("SongLocked", Box{.anchor = Anchor::BottomRight, .offset = {-28, 28}, .size = {44, 44}});
        auto& songLock = songLocked.Get().AddComponent<IconShape>();
        songLock.icon = Icon::Close;
        songLock.color = theme::kDimText;
        Node songUnlocked = song.Add("SongUnlocked", Box{.anchor = Anchor::BottomRight, .offset = {-28, 28}, .size = {44, 44}});
        auto& songOpen = songUnlocked.Get().AddComponent<IconShape>();
        songOpen.icon = Icon::Check;
        songOpen.color = state.songGlitch ? theme::kRed : theme::kGreen;
        // The row is built even without a price, with an empty amount. Further down it is shown
        // only if there is a price and the track is still locked.
        Node price = song.Add("Price", Row{.anchor = Anchor::BottomLeft, .offset = {190, 24}, .gap = theme::kGapTight});
        Node coin = price.Add("Coin", Box{.size = {28, 28}});
        auto& coinIcon = coin.Get().AddComponent<IconShape>();
        coinIcon.icon = Icon::Diamond;
        coinIcon.color = theme::kOrange;
        price.Add("Amount", Figure{.value = state.price ? std::to_string(*state.price) : "", .size = {100, 44},
                                   .type = theme::kTypeSmall, .color = theme::kOrange, .align = Align::Left});
        tile.songRegion = &song.Get();
        tile.songLocked = &songLocked.Get();
        tile.songUnlocked = &songUnlocked.Get();
        tile.cover = &cover.Get();
        tile.price = &price.Get();

        // Tiles without either flag keep a null noise, which is what Update tests to skip them.
        if (state.noiseNwad || state.noiseObs) {
            Node noise = cover.Add("Noise", Box{.anchor = Anchor::Fill});
            noise.Rect().Stretch();
            Image& image = noise.Get().AddComponent<Image>();
            // Leaves taps on the cover to the track button beneath.
            image.raycastTarget = false;
            tile.noise = &image;
        }
        tile.songRegion->SetActive(state.songRegion && !section.songAddr.empty());
        tile.cover->SetActive(state.coverShown);
        tile.price->SetActive(state.price.has_value() && !state.songUnlocked);
        // An unlocked track can go without its check mark, and a butterfly map starts without
        // locks, so a tile may show neither mark.
        tile.songUnlocked->SetActive(state.songUnlocked && state.songMarkShown);
        tile.songLocked->SetActive(!state.songUnlocked && kind != MapKind::Butterfly);
        RefreshStoryMarks(tile);
        // A tile that is not shown is still built and stored. Leaving it out would shift the
        // indices the click handlers hold; as it stands, it also counts towards the size of the
        // content.
        tile.object->SetActive(state.shown);
        maxX = std::max(maxX, at.x);
        maxY = std::max(maxY, -at.y);
        tiles_.push_back(std::move(tile));
    }
    // Connectors: a line from one tile to the next open one.
    std::vector<std::pair<int, int>> links;
    if (kind == MapKind::Main) {
        links = MainConnectors(states, *save);
    } else if (kind == MapKind::Butterfly) {
        StoryUnlockStorage story(*save);
        // Starts at 1 because the first tile has no predecessor, and links a tile only once its
        // section is unlocked.
        for (int i = 1; i < static_cast<int>(states.size()); ++i) {
            if (story.IsUnlocked(states[i].point->section.key)) links.emplace_back(ButterflyPredecessor(states, i), i);
        }
    }
    for (const auto& [a, b] : links) {
        // The line starts one tile width to the right of the first position and ends at the
        // second, both half a tile lower. Positions (0, 0) and (600, 0) give a line from x = 380
        // to x = 600 at y = -170, with length 220 and its middle at x = 490.
        const glm::vec2 from{states[a].point->position.x + kTileSize.x, -states[a].point->position.y - kTileSize.y / 2};
        const glm::vec2 to{states[b].point->position.x, -states[b].point->position.y - kTileSize.y / 2};
        const glm::vec2 mid = (from + to) * 0.5f;
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        Node link = parent.Add("Link " + std::to_string(a) + "-" + std::to_string(b),
                               Box{.anchor = Anchor::TopLeft, .size = {length, 6}});
        // With the pivot in the centre, the midpoint places the line and the rotation turns it
        // about its middle, so both ends meet the computed points.
        link.Rect().pivot = {0.5f, 0.5f};
        link.Rect().anchoredPosition = mid;
        auto& line = link.Get().AddComponent<Image>();
        line.color = theme::kCyan.WithAlpha(0.7f);
        line.raycastTarget = false;
        // atan2 takes both differences and so also handles a vertical link, where a quotient would
        // divide by zero.
        link.Get().GetTransform().SetLocalEuler({0.0f, 0.0f, glm::degrees(std::atan2(to.y - from.y, to.x - from.x))});
        // Moved ahead of the tiles among the siblings, so that the tiles are drawn over the line.
        link.Get().SetSiblingIndex(0);
    }
    if (kind != MapKind::Side) {
        // The content has to reach past the farthest tile for the view to scroll there. A farthest
        // x of 2000 and y of 1000 give 2000 + 190 + 800 = 2990 by 1000 + 170 + 150 = 1320. A side
        // map keeps the size it had.
        contents->sizeDelta = {maxX + kTileSize.x / 2 + 800, maxY + kTileSize.y / 2 + kHalf};
    }
}

void StoryChapterMap::RefreshStoryMarks(MapTile& tile) {
    StoryUnlockStorage story(*save);
    const std::string& key = tile.state.point->section.key;
    // A butterfly tile looks open whatever the save says. Its NEW mark still needs a real unlock,
    // as on the other maps, and goes away once the story has been viewed.
    const bool open = KindOf(*chapter_) == MapKind::Butterfly ? true : story.IsUnlocked(key);
    if (tile.storyLocked) tile.storyLocked->SetActive(!open);
    if (tile.storyUnlocked) tile.storyUnlocked->SetActive(open);
    if (tile.isNew) tile.isNew->SetActive(story.IsUnlocked(key) && !story.HasViewed(key));
}

void StoryChapterMap::ClickStory(int index) {
    if (index < 0 || index >= static_cast<int>(tiles_.size())) return;
    const StorySection& section = tiles_[index].state.point->section;
    // A side story opens at once on top of the map. The others fill the story panel first and wait
    // there for ReadStory.
    if (KindOf(*chapter_) == MapKind::Side) {
        PrepareStory(section, *road);
        road->LoadOnTop("Scenes/SideStory");
        return;
    }
    // Points into the chapter data without copying it; ReadStory follows this pointer later.
    storySection_ = &section;
    if (storyKey) storyKey->SetText(section.key);
    if (storyTitle) storyTitle->SetText(road->Text(section.TitleKey()));
    if (storyIntroduction) storyIntroduction->SetText(road->Text(section.IntroductionKey()));
    PrepareStory(section, *road);
    SetState(1);
}

void StoryChapterMap::ReadStory() {
    // ClickStory opens the panel for a locked story too, so the lock is tested here, before the
    // scene changes.
    if (storySection_ == nullptr || !StoryUnlockStorage(*save).IsUnlocked(storySection_->key)) return;
    PrepareStory(*storySection_, *road);
    road->GoTo("Scenes/Story");
}

void StoryChapterMap::ClickSong(int index) {
    if (index < 0 || index >= static_cast<int>(tiles_.size())) return;
    const StorySection& section = tiles_[index].state.point->section;
    if (section.songAddr.empty()) return;
    ApplyTap(DecideTrackTap(section, *save, *road), index);
}

// Carries out the decision made for a tap. Several cases read tiles_[index] without a test, so the
// caller must have checked the index, as ClickSong does.
void StoryChapterMap::ApplyTap(const TrackTap& tap, int index) {
    if (!tap.log.empty()) log::Info("{}", tap.log);
    // A copy for the callbacks below, which can then go on without reading a member of this map.
    StoryRoad* via = road;
    switch (tap.kind) {
        case TrackTap::Kind::SongPanel:
            if (songPanel) {
                songPanel->ShowTrack(tiles_[index].state.point->section.songAddr);
                CoverArt* from = tiles_[index].cover ? tiles_[index].cover->GetComponent<CoverArt>() : nullptr;
                CoverArt* to = songPanel->cover ? songPanel->cover->GetComponent<CoverArt>() : nullptr;
                // The panel takes over the tile's look, so the same cover appears in both places.
                if (from && to) to->look = from->look;
            }
            SetState(2);
            break;
        case TrackTap::Kind::GoTo: road->GoTo(tap.scene); break;
        case TrackTap::Kind::Mystery:
        case TrackTap::Kind::Notice:
        case TrackTap::Kind::PurchaseInfo:
        case TrackTap::Kind::NotEnough: road->Notice(tap.title, tap.body, nullptr); break;
        case TrackTap::Kind::NoticeThenGo: {
            // Copied because the callback runs when the notice closes, and the tap passed in by
            // ClickSong is a temporary that may be gone by then.
            const std::string scene = tap.scene;
            const std::string line = tap.log;
            road->Notice(tap.title, tap.body, [via, scene, line] {
                log::Info("{}", line);
                via->GoTo(scene);
            });
            break;
        }
        case TrackTap::Kind::OfferPurchase: {
            const std::string address = tiles_[index].state.point->section.songAddr;
            const int price = tap.price;
            // The save and the road are captured as plain pointers and must outlive the dialog.
            // The map is held as a Ref that is tested afterwards: if it is gone by then, the
            // purchase is unaffected and just the animation is skipped.
            SaveState* target = save;
            Ref<StoryChapterMap> self = this;
            road->Ask(tap.title, tap.body, [via, target, address, price, self, index] {
                PurchaseTrack(address, price, *target, *via, [self, index] {
                    if (self) self->UnlockAnim(index);
                });
            }, nullptr);
            break;
        }
        case TrackTap::Kind::Nothing: break;
    }
}

void StoryChapterMap::UnlockAnim(int index) {
    if (index < 0 || index >= static_cast<int>(tiles_.size())) return;
    MapTile& tile = tiles_[index];
    ++tile.unlockAnimations;
    tile.unlockGlow = 1.0f;
    // Read back from the save and not assumed, so a track that is still locked there keeps its
    // lock, its price and a half-transparent cover.
    const bool open = TrackUnlockStorage(*save).IsAnyDifficultyUnlocked(tile.state.point->section.songAddr);
    tile.state.songUnlocked = open;
    if (tile.songLocked) tile.songLocked->SetActive(!open);
    if (tile.songUnlocked) tile.songUnlocked->SetActive(open);
    if (tile.price) tile.price->SetActive(!open && tile.state.price.has_value());
    if (tile.cover) {
        if (auto* art = tile.cover->GetComponent<CoverArt>()) art->color = Color{1, 1, 1, open ? 1.0f : 0.5f};
    }
}

void StoryChapterMap::NextChapter() {
    if (chapter_ == nullptr) return;
    const auto all = StoryMeta::AllChapters();
    // Written as i + 1 < size because size - 1 would wrap around for an empty list. The last
    // chapter is left out, so the call does nothing there.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i]->key == chapter_->key) {
            EnterChapter(all[i + 1]->key, *save, preferences, *road);
            return;
        }
    }
}

void StoryChapterMap::PrevChapter() {
    if (chapter_ == nullptr) return;
    const auto all = StoryMeta::AllChapters();
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i]->key == chapter_->key) {
            EnterChapter(all[i - 1]->key, *save, preferences, *road);
            return;
        }
    }
}

void StoryChapterMap::ToAlbum() {
    if (chapter_ == nullptr || chapter_->arrangedAlbumScopedId.empty() || !ArrangedAlbumMeta::CommonInstance()) return;
    const auto& albums = ArrangedAlbumMeta::All();
    for (std::size_t i = 0; i < albums.size(); ++i) {
        // The album is handed over by its position, so the index must be counted in the list that
        // ArrangedAlbumMeta::All gives.
        if (albums[i].scopedId == chapter_->arrangedAlbumScopedId) handover::SelectController::currentAlbumIndex = static_cast<int>(i);
    }
    // The hand-over values are set before GoTo, so they are in place when the next scene starts.
    handover::UIManager::startOverridePN = std::pair{5, 2};
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->carnivalSignal = ECarnivalSignal::None;
    road->GoTo("Scenes/UI");
}

void StoryChapterMap::OpenExploration() {
    if (chapter_ == nullptr) return;
    road->LoadOnTop("Scenes/StoryReward");
}

namespace {

// One xorshift step. The seed must not be 0, since 0 maps to itself and each result would then be
// 0. The low 24 bits divided by 2 to the 24th give a value from 0 up to but not including 1, and a
// float holds it exactly.
float Random01(uint32_t& seed) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Takes all three values from 0 to 1. For h = 0.5 with s = v = 1, i is 3 and f is 0, so p = 0 and
// q = 1, and case 3 gives cyan (0, 1, 1). h = 1 wraps through the remainder to case 0 and gives
// red, like h = 0.
Color FromHsv(float h, float s, float v) {
    const float i = std::floor(h * 6), f = h * 6 - i, p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (static_cast<int>(i) % 6) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

}  // namespace

void StoryChapterMap::Update() {
    // Unscaled time, so the unlock glow keeps fading while the game's time is slowed or stopped.
    const float dt = static_cast<float>(GetWorld().Time().unscaledDeltaTime);
    // The boss noise: the NWAD static in violet hues, the observatory's in a dim blue with rare white flashes.
    for (MapTile& tile : tiles_) {
        if (!tile.noise) continue;
        // The first draw lets about half the frames through; in the others a tile with just this
        // flag keeps its colour, which makes the flicker uneven. The hue runs from 0.67 to just
        // under 0.90.
        if (tile.state.noiseNwad && Random01(noiseSeed_) < 0.5f) {
            tile.noise->color = FromHsv(0.67f + 0.23f * Random01(noiseSeed_), Random01(noiseSeed_), Random01(noiseSeed_));
        } else if (tile.state.noiseObs) {
            const float a = 0.3f + 0.7f * Random01(noiseSeed_);
            // About three frames in a hundred double the brightness. With a = 0.8 a flash gives
            // (0.48, 0.48, 0.8), and the alpha of 1.6 is capped at 1.
            const float flash = Random01(noiseSeed_) < 0.03f ? 2.0f : 1.0f;
            tile.noise->color = Color{0.3f * a * flash, 0.3f * a * flash, 0.5f * a * flash, std::min(1.0f, a * flash)};
        }
    }
    for (MapTile& tile : tiles_) {
        if (tile.unlockGlow <= 0.0f || !tile.songRegion) continue;
        // The glow falls by 1.5 a second, so it lasts about two thirds of a second. Clamping the
        // last step to 0 makes the scale end at exactly 1 before the tile is skipped from then on.
        tile.unlockGlow = std::max(0.0f, tile.unlockGlow - dt * 1.5f);
        const float s = 1.0f + 0.12f * tile.unlockGlow;
        tile.songRegion->GetTransform().SetLocalScale({s, s, 1.0f});
    }
}

void StoryChapterMap::LateUpdate() {
    if (chapter_ == nullptr || !scrollView) return;
    // Asked for each frame, so the backdrop follows a drag, the restored position and the
    // scrolling in RewardBarRoutine alike.
    ScrollValueChange(scrollView->NormalizedPosition());
    if (preferences) preferences->SetFloat("pref_last_nc_" + chapter_->key, scrollView->HorizontalNormalizedPosition());
}

void StoryChapterMap::ScrollValueChange(glm::vec2 position) {
    if (chapter_ == nullptr || !background) return;
    const MoveRegion& region = chapter_->bgMoveRegion;
    if (auto* rect = background->GetComponent<RectTransform>()) {
        // The backdrop moves against the scroll position: 1 puts it at region.x, 0 at region.x +
        // width, and 0.25 with a width of 200 at region.x + 150. Clamping keeps it still when the
        // view is pulled past its ends.
        rect->anchoredPosition = {region.x + std::clamp(1 - position.x, 0.0f, 1.0f) * region.width,
                                  region.y + std::clamp(1 - position.y, 0.0f, 1.0f) * region.height};
    }
}

// None means that the check could not be made, which differs from a check that found nothing:
// RewardBarRoutine commits only when there is a result.
std::optional<InvarianceActions> StoryChapterMap::Check() {
    if (rewards == nullptr) return std::nullopt;
    if (LevelRewardMeta::Instance() == nullptr) {
        log::Warning("No level rewards are loaded yet: the chapter's rewards wait for the next visit");
        return std::nullopt;
    }
    // A failed check is logged and turned into none, so the calling routine still runs on to its
    // other steps.
    try {
        return rewards->CheckAll();
    } catch (const std::exception& error) {
        log::Error("The chapter's rewards cannot be checked: {}", error.what());
        return std::nullopt;
    }
}

// Moves the bar from one exploration value to another in 0.9 seconds per level gained, and at
// least 0.9 in all. Going from level 1 to level 3 takes 1.8 seconds.
Routine StoryChapterMap::AnimateBar(int from, int to) {
    const BarPosition start = BarAt(*chapter_, static_cast<float>(from));
    const BarPosition end = BarAt(*chapter_, static_cast<float>(to));
    const float duration = 0.9f * static_cast<float>(std::max(1, end.level - start.level));
    // Equal ends start at the finish: the bar is drawn once and the loop ends without waiting for
    // a frame.
    float t = from == to ? duration : 0.0f;
    int lastLevel = start.level;
    while (true) {
        const float p = std::clamp(t / duration, 0.0f, 1.0f);
        barExploration_ = static_cast<float>(from) + static_cast<float>(to - from) * EaseInOut(p);
        const BarPosition at = BarAt(*chapter_, barExploration_);
        if (rewardFill) rewardFill->fillAmount = at.fill;
        if (rewardText) {
            char text[64];
            std::snprintf(text, sizeof text, "LV %d  %d", at.level, static_cast<int>(std::lround(barExploration_)));
            rewardText->SetText(text);
        }
        if (at.level != lastLevel) {
            lastLevel = at.level;
            // This extra frame is not added to t, so the bar stands still for its length.
            co_await NextFrame{};  // a beat at every level crossed
        }
        if (p >= 1.0f) break;
        co_await NextFrame{};
        t += static_cast<float>(GetWorld().Time().deltaTime);
    }
}

// The order matters: rewards are looked up, a special story may take over, the grants are
// committed, and then the bar, the announcements and the tile animations play. RefreshStoryMarks
// and UnlockAnim read the save, so the commit has to come before them.
Routine StoryChapterMap::RewardBarRoutine() {
    ++rewardBarRuns_;
    const Chapter* chap = chapter_;
    const int exp = StoryExplorationStorage(*save).QueryExplore(chap->key);
    // With nothing remembered, start equals exp and the bar is drawn without moving.
    const int start = RewardBarMemory::oldExploration.value_or(exp);
    // Stored before the first wait, so a run that begins while this one is still playing does not
    // animate the same gain again.
    RewardBarMemory::oldExploration = exp;
    std::optional<InvarianceActions> found = Check();
    InvarianceActions ia = found.value_or(InvarianceActions{});
    // When one of these sections is about to open, its story takes over the screen. The routine
    // then ends before Commit, so this run grants nothing and announces nothing. If both are due,
    // "2-5" comes first.
    for (const char* special : {"2-5", "3-6"}) {
        if (std::find(ia.storySectionsToUnlock.begin(), ia.storySectionsToUnlock.end(), special) ==
            ia.storySectionsToUnlock.end()) {
            continue;
        }
        for (const Chapter& main : StoryMeta::AllMainChapters()) {
            for (const POI& point : main.map) {
                if (point.section.key != special) continue;
                PrepareStory(point.section, *road);
                // Wrapped in a string because special is a plain character pointer, and comparing
                // it with a literal would compare addresses.
                StoryHandOver::hijack = std::string(special) == "2-5" ? "Scenes/NWAD" : "Scenes/CV";
                road->GoTo("Scenes/Story");
                co_return;
            }
        }
    }
    // What each skin means to its character is decided before the grants open any of them.
    std::vector<bool> firstOfCharacter;
    PlayerHelper players(*save, nullptr, nullptr);
    for (const std::string& id : ia.skinsToUnlock) {
        // The character is the part before the slash: "corian/default" asks for "corian". An id
        // without a slash is taken whole. Two skins of one locked character both count as its
        // first, since neither has been granted yet.
        firstOfCharacter.push_back(!players.IsCharacterUnlocked(id.substr(0, id.find('/'))));
    }
    if (found && rewards) rewards->Commit(ia);
    co_await AnimateBar(start, exp);
    co_await Seconds(0.2f);
    std::vector<std::string> tracks = ia.storyTracksToUnlock;
    tracks.insert(tracks.end(), ia.levelTracksToUnlock.begin(), ia.levelTracksToUnlock.end());
    for (const std::string& address : tracks) {
        // The flag lives in the coroutine's frame, so the pointer stays valid while the routine is
        // suspended. Waiting for it makes the announcements appear one after another.
        bool closed = false;
        bool* flag = &closed;
        road->AnnounceTrack(address, [flag] { *flag = true; });
        co_await Until([flag] { return *flag; });
    }
    for (std::size_t i = 0; i < ia.skinsToUnlock.size(); ++i) {
        bool closed = false;
        bool* flag = &closed;
        road->AnnounceSkin(ia.skinsToUnlock[i], firstOfCharacter[i], [flag] { *flag = true; });
        co_await Until([flag] { return *flag; });
    }
    // The marks date from before the commit, which may have opened stories.
    for (MapTile& tile : tiles_) RefreshStoryMarks(tile);
    for (const std::string& address : ia.storyTracksToUnlock) {
        // The loop goes on after a match, so a track that stands on several tiles is animated on
        // each of them.
        for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
            if (tiles_[i].state.point->section.songAddr != address) continue;
            if (scrollView) {
                // The tile's share of the list serves as the scroll target: index 4 of 10 gives
                // 0.4. Each of the 20 steps closes 9 percent of the remaining distance, which
                // covers about 85 percent of the way in all.
                const float target = static_cast<float>(i) / static_cast<float>(tiles_.size());
                for (int step = 0; step < 20; ++step) {
                    glm::vec2 p = scrollView->NormalizedPosition();
                    p += (glm::vec2{target, target} - p) * 0.09f;
                    scrollView->SetNormalizedPosition(p);
                    co_await FixedStep{};
                }
            }
            UnlockAnim(i);
        }
    }
    // Both hooks are optional. guideTriggered_ keeps a later run of the bar on this map from
    // starting the guide a second time.
    if (guideRead && startGuide && !guideRead() && !guideTriggered_) {
        guideTriggered_ = true;
        startGuide();
    }
}

// Adds the grants tied to particular stories to what the check found. These are written straight
// into the save, and both lists then go to Toll to be announced.
Routine StoryChapterMap::CheckReward() {
    std::optional<InvarianceActions> found = Check();
    InvarianceActions ia = found.value_or(InvarianceActions{});
    std::vector<std::string> unlockTracks = ia.storyTracksToUnlock;
    unlockTracks.insert(unlockTracks.end(), ia.levelTracksToUnlock.begin(), ia.levelTracksToUnlock.end());
    StoryUnlockStorage story(*save);
    SkinUnlockStorage skins(*save);
    TrackUnlockStorage tracks(*save);
    auto grantSkin = [&](const char* id) {
        // An owned skin is skipped, so a later visit neither grants nor announces it again.
        if (skins.IsUnlocked(id)) return;
        ia.skinsToUnlock.push_back(id);
        skins.Unlock(id);
    };
    if (story.HasViewed("4-1")) {
        grantSkin("vuderi/update");
        grantSkin("zorv/update");
    }
    // Stands before the sync below, so the opened story is in the save by then.
    if (story.HasViewed("4-7")) story.Unlock("4-8");
    if (story.HasViewed("4-7")) grantSkin("corian/default");
    for (const auto& [section, track] : {std::pair{"P-4", "s/pupagarigari"}, std::pair{"P-5", "s/pupauma"}}) {
        // Having the track already ends the step, so the hint below comes only with a new grant,
        // and only when both sections have been read.
        if (!story.HasViewed(section) || tracks.IsAnyDifficultyUnlocked(track)) continue;
        tracks.Unlock(track, 3);
        unlockTracks.push_back(track);
        if (story.HasViewed("P-4") && story.HasViewed("P-5")) {
            co_await RealSeconds(0.5f);
            road->Notice(road->Text("dialog_title_hint"), road->Text("dialog_body_data_mining_unlock"), nullptr);
        }
    }
    road->StartSync(false);
    StartRoutine(Toll(std::move(unlockTracks), std::move(ia.skinsToUnlock)));
}

// The lists are taken by value, so they live in this coroutine's own frame. References would
// dangle once CheckReward, which starts it, has ended.
Routine StoryChapterMap::Toll(std::vector<std::string> tracks, std::vector<std::string> skins) {
    co_await RealSeconds(0.6f);
    if (tracks.empty() && skins.empty()) co_return;
    for (const std::string& track : tracks) {
        bool closed = false;
        bool* flag = &closed;
        road->AnnounceTrack(track, [flag] { *flag = true; });
        co_await Until([flag] { return *flag; });
    }
    for (const std::string& skin : skins) {
        bool closed = false;
        bool* flag = &closed;
        // The flag is a fixed false here, while RewardBarRoutine works out for each skin whether
        // it is the first of its character.
        road->AnnounceSkin(skin, false, [flag] { *flag = true; });
        co_await Until([flag] { return *flag; });
    }
}

}  // namespace zv::story
