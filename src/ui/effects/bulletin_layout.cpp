// The board's objects: a framed window onto the strip of banners, and the stepped indicator under them.
#include "ui/effects/bulletin.h"

#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scrollbar.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv::ui {
namespace {

using namespace kit;
using kit::Button;  // the kit's button part, not the engine's widget

constexpr float kIndicatorHeight = 56.0f;  // the band under the pages that holds the indicator
constexpr float kStepWidth = 56.0f;        // one page's share of the indicator
constexpr float kTrack = 6.0f;
constexpr float kShadeReach = 0.78f;  // of the page's width: where the ink behind the words has thinned away
constexpr float kShadeAlpha = 0.7f;

// Turns four inward margins into a position and size relative to a fully stretched parent. With
// bottom 56 and top 10 the centre moves up by 23 and the height shrinks by 66, which leaves
// exactly 56 below and 10 above.
void Stretch(RectTransform& rect, float left, float bottom, float right, float top) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    rect.sizeDelta = {-(left + right), -(bottom + top)};
}

// Pages lie side by side on the strip, each `unit` wide, so with a unit of 900 page 2 starts at x
// = 1800. The strip itself has to be moved to bring another page into the window.
void BuildPage(Node strip, Bulletin& board, const BulletinPage& page, int index, float unit) {
    Node banner = strip.Add("Page" + std::to_string(index), Box{.size = {unit, 0}});
    RectTransform& rect = banner.Rect();
    // Both anchors sit on the strip's left edge but span its height, so in the size below the
    // width is absolute and the 0 means full height.
    rect.SetAnchors({0, 0}, {0, 1});
    rect.pivot = {0, 0.5f};
    rect.sizeDelta = {unit, 0};
    rect.anchoredPosition = {unit * float(index), 0};
    banner.Add("Art", Box{.anchor = Anchor::Fill}).Get().AddComponent<CoverArt>().look = page.art;
    // Ink over the left of the art, so that the words stand on something quiet, thinning out to the right.
    Node shade = banner.Add("Shade", Box{.anchor = Anchor::Fill});
    // With no size delta the shade is exactly the span of its anchors: 780 of a page 1000 wide.
    shade.Rect().SetAnchors({0, 0}, {kShadeReach, 1});
    shade.Rect().sizeDelta = {0, 0};
    auto& ink = shade.Get().AddComponent<PanelShape>();
    ink.raycastTarget = false;
    // Both ends use the same ink and differ only in alpha, so the fade changes the opacity and not
    // the hue.
    ink.look.fill = {theme::kInk.WithAlpha(kShadeAlpha), theme::kInk.WithAlpha(0.0f), {1.0f, 0.0f}};
    ink.look.lineWidth = 0.0f;
    ink.look.cut = 0.0f;
    ink.look.corners = 0;
    // The three texts step down from the page's top at 48, 96 and 184. The caption's height of 40
    // and the title's of 72 fit within those steps, so a taller box means moving the ones below
    // it.
    banner.Add("Caption", Caption{.text = page.caption, .anchor = Anchor::TopLeft, .offset = {48, -48},
                                  .size = {600, 40}, .color = theme::kCyan});
    // Title and body widths follow the page's width. On a page of 1000 the title's 580 plus the
    // margin of 48 ends at 628, still over the shade.
    banner.Add("Title", Text{.text = page.title, .anchor = Anchor::TopLeft, .offset = {48, -96}, .size = {unit * 0.58f, 72},
                             .type = theme::kTypeTitle, .upper = true, .tracking = 0.04f});
    banner.Add("Body", Text{.text = page.body, .anchor = Anchor::TopLeft, .offset = {48, -184}, .size = {unit * 0.56f, 96},
                            .type = theme::kTypeLabel, .color = theme::kDimText, .prose = true});
    // A page with an empty route gets no button at all.
    if (page.route) {
        // The handler outlives this call, while `page` refers into a list that is destroyed once
        // the board is built. It therefore takes its own copy of the route and a plain pointer to
        // the board.
        Bulletin* target = &board;
        auto route = page.route;
        banner.Add("Action", Button{.text = page.action, .anchor = Anchor::BottomLeft, .offset = {48, 40},
                                    .size = {300, theme::kTouchTarget}})
            .OnClick(board.Watch(), [target, route] { route(*target); });
    }
}

}  // namespace

// The order here is the order on the strip. The routes capture nothing and are handed the board
// when pressed, so the list can be made before any board exists.
std::vector<BulletinPage> MenuBulletinPages() {
    return {
        {"bulletin_story_caption", "bulletin_story_title", "bulletin_story_body", "bulletin_story_action",
         {theme::Rgb(0x5F1AF5), theme::Rgb(0x0E5A6E), 7}, [](Bulletin& b) { b.RouteToMainChapter(0); }},
        {"bulletin_challenge_caption", "bulletin_challenge_title", "bulletin_challenge_body",
         "bulletin_challenge_action", {theme::Rgb(0xFF6B6B), theme::Rgb(0x3A148F), 21},
         [](Bulletin& b) { b.EnterTargetChallenge("weekly"); }},
        {"bulletin_album_caption", "bulletin_album_title", "bulletin_album_body", "bulletin_album_action",
         {theme::Rgb(0x15A1C4), theme::Rgb(0x121933), 33}, [](Bulletin& b) { b.RouteToPackByArrangedAlbumKey("single"); }},
        {"bulletin_store_caption", "bulletin_store_title", "bulletin_store_body", "bulletin_store_action",
         {theme::Rgb(0xFF9731), theme::Rgb(0x3A148F), 48}, [](Bulletin& b) { b.RouteToShopTab(4); }},
    };
}

// Builds the window, strip and indicator under one frame and links the strip and the scrollbar
// into the Bulletin component. The returned reference points at the component on that frame, so it
// lasts no longer than the frame does.
Bulletin& BuildBulletinBoard(Node parent, Anchor anchor, glm::vec2 offset, glm::vec2 size,
                             std::vector<BulletinPage> pages) {
    // A list with one page or none still gets a strip and an indicator laid out for two.
    const int count = std::max(int(pages.size()), 2);  // the indicator divides by the page count less one
    Node frame = parent.Add("Bulletin", Panel{.anchor = anchor, .offset = offset, .size = size});
    auto& board = frame.Get().AddComponent<Bulletin>();
    const float inset = theme::kLineWidth + theme::kGapTight;
    // One page must be as wide as the window, so this takes off the same left and right insets
    // that the window is stretched with below. Change both together, or pages stop lining up with
    // the frame.
    const float unit = size.x - 2.0f * inset;

    Node window = frame.Add("Window", Box{.anchor = Anchor::Fill});
    Stretch(window.Rect(), inset, kIndicatorHeight, inset, inset);
    // Clips the strip, which is several pages wide, to the window.
    window.Get().AddComponent<RectMask>();
    Node strip = window.Add("Graphics", Box{.anchor = Anchor::Left});
    strip.Rect().SetAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge, x = 0 shows page 0 and x = -unit would show page 1.
    strip.Rect().pivot = {0, 0.5f};
    strip.Rect().sizeDelta = {unit * float(count), 0};
    strip.Rect().anchoredPosition = {0, 0};
    board.graphics = &strip.Rect();
    for (size_t i = 0; i < pages.size(); ++i) BuildPage(strip, board, pages[i], int(i), unit);

    // The indicator: a mark for every page and the bright handle over the current one.
    Node indicator = frame.Add("Indicator", Box{.anchor = Anchor::Bottom, .offset = {0, kIndicatorHeight * 0.5f},
                                                .size = {kStepWidth * float(count), 16}});
    for (int i = 0; i < count; ++i) {
        // Centres a mark 24 wide in its step of 56: the first starts at 28 - 12 = 16 and ends at
        // 40.
        Node mark = indicator.Add("Step" + std::to_string(i),
                                  Box{.anchor = Anchor::Left, .offset = {kStepWidth * (float(i) + 0.5f) - 12.0f, 0},
                                      .size = {24, kTrack}});
        auto& dot = mark.Get().AddComponent<Image>();
        dot.color = theme::kLine;
        dot.raycastTarget = false;
    }
    Node handle = indicator.Add("Handle", Box{.anchor = Anchor::Fill});
    // The light has a fixed width inside the handle, so resizing the handle moves its centre
    // without stretching the light.
    Node light = handle.Add("Light", Box{.anchor = Anchor::Centre, .size = {40, kTrack + 2}});
    auto& bright = light.Get().AddComponent<Image>();
    bright.color = theme::kOrange;
    bright.raycastTarget = false;
    auto& bar = indicator.Get().AddComponent<Scrollbar>();
    bar.handleRect = &handle.Rect();
    bar.direction = SlideDirection::LeftToRight;
    bar.numberOfSteps = count;
    // The handle spans one step. With four pages it is a quarter of the 224 wide indicator, 56,
    // and so sits over one mark at a time.
    bar.SetSize(1.0f / float(count));
    bar.SetValue(0.0f);
    board.scrollbar = &bar;
    return board;
}

}  // namespace zv::ui
