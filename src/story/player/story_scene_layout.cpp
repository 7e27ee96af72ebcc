/*
 * Builds the story screen as a tree of objects under the canvas and hands the pieces to the
 * Scripter that will drive them. Children are added from back to front: background, overlays,
 * portraits, dialog, title, tap area and the auto button. The returned parts are plain pointers
 * into that tree, so they are good for as long as its objects live. Portraits can be connected
 * during the build or afterwards through ConnectPortraits, once the character table is at hand.
 */
#include "story/player/story_scene_layout.h"

#include "engine/render/color.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/assets/assets.h"
#include "engine/scene/world.h"
#include "story/player/scripter.h"
#include "story/player/story_portraits.h"
#include "story/widgets/design_palette.h"
#include "story/widgets/story_widgets.h"

#include <map>
#include <memory>
#include <string>

namespace zv::story {

namespace {

const Color kInk = Color::Hex("#070A16");
const Color kPanel = Color::Hex("#121933");
const Color kLine = Color::Hex("#2C3866");
const Color kText = Color::Hex("#F4F6FF");
const Color kDim = Color::Hex("#8F9BC4");
const Color kSelected = Color::Hex("#5F1AF5");

// On the 2560 x 1440 canvas.
constexpr float kDialogHeight = 400.0f;
// Also the inset of the story title and the auto button, so both line up with the dialog's sides;
// the gap below the dialog is half of it.
constexpr float kDialogMargin = 96.0f;
constexpr float kNameWidth = 560.0f;
constexpr float kNameHeight = 96.0f;
constexpr float kTextSize = 48.0f;
constexpr float kNameSize = 44.0f;
constexpr float kTitleSize = 40.0f;
constexpr int kOverlayCount = 2;
constexpr float kAutoWidth = 240.0f;
constexpr float kAutoHeight = 96.0f;

// Adds a new RectTransform, so it is meant for one call per object; later changes go through the
// returned reference or GetComponent.
RectTransform& Rect(Object& object) { return object.AddComponent<RectTransform>(); }

Object& Stretched(Object& parent, std::string name) {
    Object& object = parent.AddChild(std::move(name));
    Rect(object).Stretch();
    return object;
}

// Pictures ignore taps by default, so that decoration does not block the tap area. The tap area
// and the auto button switch raycastTarget back on themselves.
Image& Fill(Object& object, const Color& color) {
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Label& Text(Object& object, float size, const Color& color, FontRole font) {
    Label& label = object.AddComponent<Label>();
    label.size = size;
    label.color = color;
    label.font = font;
    label.raycastTarget = false;
    return label;
}

}  // namespace

// Maps the short sound names to asset addresses. The map is built on the first call and lives
// until the program ends, so the reference may be kept.
const std::map<std::string, std::string>& StorySoundAddresses() {
    static const std::map<std::string, std::string> sounds = {
        {"calm", "music/story_calm"},      {"tense", "music/story_tense"},   {"dawn", "music/story_dawn"},
        {"static", "sounds/story_static"}, {"rumble", "sounds/story_rumble"}, {"chime", "sounds/story_chime"},
        {"beep", "sounds/story_beep"},     {"knock", "sounds/story_knock"},
    };
    return sounds;
}

StorySceneParts BuildStoryScene(Object& canvas, std::function<std::string(std::string_view)> translate,
                                const StoryCharacterMeta* characters) {
    StorySceneParts parts;
    Object& root = Stretched(canvas, "Story");
    Scripter& scripter = root.AddComponent<Scripter>();
    parts.scripter = &scripter;
    scripter.soundAddresses = StorySoundAddresses();

    Object& backgroundObject = Stretched(root, "Background");
    scripter.background = &Fill(backgroundObject, kWhite);
    scripter.background->color = kInk;  // until the first picture is there
    scripter.backgroundRect = backgroundObject.GetComponent<RectTransform>();
    for (int i = 0; i < kOverlayCount; ++i) {
        Object& overlay = Stretched(root, "Overlay " + std::to_string(i));
        // Both overlays start fully transparent, the first dark and the second violet. Their place
        // in the vector is their index for the scripter.
        scripter.overlays.push_back(&Fill(overlay, i == 0 ? kInk.WithAlpha(0) : kSelected.WithAlpha(0)));
    }
    parts.portraitLayer = &Stretched(root, "Portraits");
    parts.maskLayer = &Stretched(root, "Masked Portrait");
    // Without a table the scripter gets no portraits here, but both layers exist, so the caller
    // can connect them later with the returned parts.
    if (characters) ConnectPortraits(parts, *characters);

    Object& dialog = root.AddChild("Dialog");
    RectTransform& dialogRect = Rect(dialog);
    // The anchors span the canvas width, so sizeDelta.x is a difference and not a width: 2560 - 2
    // * 96 gives 2368 units. The height is the plain 400, starting 48 above the bottom.
    dialogRect.SetAnchors({0, 0}, {1, 0});
    dialogRect.pivot = {0.5f, 0};
    dialogRect.anchoredPosition = {0, kDialogMargin / 2};
    dialogRect.sizeDelta = {-2 * kDialogMargin, kDialogHeight};
    scripter.dialogTransform = &dialogRect;
    Fill(dialog, kPanel.WithAlpha(0.88f));
    Object& edge = dialog.AddChild("Edge");
    RectTransform& edgeRect = Rect(edge);
    edgeRect.SetAnchors({0, 1}, {1, 1});
    edgeRect.sizeDelta = {0, 3};
    Fill(edge, kLine);

    Object& nameBox = dialog.AddChild("Character");
    RectTransform& nameRect = Rect(nameBox);
    // The anchor is the dialog's top left corner and the pivot the box's bottom left, so the box
    // stands on top of the dialog, 8 units above its edge and 48 in from its side.
    nameRect.SetAnchors({0, 1}, {0, 1});
    nameRect.pivot = {0, 0};
    nameRect.anchoredPosition = {48, 8};
    nameRect.sizeDelta = {kNameWidth, kNameHeight};
    Fill(nameBox, kSelected.WithAlpha(0.9f));
    Object& nameTextObject = Stretched(nameBox, "Name");
    nameTextObject.GetComponent<RectTransform>()->Stretch(32, 0, 32, 0);
    scripter.nameText = &Text(nameTextObject, kNameSize, kText, FontRole::Heading);
    scripter.character = &nameBox;
    nameBox.SetActive(false);

    Object& mainTextObject = Stretched(dialog, "Main Text");
    // Stretched has already added the RectTransform; this second Stretch changes its insets to
    // keep the text off the panel's borders.
    mainTextObject.GetComponent<RectTransform>()->Stretch(80, 56, 80, 64);
    scripter.mainText = &Text(mainTextObject, kTextSize, kText, FontRole::Prose);
    scripter.mainText->verticalAlign = text::VAlign::Top;  // typing must not move the lines already shown

    Object& hint = dialog.AddChild("Next Hint");
    RectTransform& hintRect = Rect(hint);
    hintRect.SetAnchors({1, 0}, {1, 0});
    hintRect.pivot = {1, 0};
    hintRect.anchoredPosition = {-48, 32};
    hintRect.sizeDelta = {64, 64};
    Text(hint, kTextSize, DesignLang::Color::orange, FontRole::Heading).SetText("▼");
    scripter.nextHint = &hint;
    hint.SetActive(false);

    Object& title = root.AddChild("Story Title");
    RectTransform& titleRect = Rect(title);
    titleRect.SetAnchors({0, 1}, {0, 1});
    titleRect.pivot = {0, 1};
    titleRect.anchoredPosition = {kDialogMargin, -64};
    titleRect.sizeDelta = {1400, 72};
    scripter.storyTitleText = &Text(title, kTitleSize, kDim, FontRole::Heading);

    // Taps anywhere but on the auto button move the story on.
    Object& tapArea = Stretched(root, "Tap Area");
    // Fully transparent, but still needed: the image is what gives the button an area that can be
    // hit.
    Image& tapImage = Fill(tapArea, kWhite.WithAlpha(0));
    tapImage.raycastTarget = true;
    Button& tap = tapArea.AddComponent<Button>();
    // The handler holds the scripter by bare reference, so the connection is tied to the scripter
    // through Watch.
    tap.onClick.Connect(scripter.Watch(), [&scripter] { scripter.Click(); });

    Object& autoObject = root.AddChild("Auto");
    RectTransform& autoRect = Rect(autoObject);
    autoRect.SetAnchors({1, 1}, {1, 1});
    autoRect.pivot = {1, 1};
    autoRect.anchoredPosition = {-kDialogMargin, -48};
    autoRect.sizeDelta = {kAutoWidth, kAutoHeight};
    Image& autoImage = Fill(autoObject, kPanel);
    autoImage.raycastTarget = true;
    Button& autoButton = autoObject.AddComponent<Button>();
    autoButton.targetGraphic = &autoImage;
    Object& autoTextObject = Stretched(autoObject, "Label");
    Label& autoLabel = Text(autoTextObject, 36, kText, FontRole::Heading);
    // Wrapped to the box, which is what centres it; every language's text fits on one line.
    autoLabel.align = text::HAlign::Centre;
    parts.autoLabel = &autoLabel;
    // showAuto is copied into the click handler, which outlives this call. The shared pointer lets
    // the copies use one translate function instead of duplicating it.
    auto shared = std::make_shared<std::function<std::string(std::string_view)>>(std::move(translate));
    const auto showAuto = [&scripter, &autoLabel, shared] {
        const char* key = AutoButtonTextKey(scripter.AutoMode());
        // With no translate function the text key itself is shown.
        autoLabel.SetText(*shared ? (*shared)(key) : std::string(key));
    };
    // Sets the first text from the scripter's current mode; after that the click handler refreshes
    // it.
    showAuto();
    autoButton.onClick.Connect(scripter.Watch(), [&scripter, showAuto] {
        // The mode is switched first, because showAuto reads it back to choose the text.
        scripter.SetAutoMode(!scripter.AutoMode());
        showAuto();
    });
    return parts;
}

// Does nothing unless the scripter and both layers are there. A further call replaces the
// scripter's StoryPortraits, and the old one's queued loads go with it. `characters` is kept by
// reference and must outlive the portraits.
void ConnectPortraits(const StorySceneParts& parts, const StoryCharacterMeta& characters) {
    if (!parts.scripter || !parts.portraitLayer || !parts.maskLayer) return;
    World* world = &parts.portraitLayer->GetWorld();
    parts.scripter->portraits = std::make_unique<StoryPortraits>(
        *parts.portraitLayer, *parts.maskLayer, characters,
        [world](const std::string& key) { return world->Service<Assets>().LoadSprite(key); });
}

}  // namespace zv::story
