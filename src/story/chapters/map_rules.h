// The chapter map's rules: what each section tile shows, what a tap on its track half leads to, and the
// data-particle purchase of a locked story track.
#pragma once

#include "content/catalogue/story_meta.h"
#include "engine/render/color.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv {
struct SaveState;
}

namespace zv::story {

class StoryRoad;

enum class MapKind { Main, Butterfly, Side };
[[nodiscard]] MapKind KindOf(const Chapter& chapter);

struct TileState {
    const POI* point = nullptr;
    bool shown = true;            // a tile at all
    bool songRegion = true;       // the track half
    bool songUnlocked = false;    // the unlocked track mark (else the locked one)
    bool songMarkShown = true;
    bool songGlitch = false;      // the track mark glitches
    bool coverShown = true;
    float coverAlpha = 1.0f;
    bool noiseNwad = false;       // the cover shows the NWAD noise
    bool noiseObs = false;        // the cover shows the observatory noise
    bool storyUnlocked = false;
    bool storyNew = false;        // unlocked and not viewed
    bool boss = false;
    uint32_t titleColour = 0x282828;
    std::optional<int> price;
};

// The tiles of a chapter's map in map order; `pupaClg` is the butterfly chapter's challenge choice of this run.
[[nodiscard]] std::vector<TileState> BuildTiles(const Chapter& chapter, SaveState& save, int pupaClg);
// Consecutive tiles of a main map joined by a connector: those whose second section is open.
[[nodiscard]] std::vector<std::pair<int, int>> MainConnectors(const std::vector<TileState>& tiles, SaveState& save);
// The butterfly map's predecessor of tile i.
[[nodiscard]] int ButterflyPredecessor(const std::vector<TileState>& tiles, int i);

// What a tap on the track half of a tile leads to.
struct TrackTap {
    enum class Kind { SongPanel, GoTo, Mystery, Notice, NoticeThenGo, Nothing, OfferPurchase, PurchaseInfo, NotEnough };
    Kind kind = Kind::Nothing;
    std::string scene;       // GoTo and NoticeThenGo
    std::string title, body;  // dialogs
    int price = 0;
    std::string log;          // a line to log before acting
};
[[nodiscard]] TrackTap DecideTrackTap(const StorySection& section, SaveState& save, StoryRoad& road);
// The observatory's lock dialog body: each condition's line followed by "\n".
[[nodiscard]] std::string ObservatoryConditions(SaveState& save, StoryRoad& road);

// Buys a story track for data particles: an upload of what is pending, then the unlock (Detected and Invaded) with
// the charge as one more upload. Only when that one is stored is the unlock announced and `unlocked` called;
// otherwise the track stays locked and nothing is charged.
void PurchaseTrack(const std::string& address, int price, SaveState& save, StoryRoad& road,
                   std::function<void()> unlocked);

}  // namespace zv::story
