/*
 * Lays the kit's parts on one canvas at fixed positions, with a header along the top, a song list
 * and its controls down the left, and the main button, tiles and figures down the right.
 * BuildKitSheet makes the canvas and hands its root to one helper per block; the helpers share
 * only that root and the size constants. Offsets count from the named corner, so a negative y goes
 * down from a top anchor and a positive y goes up from a bottom one. No layout ties the blocks
 * together, so a block that grows needs the ones below it moved by hand. Titles and figures are
 * fixed samples, and no click handler is attached here.
 */
#include "app/developer/kit_sheet.h"

#include "app/developer/developer_texts.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "ui/widgets/difficulty_item.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv {
namespace {

using namespace kit;
using kit::Button;  // the kit's button part, not the engine's widget

// Width shared by the right-hand blocks. It equals two tiles and the gap between them, 534 + 32 +
// 534 = 1100, so a change to kTileWidth has to be matched here.
constexpr float kColumn = 1100.0f;
constexpr float kRowHeight = 200.0f;
constexpr float kTileWidth = 534.0f;
constexpr float kTileHeight = 220.0f;

CoverLook Art(uint32_t top, uint32_t bottom, uint32_t seed) { return {theme::Rgb(top), theme::Rgb(bottom), seed}; }

// Back ends at 48 + 112 = 160, which is why the title starts at 176. Inside the wallet every child
// is anchored to the left edge with its own x, so widening one figure means shifting those to its
// right.
void BuildHeader(Node root) {
    root.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32},
                                .size = {112, 112}, .framed = false});
    root.Add("Title", Text{.text = "kit_title", .anchor = Anchor::TopLeft, .offset = {176, -32}, .size = {900, 112},
                           .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    Node wallet = root.Add("Wallet", Panel{.anchor = Anchor::TopRight, .offset = {-80, -32}, .size = {1000, 104}});
    wallet.Add("Name", Text{.raw = "Kit", .anchor = Anchor::Left, .offset = {48, 0}, .size = {120, 64},
                            .type = theme::kTypeBody, .prose = true, .bold = true});
    wallet.Add("RatingCaption", Caption{.text = "kit_rating", .anchor = Anchor::Left, .offset = {184, 0},
                                        .size = {180, 40}});
    wallet.Add("Rating", Figure{.value = "12.34", .anchor = Anchor::Left, .offset = {360, 0}, .size = {180, 72},
                                .type = theme::kTypeTitle, .color = theme::kCyan, .align = Align::Left});
    Node coins = wallet.Add("Coins", Row{.anchor = Anchor::Left, .offset = {600, 0}, .gap = theme::kGap});
    coins.Add("Mark", Box{.size = {32, 32}}).Get().AddComponent<IconShape>().icon = Icon::Diamond;
    // Reaches the shape added just above through its place in the row: Mark is the first child, so
    // a child put ahead of it would make this lookup miss.
    coins.Get().Child(0)->GetComponent<IconShape>()->color = theme::kOrange;
    coins.Add("Count", Figure{.value = "12,480", .size = {180, 64}, .type = theme::kTypeBody,
                              .color = theme::kOrange, .align = Align::Left});
    Node dots = wallet.Add("Dots", Row{.anchor = Anchor::Left, .offset = {840, 0}, .gap = theme::kGap});
    auto& dot = dots.Add("Mark", Box{.size = {32, 32}}).Get().AddComponent<IconShape>();
    dot.icon = Icon::Dot;
    dot.color = theme::kCyan;
    dots.Add("Count", Figure{.value = "320", .size = {100, 64}, .type = theme::kTypeBody, .color = theme::kCyan,
                             .align = Align::Left});
}

// Three rows of 200 with gaps of 24 take 648 units, from -184 down to -832, and the tabs follow at
// -880. A fourth row would run into the tabs and the difficulty cards unless both move down.
void BuildList(Node root) {
    Node list = root.Add("List", Column{.anchor = Anchor::TopLeft, .offset = {80, -184}, .gap = 24});
    list.Add("Paper Orbit", ListRow{.title = "Paper Orbit", .subtitle = "Halden Loop", .figure = "7",
                                    .badge = "AA+", .figureColor = theme::kDifficulty[2],
                                    .art = Art(0x7A3CF0, 0x3B2A8A, 3), .size = {kColumn - 80, kRowHeight}});
    // The selected row has the same width as its neighbours, kColumn - 80 = 1020, and is pushed
    // right by the 80 units that this leaves free in the column.
    list.Add("Glass Meridian",
             ListRow{.title = "Glass Meridian", .subtitle = "Ninth Antenna", .figure = "11", .badge = "INF",
                     .figureColor = theme::kText, .art = Art(0xF07A6E, 0x3F8FA8, 11), .selected = true,
                     .offset = {80, 0}, .size = {kColumn - 80, kRowHeight}});
    list.Add("Copper Rain", ListRow{.title = "Copper Rain", .subtitle = "Halden Loop", .figure = "12", .badge = "A",
                                    .figureColor = theme::kDifficulty[2], .art = Art(0xFF7A45, 0x8A3A2A, 5),
                                    .size = {kColumn - 80, kRowHeight}});
    root.Add("Tabs", Tabs{.texts = {"kit_tab_audio", "kit_tab_display", "kit_tab_play", "kit_tab_other"},
                          .selected = 1, .anchor = Anchor::TopLeft, .offset = {80, -880}, .tabSize = {258, 104}});
}

// The three cards show different variants: a plain level, a level with a plus, and the selected
// state, which is set by hand and doesn't answer to the list above.
void BuildDifficulties(Node root) {
    Node cards = root.Add("Difficulties", Row{.anchor = Anchor::TopLeft, .offset = {80, -1024}, .gap = 32});
    cards.Add("Detected", DifficultyTab{.difficulty = 0, .level = "3"});
    cards.Add("Invaded", DifficultyTab{.difficulty = 1, .level = "7", .isLevelPlus = true});
    cards.Add("Massive", DifficultyTab{.difficulty = 2, .level = "11", .state = DifficultyItemControl::State::Selected});
    Node actions = root.Add("Actions", Row{.anchor = Anchor::TopLeft, .offset = {80, -1216}, .gap = 32});
    actions.Add("Sort", Button{.text = "kit_sort", .size = {400, 128}});
    actions.Add("Start", PrimaryButton{.text = "kit_start", .size = {620, 128}, .type = theme::kTypeBody});
}

// The hero button covers -184 to -544, and the tiles start 40 units lower, at -584.
void BuildMenu(Node root) {
    root.Add("Play", PrimaryButton{.text = "kit_play", .subtitle = "kit_play_sub", .icon = Icon::Play,
                                   .anchor = Anchor::TopRight, .offset = {-80, -184}, .size = {kColumn, 360},
                                   .type = theme::kTypeHero});
    struct Tile {
        const char* key;
        const char* sub;
        Color accent;
    };
    const Tile tiles[] = {{"kit_story", "kit_story_sub", theme::Rgb(0xE58CFF)},
                          {"kit_challenge", "kit_challenge_sub", theme::Rgb(0xFF7B7B)},
                          {"kit_battle", "kit_battle_sub", theme::Rgb(0x4FD2FF)},
                          {"kit_collection", "kit_collection_sub", theme::Rgb(0x8CFF5A)}};
    for (int i = 0; i < 4; ++i) {
        const Tile& tile = tiles[i];
        PanelLook look = PanelLook::Plain();
        look.accent = tile.accent;
        // Fills a two by two grid from a top-right anchor, so the left column is the one that
        // needs the extra shift. Tile 0 lands at x = -80 - 566 = -646, y = -584; tile 1 at x = -80
        // on the same line; tile 2 goes back to x = -646, with y = -584 - 252 = -836. The tile's
        // key serves as both object name and text key.
        Node panel = root.Add(tile.key, Panel{.anchor = Anchor::TopRight,
                                              .offset = {-80 - float(1 - i % 2) * (kTileWidth + 32),
                                                         -584 - float(i / 2) * (kTileHeight + 32)},
                                              .size = {kTileWidth, kTileHeight}, .look = look});
        panel.Add("Name", Text{.text = tile.key, .anchor = Anchor::TopLeft, .offset = {48, -64}, .size = {460, 72},
                               .type = theme::kTypeTitle, .upper = true, .tracking = 0.06f});
        panel.Add("Sub", Text{.text = tile.sub, .anchor = Anchor::TopLeft, .offset = {48, -140}, .size = {460, 48},
                              .type = theme::kTypeLabel, .color = theme::kDimText, .prose = true});
    }
    // Three buttons of 348 and two gaps of 28 come to 1100, so the row lines up with the column
    // above it; another button needs narrower ones.
    Node row = root.Add("Buttons", Row{.anchor = Anchor::BottomRight, .offset = {-80, 80}, .gap = 28});
    for (const char* key : {"kit_store", "kit_mail", "kit_settings"}) row.Add(key, Button{.text = key, .size = {348, 128}});
}

void BuildStats(Node root) {
    Node stats = root.Add("Stats", Panel{.anchor = Anchor::TopRight, .offset = {-80, -1104}, .size = {kColumn, 112},
                                         .look = PanelLook::Tinted(theme::kCyan)});
    struct Stat {
        const char* key;
        const char* value;
        Color colour;
    };
    // Left edge of the current caption, moved on by 350 per entry: 48, 398, 748. The last value
    // ends at 748 + 236 + 84 = 1068, inside the 1100 wide panel, so there is no room for a fourth
    // entry at this step.
    float x = 48;
    for (const Stat& stat : {Stat{"kit_decrypted", "842", theme::kDecrypted}, Stat{"kit_received", "6", theme::kReceived},
                             Stat{"kit_lost", "0", theme::kLost}}) {
        stats.Add(stat.key, Caption{.text = stat.key, .anchor = Anchor::Left, .offset = {x, 0}, .size = {240, 40},
                                    .color = stat.colour});
        // The suffix gives the value an object name different from its caption's.
        stats.Add(std::string(stat.key) + "Value",
                  Figure{.value = stat.value, .anchor = Anchor::Left, .offset = {x + 236, 0}, .size = {84, 72},
                         .type = theme::kTypeTitle, .color = stat.colour, .align = Align::Right});
        x += 350;
    }
}

}  // namespace

void BuildKitSheet(Scene& scene) {
    Object& canvasObject = scene.CreateRoot("Canvas");
    UseDeveloperTexts(canvasObject);
    Node root = MakeCanvas(canvasObject);
    root.Add("Backdrop", Backdrop{});
    BuildHeader(root);
    BuildList(root);
    BuildDifficulties(root);
    BuildMenu(root);
    BuildStats(root);
}

}  // namespace zv
