/*
 * Sets up a scrolling list whose rows come from two callbacks: BuildRow creates a row's objects
 * once, and FillRow writes a track's data into them whenever the list assigns an index. No track
 * table exists; titles, covers and levels are computed from the index. The two callbacks are tied
 * by child order, so they have to change together.
 */
#include "app/developer/sheet_track_list.h"

#include "app/developer/sheet_kit.h"
#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/recycling_list.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/soft_mask.h"

#include <fmt/format.h>

#include <array>

namespace zv {
namespace {

using namespace sheet;

constexpr int kTracks = 1000;
constexpr float kRowHeight = 136.0f;
// Counts from zero, so the highlighted row reads "No. 3".
constexpr int kSelectedTrack = 2;

struct Sample {
    const char* title;
    const char* artist;
};
constexpr std::array<Sample, 8> kSamples{{
    {"Paper Orbit", "Halden Loop"},
    {"Low Tide Relay", "Mirelight"},
    {"Glass Meridian", "Ninth Antenna"},
    {"夜の観測所", "Oriel Static"},
    {"Copper Rain", "Halden Loop"},
    {"纸上的轨道", "Mirelight"},
    {"Null Garden", "Oriel Static"},
    {"遠い灯台", "Ninth Antenna"},
}};
// Cover families: a top and a bottom colour each.
constexpr std::array<std::array<const char*, 2>, 4> kCovers{{
    {"#7B3FF2", "#1B1F4A"}, {"#3D7BF2", "#12304A"}, {"#F27A6B", "#2A3D4F"}, {"#F2A03D", "#3A1F2A"}}};

void BuildRow(Object& row) {
    Object& board = Panel(row, "Board", {0.0f, 0.0f}, {700.0f, kRowHeight - 16.0f});
    // Stretches the board across the row in place of the 700 passed above. From here sizeDelta.x
    // is relative, 8 units narrower than the row, while y remains a plain height of 120, leaving
    // 16 between rows.
    board.GetComponent<RectTransform>()->anchorMax = {1.0f, 1.0f};
    board.GetComponent<RectTransform>()->sizeDelta = {-8.0f, kRowHeight - 16.0f};
    Panel(board, "Cover", {16.0f, 12.0f}, {96.0f, 96.0f}, {.cut = 0.0f, .lineWidth = 0.0f});
    Text(board, "", {136.0f, 14.0f}, {420.0f, 52.0f}, {.size = 40.0f, .font = FontRole::Prose});
    Text(board, "", {136.0f, 66.0f}, {420.0f, 40.0f}, {.size = 30.0f, .color = kDim, .font = FontRole::Prose});
    Text(board, "", {520.0f, 18.0f}, {140.0f, 84.0f}, {.size = 60.0f, .color = kMassive, .align = text::HAlign::Right});
}

// A reused row still carries its previous track, so both the selected and the normal look are
// written in full each time. Index 2 gives "Glass Meridian", cover family 0, level 3 + 14 % 11 = 6
// and the kMassive colour. The index must not be negative.
void FillRow(Object& row, int index) {
    Object& board = *row.Child(0);
    const Sample& sample = kSamples[size_t(index) % kSamples.size()];
    // Three neighbouring tracks share a cover, and the families repeat after twelve.
    const auto& cover = kCovers[size_t(index / 3) % kCovers.size()];
    const bool selected = index == kSelectedTrack;
    auto* fill = board.GetComponent<Image>();
    CutShape(*fill, selected ? PanelStyle{.fill = kPurple, .fillRight = kPanel} : PanelStyle{});
    board.Child(0)->GetComponent<Image>()->color = selected ? kText : kLine;
    CutShape(*board.Child(1)->GetComponent<Image>(),
             {.fill = Color::Hex(cover[0]), .fillRight = Color::Hex(cover[1]), .cut = 0.0f, .lineWidth = 0.0f});
    board.Child(2)->GetComponent<Label>()->SetText(sample.title);
    board.Child(3)->GetComponent<Label>()->SetText(fmt::format("{} · No. {}", sample.artist, index + 1));
    auto* level = board.Child(4)->GetComponent<Label>();
    // Levels stay between 3 and 13.
    level->SetText(fmt::format("{}", 3 + (index * 7) % 11));
    level->color = index % 3 == 0 ? kDetected : index % 3 == 1 ? kInvaded : kMassive;
}

}  // namespace

void BuildSheetTrackList(Object& canvas) {
    Object& panel = Panel(canvas, "List", {880.0f, 180.0f}, {800.0f, 1180.0f});
    Caption(panel, "RECYCLING LIST · 1,000 曲");

    Object& viewport = Place(panel, "Viewport", {32.0f, 80.0f}, {708.0f, 1068.0f});
    viewport.AddComponent<Image>().color = kClear;  // takes the drags between rows
    auto& fade = viewport.AddComponent<SoftMask>();
    fade.feather = {0.0f, 72.0f, 0.0f, 24.0f};
    auto& list = viewport.AddComponent<RecyclingList>();
    Object& content = viewport.AddChild("Content");
    list.content = &content.AddComponent<RectTransform>();
    list.rowHeight = kRowHeight;
    list.count = [] { return kTracks; };
    list.makeRow = BuildRow;
    list.setItem = FillRow;

    // Same top and height as the viewport, 16 units to the right of its edge at 740.
    Object& bar = Place(panel, "Scrollbar", {756.0f, 80.0f}, {12.0f, 1068.0f});
    bar.AddComponent<Image>().color = kLine;
    Object& handle = bar.AddChild("Handle");
    auto& handleRect = handle.AddComponent<RectTransform>();
    // With no size of its own, the handle's extent is left entirely to its anchors.
    handleRect.sizeDelta = {0.0f, 0.0f};
    handle.AddComponent<Image>().color = kCyan;
    auto& scrollbar = bar.AddComponent<Scrollbar>();
    scrollbar.handleRect = &handleRect;
    list.verticalScrollbar = &scrollbar;
}

}  // namespace zv
