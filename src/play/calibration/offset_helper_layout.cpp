// The objects of the calibration screen, laid out from the interface kit, and their bindings.
#include "play/calibration/offset_helper_layout.h"

#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/calibration/offset_helper.h"
#include "play/audio/song_clock.h"
#include "play/views/dot_graph_view.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

namespace zv {
namespace {

using kit::Align;
using kit::Anchor;
using kit::Node;


// That is 5 ms a press, so twenty presses move an offset by 0.1 s.
constexpr float kAdjustStep = 0.005f;  // seconds per press of an adjust button
constexpr glm::vec2 kField{2200, 620};

// Connects a press to the controller through a `Ref` that is tested at the press, so a click
// arriving after the controller is gone does nothing. `controller.Watch()` goes along with the
// handler as the connection's watcher. The widget is returned so that the caller can store its
// address; BuildOffset has no use for it and drops it.
template <class Action>
Button& Bind(kit::ButtonNode node, OffsetHelperController& controller, Action action) {
    Ref<OffsetHelperController> target = &controller;
    node.OnClick(controller.Watch(), [target, action] {
        if (target) action(*target);
    });
    return node.Widget();
}

// The text key sits on the same object as the node's label. A node without a label gives null, so
// the pointers stored from here may be null.
kit::TextKey* KeyOf(const Node& node) {
    Label* label = node.TextLabel();
    return label != nullptr ? label->GetObject().GetComponent<kit::TextKey>() : nullptr;
}

// The numbered steps along the top: the current one lit, the others dim.
void BuildSteps(Node root, OffsetHelperController& controller) {
    // The order is the step index that `stepTabs` and `stepPanels` share: 0 video, 1 audio, 2
    // check.
    static constexpr const char* kSteps[3] = {"offset_step_video", "offset_step_audio", "offset_step_check"};
    Node row = root.Add("Steps", kit::Row{.anchor = Anchor::Top, .offset = {0, -200}, .gap = theme::kGapWide * 2});
    for (size_t i = 0; i < 3; ++i) {
        Node step = row.Add("Step", kit::Box{.size = {420, 72}});
        // Shown from 1, so index 0 reads "1" and index 2 reads "3".
        step.Add("Number", kit::Figure{.value = std::to_string(i + 1), .anchor = Anchor::Left, .size = {64, 72},
                                       .type = theme::kTypeTitle, .color = theme::kCyan, .align = Align::Left});
        // Starts at 76, which leaves 12 units after the 64-wide number, and ends at 416 inside the
        // 420-wide step. A longer number or a wider gap has to come out of these 340 units.
        Node name = step.Add("Name", kit::Text{.text = kSteps[i], .anchor = Anchor::Left, .offset = {76, 0},
                                               .size = {340, 64}, .type = theme::kTypeLabel, .upper = true,
                                               .tracking = theme::kCaptionTracking});
        // The name's label is the part handed over; the number beside it is not reachable through
        // `stepTabs`.
        controller.stepTabs[i] = name.TextLabel();
    }
}

// What to do in each step, under the steps; the check step's last line only when the screen was opened from
// the settings.
void BuildInstructions(Node root, OffsetHelperController& controller) {
    // One row per step, first line and second line. The check step goes from line1 to line4
    // because BuildFooter uses offset3_line2 and offset3_line3 as the captions of the two offsets.
    static constexpr const char* kLines[3][2] = {
        {"offset1_line1", "offset1_line2"}, {"offset2_line1", "offset2_line2"}, {"offset3_line1", "offset3_line4"}};
    for (size_t i = 0; i < 3; ++i) {
        // All three panels are laid over the same place, so two active at once would print over
        // each other. Which one shows is decided through `stepPanels`, not here.
        Node panel = root.Add("Instructions", kit::Box{.anchor = Anchor::Top, .offset = {0, -290}, .size = {2000, 150}});
        panel.Add("Line1", kit::Text{.text = kLines[i][0], .anchor = Anchor::Top, .size = {2000, 72},
                                     .type = theme::kTypeTitle, .align = Align::Centre, .prose = true,
                                     .bold = true});
        Node second = panel.Add("Line2", kit::Text{.text = kLines[i][1], .anchor = Anchor::Top, .offset = {0, -80},
                                                   .size = {2000, 56}, .type = theme::kTypeBody,
                                                   .color = theme::kDimText, .align = Align::Centre,
                                                   .prose = true});
        // Kept by itself so that this line can be hidden while the rest of its panel stays.
        if (i == 2) controller.step3Line4 = &second.Get();
        controller.stepPanels[i] = &panel.Get();
    }
}

// The tap area: a wide panel with the line in its middle, the note that crosses it, the flash of an accepted
// tap, the rings of the dot graph and the check step's markers.
void BuildField(Node root, OffsetHelperController& controller) {
    Node field = root.Add("Tap area", kit::Panel{.offset = {0, -50}, .size = kField});
    // The panel does not catch raycasts; the controller is given the field's rect through
    // `buttonRect` instead.
    if (auto* shape = field.Shape()) shape->raycastTarget = false;
    controller.buttonRect = &field.Rect();
    // 540 units tall, 80 less than the field, so the line stops short of the panel's edges.
    Node line = field.Add("Line", kit::Box{.size = {6, kField.y - 80}});
    line.Get().AddComponent<Image>().color = theme::kText.WithAlpha(0.85f);
    Node flash = field.Add("Flash", kit::Box{.anchor = Anchor::Fill});
    auto& flashImage = flash.Get().AddComponent<Image>();
    // Starts fully transparent. The image covers the whole field, so any alpha left here would
    // tint it from the first frame.
    flashImage.color = theme::kCyan.WithAlpha(0.0f);
    flashImage.raycastTarget = false;
    controller.flash = &flashImage;
    Node note = field.Add("Note", kit::Box{.size = {44, 380}});
    auto& noteImage = note.Get().AddComponent<Image>();
    noteImage.color = theme::kCyan;
    noteImage.raycastTarget = false;
    // `noteTransforms` is a list, and this layout puts one note in it. Running the builder twice
    // on one controller would append a second.
    controller.noteTransforms.push_back(&note.Rect());
    Node dots = field.Add("Dots", kit::Box{.anchor = Anchor::Fill});
    controller.dots = &dots.Get().AddComponent<DotGraphView>();
    Node markers = field.Add("Markers", kit::Box{.anchor = Anchor::Fill});
    // An empty parent: no marker is made here, and the controller gets the object to hang them on.
    controller.markerParent = &markers.Get();
}

// One offset of the check step: its name, the figure in milliseconds and a minus and a plus to nudge it.
Label* BuildOffset(Node parent, const char* name, const char* key, OffsetHelperController& controller,
                   void (OffsetHelperController::*add)(float)) {
    // `add` is a pointer to a member function, which lets one builder serve both offsets: the
    // caller passes AddAudio or AddVideo and both buttons call it with opposite signs.
    Node box = parent.Add(name, kit::Box{.size = {760, 200}});
    box.Add("Caption", kit::Caption{.text = key, .anchor = Anchor::Top, .size = {760, 40}, .align = Align::Centre});
    Node figure = box.Add("Figure", kit::Figure{.value = "0", .anchor = Anchor::Bottom, .offset = {0, 20},
                                                .size = {420, 110}, .type = theme::kTypeFigure,
                                                .align = Align::Centre});
    // The lambda copies the member pointer, since `add` itself is gone when BuildOffset returns. A
    // press on minus calls it with -0.005, one on plus with +0.005.
    Bind(box.Add("Minus", kit::Button{.raw = "-", .anchor = Anchor::BottomLeft, .size = {140, 112}}), controller,
         [add](OffsetHelperController& c) { (c.*add)(-kAdjustStep); });
    Bind(box.Add("Plus", kit::Button{.raw = "+", .anchor = Anchor::BottomRight, .size = {140, 112}}), controller,
         [add](OffsetHelperController& c) { (c.*add)(kAdjustStep); });
    // The "0" above is a placeholder; the caller stores this label so that the figure can be
    // rewritten.
    return figure.TextLabel();
}

// Fills the bottom of the screen for all the steps at once. The counter and the check panel both
// hang from the bottom centre and overlap there, so they are handed over separately, to be shown
// in turn.
void BuildFooter(Node root, OffsetHelperController& controller) {
    auto back = root.Add("Back", kit::Button{.text = "ui_button_back", .anchor = Anchor::BottomLeft,
                                            .offset = {theme::kMargin, theme::kMargin}});
    controller.backButton = &Bind(back, controller, [](OffsetHelperController& c) { c.Back(); });
    controller.backKey = KeyOf(back);
    auto next = root.Add("Next", kit::PrimaryButton{.text = "ui_button_next_step", .anchor = Anchor::BottomRight,
                                                   .offset = {-theme::kMargin, theme::kMargin},
                                                   .type = theme::kTypeBody});
    // The button that reads as the next step calls Save(). Its text key is kept beside it, so the
    // caption can change without a second button.
    controller.saveButton = &Bind(next, controller, [](OffsetHelperController& c) { c.Save(); });
    controller.saveKey = KeyOf(next);

    // The counter of the first two steps.
    Node counter = root.Add("Counter", kit::Figure{.value = "0/8", .anchor = Anchor::Bottom, .offset = {0, 150},
                                                   .size = {400, 110}, .align = Align::Centre});
    controller.stepText = counter.TextLabel();

    // The check step: both offsets, the suggested corrections and the hit sound switch.
    Node check = root.Add("Check", kit::Box{.anchor = Anchor::Bottom, .offset = {0, 60}, .size = {1500, 330}});
    // The offsets, the suggestions and the hit sound switch are all children of this object, so
    // switching it off hides the lot.
    controller.checkPanel = &check.Get();
    Node offsets = check.Add("Offsets", kit::Row{.anchor = Anchor::Top, .gap = theme::kGapWide * 2});
    // Label, caption key and member function belong together here. Passing the wrong function
    // would still compile, and the buttons under one figure would then move the other offset.
    controller.audioDisplay =
        BuildOffset(offsets, "Audio offset", "offset3_line2", controller, &OffsetHelperController::AddAudio);
    controller.videoDisplay =
        BuildOffset(offsets, "Video offset", "offset3_line3", controller, &OffsetHelperController::AddVideo);
    Node switches = check.Add("Switches", kit::Row{.anchor = Anchor::Bottom, .gap = theme::kGap});
    // "Later" goes with the up suggestion and "Sooner" with the down one.
    controller.upSuggest = &Bind(switches.Add("Later", kit::Button{.text = "offset_suggest_later", .size = {300, 104}}),
                                 controller, [](OffsetHelperController& c) { c.SetSuggestAudioOffsetFromUpButton(); });
    controller.downSuggest =
        &Bind(switches.Add("Sooner", kit::Button{.text = "offset_suggest_sooner", .size = {300, 104}}), controller,
              [](OffsetHelperController& c) { c.SetSuggestAudioOffsetFromDownButton(); });
    switches.Add("Hit sound", kit::Caption{.text = "hit_sound", .size = {220, 40}, .align = Align::Right});
    // On and off are two buttons with an action each, not one toggle. Shape and label of both are
    // stored as well, so the controller can restyle the pair to show which side is chosen.
    auto on = switches.Add("Hit sound on", kit::Button{.text = "settings_on", .size = {180, 104}});
    controller.hitSoundOnButton = &Bind(on, controller, [](OffsetHelperController& c) { c.HitSoundOn(); });
    controller.hitSoundOnShape = on.Shape();
    controller.hitSoundOnLabel = on.TextLabel();
    auto off = switches.Add("Hit sound off", kit::Button{.text = "settings_off", .size = {180, 104}});
    controller.hitSoundOffButton = &Bind(off, controller, [](OffsetHelperController& c) { c.HitSoundOff(); });
    controller.hitSoundOffShape = off.Shape();
    controller.hitSoundOffLabel = off.TextLabel();
}

}  // namespace

// Builds the camera, the canvas and then the screen. The batch lives until the function returns,
// so every object below is created inside it.
void BuildOffsetHelper(Scene& scene) {
    World::Batch batch(scene.GetWorld());
    Object& cameraObject = scene.CreateRoot("Camera");
    cameraObject.AddComponent<Camera>().backgroundColor = theme::kInk;

    Object& canvas = scene.CreateRoot("Canvas");
    Node root = kit::MakeCanvas(canvas);
    root.Add("Backdrop", kit::Backdrop{});
    // The track's clock moves first in the frame; the screen reads it.
    auto& track = canvas.AddComponent<SongClock>();
    track.SetOrder(-10);
    // The builders below fill this component's plain pointers, so it must exist before they run.
    // It does not own what they point to; the objects belong to the scene.
    auto& controller = canvas.AddComponent<OffsetHelperController>();
    controller.songClock = &track;
    // Everything but the backdrop fades in together during the first run's opening.
    Node screen = root.Add("Screen", kit::Box{.anchor = Anchor::Fill});
    // The group sits on "Screen" and the backdrop hangs on the root beside it, which is what keeps
    // the backdrop out of the fade. New parts must be added under `screen`, not `root`, to fade
    // with the others.
    controller.opening = &screen.Get().AddComponent<CanvasGroup>();

    screen.Add("Title", kit::Text{.text = "audio_offset_helper", .anchor = Anchor::TopLeft,
                                  .offset = {theme::kMargin, -48}, .size = {1200, 96}, .type = theme::kTypeTitle,
                                  .upper = true, .tracking = 0.08f});
    BuildSteps(screen, controller);
    BuildInstructions(screen, controller);
    BuildField(screen, controller);
    BuildFooter(screen, controller);
}

}  // namespace zv
