/*
 * Builds the dialog scene once: a canvas with the host on it, then a hidden panel for each kind of
 * dialog, stored in the host's views. BuildDialog makes the common part (veil, panel, title, body,
 * button row), and the code after each call moves or adds what that dialog needs. The show steps
 * reach the widgets only through the views, so the order of a view's buttons and fields is a
 * contract with them, apart from the order on screen. Children added later draw over earlier ones,
 * and several steps depend on that.
 */
#include "ui/dialogs/dialogs_layout.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/unlock_burst.h"
#include "ui/effects/pillarbox.h"
#include "ui/effects/sprite_loader.h"
#include "ui/settings/graphics_initializer.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv::ui {
namespace {

using namespace kit;
using kit::Button;

constexpr glm::vec2 kDialogSize{1440.0f, 720.0f};
constexpr glm::vec2 kWideDialogSize{1760.0f, 880.0f};
constexpr Color kDim = theme::Rgb(0x04060E, 0.72f);
constexpr float kBodyType = 44.0f;

// The key serves three times: as the button object's name, as its text key, and as the key the
// view keeps beside the label. A primary button gets the accent look, dark lettering and the
// confirm cue.
struct ButtonPlan {
    const char* key;
    bool primary = false;
};

// A modal root: a dim veil that takes every touch, and the panel on it.
// Texts are keys read when the dialog opens, so the scene builds before any language is loaded.
DialogView BuildDialog(Node layer, const char* name, glm::vec2 size, std::initializer_list<ButtonPlan> buttons,
                       PanelLook look = PanelLook::Plain(), std::string titleKey = {}, std::string bodyKey = {}) {
    // Anything wider than the normal panel counts as wide. Two wide buttons and their gap take 560
    // + 320 + 560 = 1440 of 1760 units.
    const glm::vec2 buttonSize{size.x > kDialogSize.x ? 560.0f : 440.0f, 128.0f};
    Node root = layer.Add(name, Box{.anchor = Anchor::Fill});
    root.Get().AddComponent<CanvasGroup>();
    root.Get().AddComponent<DialogMotion>();
    root.Add("Veil", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>().color = kDim;
    // Replaces the glow of whatever look was passed in, tinted ones too. The look is a copy, so a
    // caller can reuse its own for several dialogs.
    look.glow = theme::kPurple.WithAlpha(0.3f);
    Node panel = root.Add("Panel", Panel{.size = size, .look = look});
    DialogView view;
    view.root = Ref<Object>(&root.Get());
    Node title = panel.Add("Title", Text{.text = titleKey, .anchor = Anchor::Top, .offset = {0, -64}, .size = {size.x - 160, 88},
                                         .type = theme::kTypeTitle, .align = Align::Centre, .upper = true,
                                         .tracking = 0.06f});
    view.title = Ref<zv::Label>(title.TextLabel());
    // Taking 420 off the height keeps the body between title and buttons at either size. On the
    // 720 panel it is 300 high and reaches from 174 to -126 about the centre; the title ends at
    // 208 and the buttons begin at -144. A new panel height keeps the lower gap of 18, but a
    // taller title or button needs a new number here.
    Node body = panel.Add("Body", Text{.text = bodyKey, .anchor = Anchor::Centre, .offset = {0, 24}, .size = {size.x - 200, size.y - 420},
                                       .type = kBodyType, .color = theme::kDimText, .align = Align::Centre,
                                       .prose = true});
    body.TextLabel()->verticalAlign = text::VAlign::Middle;
    view.body = Ref<zv::Label>(body.TextLabel());
    Node row = panel.Add("Buttons", Row{.anchor = Anchor::Bottom, .offset = {0, 88}, .gap = size.x > kDialogSize.x ? 320.0f : theme::kGapWide});
    // The view lists the buttons in plan order, which is also their order on screen from left to
    // right. Callers that need another order for the handlers swap the view's entries afterwards;
    // the widgets stay where they are.
    for (const ButtonPlan& plan : buttons) {
        ButtonNode button = plan.primary
                                ? row.Add(plan.key, Button{.text = plan.key, .size = buttonSize,
                                                           .look = PanelLook::Primary(), .cue = "ui_confirm"})
                                : row.Add(plan.key, Button{.text = plan.key, .size = buttonSize});
        zv::Label* label = button.TextLabel();
        if (plan.primary) label->color = theme::kInk;
        view.buttons.push_back({Ref<zv::Button>(&button.Widget()), Ref<zv::Label>(label), plan.key});
    }
    // Every dialog starts hidden and stays in the scene, so opening one creates no widgets.
    root.Get().SetActive(false);
    return view;
}

// Adds one line of text and appends it to the view's fields. Show steps can tell fields apart by
// index only, so the order of the calls matters.
void AddField(DialogView& view, Node parent, std::string name, glm::vec2 offset, float width, Align align) {
    Node field = parent.Add(std::move(name), Text{.anchor = Anchor::Centre, .offset = offset, .size = {width, 56},
                                                  .type = theme::kTypeLabel, .align = align});
    view.fields.push_back(Ref<zv::Label>(field.TextLabel()));
}

constexpr glm::vec2 kNamePlateSize{960.0f, 144.0f};  // the plates' own shape, 640 x 96
// The same 20 to 3 shape as the name plate, at half its size.
constexpr glm::vec2 kLevelPlateSize{480.0f, 72.0f};
constexpr glm::vec2 kFramePictureSize{576.0f, 324.0f};

// An image that shows an addressed picture when the show step names one; hidden until then.
Ref<ImageAtlasedSpriteLoader> AddPicture(Node parent, const char* name, glm::vec2 offset, glm::vec2 size, float alpha) {
    Node picture = parent.Add(name, Box{.offset = offset, .size = size});
    auto& image = picture.Get().AddComponent<Image>();
    image.preserveAspect = true;
    // An image takes touches unless told otherwise, which is what makes the veil work. Pictures
    // opt out so that they do not swallow a press.
    image.raycastTarget = false;
    image.color = kWhite.WithAlpha(alpha);
    auto& loader = picture.Get().AddComponent<ImageAtlasedSpriteLoader>();
    picture.Get().SetActive(false);
    return Ref<ImageAtlasedSpriteLoader>(&loader);
}

// The buttons are not swapped here: local is both the left one and buttons[0], cloud the right one
// and buttons[1].
void BuildSaveConflict(Node layer, Dialogs& host) {
    host.saveConflict = BuildDialog(layer, "SaveConflict", kWideDialogSize,
                                    {{"dialog_button_keep_local"}, {"dialog_button_keep_cloud"}}, PanelLook::Plain(),
                                    "dialog_title_save_conflict");
    // The panel is found again by the name BuildDialog gave it. Renaming "Panel", "Title" or
    // "Buttons" there means changing the lookups in this file too.
    Node panel(*host.saveConflict.root->FindChild("Panel"));
    // This device on the left, over its button; the cloud on the right. Four facts each, interleaved as the
    // show step hands them over: cloud, local, cloud, local...
    constexpr float kColumn = 440.0f;
    // The columns stand 440 from the centre because the wide buttons do: half of a 560 button plus
    // half of the 320 gap is 280 + 160 = 440. Change the button size or gap and this must follow.
    panel.Add("LocalCaption", Caption{.text = "dialog_save_local", .offset = {-kColumn, 200}, .size = {640, 40},
                                      .color = theme::kCyan, .align = Align::Centre});
    panel.Add("CloudCaption", Caption{.text = "dialog_save_cloud", .offset = {kColumn, 200}, .size = {640, 40},
                                      .color = theme::kCyan, .align = Align::Centre});
    // Steps of 72 leave 16 between lines that are 56 high.
    const float rows[] = {120, 48, -24, -96};
    // Fact i of the cloud lands in fields[2 * i] and of this device in fields[2 * i + 1]; the
    // third fact, i = 2, is at 4 and 5.
    for (int i = 0; i < 4; ++i) {
        AddField(host.saveConflict, panel, "Cloud" + std::to_string(i), {kColumn, rows[i]}, 640, Align::Centre);
        AddField(host.saveConflict, panel, "Local" + std::to_string(i), {-kColumn, rows[i]}, 640, Align::Centre);
    }
}

}  // namespace

// The host component is added before any dialog, since each BuildDialog result goes straight into
// one of its members.
void BuildDialogsScene(Scene& scene) {
    // The dialog host is the first scene of a run: the pillarbox service that every later scene uses starts here.
    BuildPillarbox(scene);
    Object& canvasObject = scene.CreateRoot("Dialogs");
    Node layer = MakeCanvas(canvasObject, kDialogCanvasOrder);
    Dialogs& host = canvasObject.AddComponent<Dialogs>();
    // The dialog host lives from the start to the end, so the graphics settings apply from the first frame on.
    canvasObject.AddComponent<Initializer>();

    // Added before the dialogs, so the burst starts out as the rearmost child of the layer.
    Node effect = layer.Add("UnlockEffect", Box{.anchor = Anchor::Fill});
    host.burst = Ref<UnlockBurst>(&effect.Get().AddComponent<UnlockBurst>());

    host.confirm = BuildDialog(layer, "Confirm", kDialogSize, {{"dialog_button_ok", true}});
    host.yesOrNo = BuildDialog(layer, "YesOrNo", kDialogSize, {{"dialog_button_no"}, {"dialog_button_yes", true}});
    // The kit puts the main answer on the right; the handlers expect yes first.
    std::swap(host.yesOrNo.buttons[0], host.yesOrNo.buttons[1]);
    host.yesOrNoMigrate =
        BuildDialog(layer, "YesOrNoMigrate", kDialogSize, {{"dialog_button_no"}, {"dialog_button_yes", true}});
    std::swap(host.yesOrNoMigrate.buttons[0], host.yesOrNoMigrate.buttons[1]);
    BuildSaveConflict(layer, host);
    host.privacy = BuildDialog(layer, "Privacy", kWideDialogSize,
                               {{"dialog_button_privacy_no"}, {"dialog_button_privacy_yes", true}}, PanelLook::Plain(),
                               "dialog_title_privacy", "dialog_body_privacy");
    std::swap(host.privacy.buttons[0], host.privacy.buttons[1]);

    PanelLook celebration = PanelLook::Tinted(theme::kGold);
    host.unlockTrack = BuildDialog(layer, "UnlockTrack", kDialogSize, {{"dialog_button_ok", true}}, celebration);
    Node(*host.unlockTrack.root->FindChild("Panel"))
        .Add("Caption", Caption{.text = "dialog_title_track_unlocked", .anchor = Anchor::Top, .offset = {0, -36},
                                .size = {800, 40}, .color = theme::kGold, .align = Align::Centre});
    // Lowers the title from -64 to make room for the caption, which takes the strip from 36 to 76
    // below the panel's top.
    host.unlockTrack.title->GetRect()->anchoredPosition.y = -88;
    {
        Node panel(*host.unlockTrack.root->FindChild("Panel"));
        // Text and buttons move 220 to the right to clear the cover. A column 760 wide then runs
        // from 560 to 1320 measured from the panel's left edge, while the cover ends at 96 + 360 =
        // 456.
        AddField(host.unlockTrack, panel, "Illustrator", {220, -96}, 760, Align::Centre);
        host.unlockTrack.body->GetRect()->anchoredPosition.x = 220;
        host.unlockTrack.body->GetRect()->sizeDelta.x = 760;
        host.unlockTrack.title->GetRect()->anchoredPosition.x = 220;
        host.unlockTrack.title->GetRect()->sizeDelta.x = 760;
        panel.Get().FindChild("Caption")->GetComponent<RectTransform>()->anchoredPosition.x = 220;
        panel.Get().FindChild("Buttons")->GetComponent<RectTransform>()->anchoredPosition.x = 220;
        Node cover = panel.Add("Cover", Box{.anchor = Anchor::Left, .offset = {96, -24}, .size = {360, 360}});
        cover.Get().AddComponent<RectMask>();  // the rings of generated art stay inside its square
        auto& art = cover.Add("Art", Box{.anchor = Anchor::Fill}).Get().AddComponent<CoverArt>();
        art.look = {theme::Rgb(0xF07A6E), theme::Rgb(0x3F8FA8), 1};
        host.unlockCoverArt = Ref<CoverArt>(&art);
        // The picture lies over the generated art. While it is transparent the art shows through,
        // so a track without a cover still has something in the square.
        auto& image = cover.Add("Picture", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
        image.preserveAspect = true;
        image.color = kClear;  // until a cover arrives
        host.unlockImage = Ref<Image>(&image);
    }
    host.unlockTitle = BuildDialog(layer, "UnlockTitle", kDialogSize, {{"dialog_button_ok", true}}, celebration);
    {
        Node panel(*host.unlockTitle.root->FindChild("Panel"));
        // The name of the title sits on its level's plate, as it does in the player's header; under it the
        // level's name on a small plate, or for the top level on its own plate framed in light.
        host.unlockTitleBackground = AddPicture(panel, "Background", {0, 252}, kNamePlateSize, 1.0f);
        // AddPicture appends the plate as the last child, where it would cover the name. Taking
        // the title's index puts it just behind. Its height of 252 is the title's own centre: 360
        // - 64 - 44.
        panel.Get().FindChild("Background")->SetSiblingIndex(panel.Get().FindChild("Title")->SiblingIndex());
        host.unlockTitleNormalUpper = AddPicture(panel, "NormalUpper", {0, 128}, kLevelPlateSize, 1.0f);
        // The frame is 32 wider and 24 higher than the plate, so a rim shows around it. Frame and
        // inner plate are hidden separately, and both must be active for the plate to appear.
        Node rainbow = panel.Add("Rainbow", Panel{.offset = {0, 128}, .size = kLevelPlateSize + glm::vec2(32, 24),
                                                  .look = PanelLook::Tinted(theme::kPurple)});
        host.unlockTitleRainbow = Ref<Object>(&rainbow.Get());
        host.unlockTitleRainbowPlate = AddPicture(rainbow, "Plate", {0, 0}, kLevelPlateSize, 1.0f);
        rainbow.Get().SetActive(false);
        // Added after both plates so that the level's name draws over whichever is shown.
        AddField(host.unlockTitle, panel, "Level", {0, 128}, 400, Align::Centre);
        host.unlockTitle.fields.back()->color = theme::kGold;
        // The usual body would reach up to 174, into the level plates. At -32 with a height of 200
        // it stops at 68, below the frame's lower edge at 80.
        host.unlockTitle.body->GetRect()->anchoredPosition.y = -32;
        host.unlockTitle.body->GetRect()->sizeDelta.y = 200;
    }
    host.unlockFrame = BuildDialog(layer, "UnlockFrame", kDialogSize, {{"dialog_button_ok", true}}, celebration);
    {
        // The background itself on the left, its name and how it was won on the right.
        Node panel(*host.unlockFrame.root->FindChild("Panel"));
        host.unlockFramePicture = AddPicture(panel, "Frame", {-330, 70}, kFramePictureSize, 1.0f);
        // The picture covers -618 to -42 across the panel and the text -40 to 640, so the two
        // columns just miss each other. Widening either one needs a shift of the other.
        for (zv::Label* text : {host.unlockFrame.title.TryGet(), host.unlockFrame.body.TryGet()}) {
            text->GetRect()->anchoredPosition.x = 300;
            text->GetRect()->sizeDelta.x = 680;
        }
        host.unlockFrame.body->GetRect()->anchoredPosition.y = 40;
    }

    // Neither answer is primary, so both choices look alike apart from the mark added below.
    host.yesOrNoPupa = BuildDialog(layer, "YesOrNoPupa", kDialogSize, {{"dialog_button_no"}, {"dialog_button_yes"}},
                                   PanelLook::Plain(), "dialog_title_story_choice", "dialog_body_story_choice");
    std::swap(host.yesOrNoPupa.buttons[0], host.yesOrNoPupa.buttons[1]);
    for (DialogButton& button : host.yesOrNoPupa.buttons) {
        // The coloured mark that tells a choice the story has already taken.
        Node mark = Node(button.button->GetObject())
                        .Add("Mark", Box{.anchor = Anchor::Bottom, .offset = {0, 16}, .size = {120, 6}});
        mark.Get().AddComponent<Image>().color = theme::Rgb(0x00D7FF);
    }
    host.storySelectText = BuildDialog(layer, "StorySelectText", kDialogSize,
                                       {{"dialog_button_no"}, {"dialog_button_yes", true}});
    std::swap(host.storySelectText.buttons[0], host.storySelectText.buttons[1]);
    host.newSong = BuildDialog(layer, "NewSong", kDialogSize, {{"dialog_button_no"}, {"dialog_button_yes", true}},
                               PanelLook::Plain(), "dialog_title_new_song");
    std::swap(host.newSong.buttons[0], host.newSong.buttons[1]);
    host.ageNotice = BuildDialog(layer, "AgeNotice", kWideDialogSize, {{"dialog_button_ok", true}}, PanelLook::Plain(),
                                 "dialog_title_age_notice", "dialog_body_age_notice");
    // The age notice is not queued, so its button is wired once, here. The handler holds the host
    // by reference, and the host sits on the canvas object above this button.
    host.ageNotice.buttons[0].button->onClick.Connect(host.Watch(), [&host] { host.AgeNoticeClose(); });

    host.deleteAccount = BuildDialog(layer, "DeleteAccount", kDialogSize,
                                     {{"dialog_button_cancel"}, {"dialog_button_delete_account_data", true}},
                                     PanelLook::Tinted(theme::kRed), "dialog_title_delete_account_data",
                                     "dialog_body_delete_account_data");
    // After the swap buttons[0] deletes and buttons[1] cancels, matching the yes, no order of the
    // host's calls.
    std::swap(host.deleteAccount.buttons[0], host.deleteAccount.buttons[1]);
    host.username = BuildDialog(layer, "Username", kDialogSize, {{"dialog_button_ok", true}}, PanelLook::Plain(),
                                "dialog_title_username");
    host.gift = BuildDialog(layer, "Gift", kDialogSize, {{"dialog_button_cancel"}, {"dialog_button_ok", true}},
                            PanelLook::Plain(), "dialog_title_gift");
    std::swap(host.gift.buttons[0], host.gift.buttons[1]);
    // Pointers to the host's own views, so the input stored below reaches the host and not a copy.
    for (DialogView* view : {&host.deleteAccount, &host.username, &host.gift}) {
        Node panel(*view->root->FindChild("Panel"));
        Node input = panel.Add("Input", InputBox{.placeholder = "dialog_input_placeholder", .offset = {0, -40}});
        view->input = Ref<InputField>(input.Get().GetComponent<InputField>());
        // The usual body, from 174 down to -126, would lie across the input at -40. Now it spans
        // 170 to 50.
        view->body->GetRect()->anchoredPosition.y = 110;
        view->body->GetRect()->sizeDelta.y = 120;
    }
    host.charUnlock = BuildDialog(layer, "CharUnlock", kWideDialogSize,
                                  {{"dialog_button_no"}, {"dialog_button_yes", true}}, celebration);
    std::swap(host.charUnlock.buttons[0], host.charUnlock.buttons[1]);
    {
        Node panel(*host.charUnlock.root->FindChild("Panel"));
        // An empty box that the skin is drawn under when the dialog is shown. It covers 64 to 544
        // from the left edge; the body, 1000 wide and moved by 240, begins at 620.
        host.charTachieRoot = Ref<Object>(
            &panel.Add("Tachie", Box{.anchor = Anchor::Left, .offset = {64, 0}, .size = {480, 720}}).Get());
        host.charUnlock.body->GetRect()->anchoredPosition.x = 240;
        host.charUnlock.body->GetRect()->sizeDelta.x = 1000;
    }
    // This becomes fields[0] of the name dialog, at the height the loop above gave the body, 150
    // above the input.
    AddField(host.username, Node(*host.username.root->FindChild("Panel")), "Format", {0, 110}, 1200, Align::Centre);
}

}  // namespace zv::ui
