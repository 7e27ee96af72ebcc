// The objects of the calibration screen, their tuned values and bindings.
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

namespace zv {
namespace {

const Color kInk = Color::Hex("#070A16");
const Color kPanel = Color::Hex("#121933");
const Color kLine = Color::Hex("#2C3866");
const Color kDim = Color::Hex("#8F9BC4");
const Color kText = Color::Hex("#F4F6FF");
const Color kOrange = Color::Hex("#FF9731");
const Color kCyan = Color::Hex("#15A1C4");
constexpr float kAdjustStep = 0.005f;  // seconds per press of an adjust button

RectTransform& Place(Object& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Label& Text(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float points,
            Color color, text::HAlign align = text::HAlign::Centre) {
    Object& object = parent.AddChild(name);
    Place(object, anchor, position, size);
    auto& label = object.AddComponent<Label>();
    label.size = points;
    label.color = color;
    label.align = align;
    label.shrinkToFit = false;
    return label;
}

Image& Box(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, Color color) {
    Object& object = parent.AddChild(name);
    Place(object, anchor, position, size);
    auto& image = object.AddComponent<Image>();
    image.color = color;
    return image;
}

template <class Action>
Button& PanelButton(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    const char* caption, Color color, OffsetHelperController& controller, Action action,
                    Label** captionOut = nullptr) {
    Image& back = Box(parent, name, anchor, position, size, color);
    auto& button = back.GetObject().AddComponent<Button>();
    button.targetGraphic = &back;
    Label& label = Text(back.GetObject(), "Caption", {0.5f, 0.5f}, {0, 0}, size - glm::vec2(32, 16), 40, kText);
    label.SetText(caption);
    if (captionOut != nullptr) *captionOut = &label;
    Ref<OffsetHelperController> target = &controller;
    button.onClick.Connect(controller.Watch(), [target, action] {
        if (target) action(*target);
    });
    return button;
}

}  // namespace

void BuildOffsetHelper(Scene& scene) {
    World::Batch batch(scene.GetWorld());
    Object& cameraObject = scene.CreateRoot("Camera");
    cameraObject.AddComponent<Camera>().backgroundColor = kInk;

    Object& root = scene.CreateRoot("Canvas");
    root.AddComponent<Canvas>();
    auto& controller = root.AddComponent<OffsetHelperController>();

    Text(root, "Title", {0, 1}, {420, -96}, {720, 72}, 56, kText, text::HAlign::Left).SetText("OFFSET CALIBRATION");
    const char* tabs[3] = {"1  VIDEO", "2  AUDIO", "3  CHECK"};
    for (int i = 0; i < 3; ++i) {
        controller.stepTabs[static_cast<size_t>(i)] =
            &Text(root, "Step", {0.5f, 1}, {-360.0f + 360.0f * float(i), -200}, {320, 56}, 36, kDim);
        controller.stepTabs[static_cast<size_t>(i)]->SetText(tabs[i]);
    }
    Text(root, "Hint", {0.5f, 1}, {0, -290}, {1800, 56}, 32, kDim)
        .SetText("Tap anywhere in the field as the note crosses the line");

    // The tap area: most of the screen, with the line in its middle and the note crossing it.
    Image& area = Box(root, "Tap area", {0.5f, 0.5f}, {0, -40}, {2200, 640}, kPanel);
    area.raycastTarget = false;
    controller.buttonRect = area.GetObject().GetComponent<RectTransform>();
    Box(area.GetObject(), "Line", {0.5f, 0.5f}, {0, 0}, {6, 520}, kText);
    Image& flash = Box(area.GetObject(), "Flash", {0.5f, 0.5f}, {0, 0}, {2200, 640}, kCyan.WithAlpha(0.0f));
    flash.raycastTarget = false;
    controller.flash = &flash;
    Image& note = Box(area.GetObject(), "Note", {0.5f, 0.5f}, {0, 0}, {48, 360}, kCyan);
    note.raycastTarget = false;
    controller.noteTransforms.push_back(note.GetObject().GetComponent<RectTransform>());
    Object& markers = area.GetObject().AddChild("Markers");
    Place(markers, {0.5f, 0.5f}, {0, 0}, {2200, 640});
    controller.markerParent = &markers;

    controller.stepText = &Text(root, "Counter", {0.5f, 0}, {0, 300}, {400, 72}, 56, kText);
    controller.audioDisplay = &Text(root, "Audio offset", {0, 0}, {460, 300}, {400, 72}, 48, kText);
    controller.videoDisplay = &Text(root, "Video offset", {1, 0}, {-460, 300}, {400, 72}, 48, kText);

    controller.backButton = &PanelButton(root, "Back", {0, 0}, {300, 136}, {400, 120}, "BACK", kLine, controller,
                                         [](OffsetHelperController& c) { c.Back(); }, &controller.backLabel);
    controller.saveButton = &PanelButton(root, "Next", {1, 0}, {-300, 136}, {400, 120}, "NEXT STEP", kOrange,
                                         controller, [](OffsetHelperController& c) { c.Save(); }, &controller.saveLabel);
    controller.upSuggest = &PanelButton(root, "Later", {0.5f, 0}, {-420, 136}, {320, 112}, "SOUND LATER", kLine,
                                        controller,
                                        [](OffsetHelperController& c) { c.SetSuggestAudioOffsetFromUpButton(); });
    controller.downSuggest = &PanelButton(root, "Sooner", {0.5f, 0}, {-80, 136}, {320, 112}, "SOUND SOONER", kLine,
                                          controller,
                                          [](OffsetHelperController& c) { c.SetSuggestAudioOffsetFromDownButton(); });
    controller.hitSoundOnButton = &PanelButton(root, "Hit sound on", {0.5f, 0}, {260, 136}, {200, 112}, "ON", kLine,
                                               controller, [](OffsetHelperController& c) { c.HitSoundOn(); });
    controller.hitSoundOffButton = &PanelButton(root, "Hit sound off", {0.5f, 0}, {480, 136}, {200, 112}, "OFF",
                                                kLine, controller, [](OffsetHelperController& c) { c.HitSoundOff(); });
    PanelButton(root, "Audio -", {0, 0}, {300, 300}, {112, 112}, "-", kLine, controller,
                [](OffsetHelperController& c) { c.AddAudio(-kAdjustStep); });
    PanelButton(root, "Audio +", {0, 0}, {620, 300}, {112, 112}, "+", kLine, controller,
                [](OffsetHelperController& c) { c.AddAudio(kAdjustStep); });
    PanelButton(root, "Video -", {1, 0}, {-620, 300}, {112, 112}, "-", kLine, controller,
                [](OffsetHelperController& c) { c.AddVideo(-kAdjustStep); });
    PanelButton(root, "Video +", {1, 0}, {-300, 300}, {112, 112}, "+", kLine, controller,
                [](OffsetHelperController& c) { c.AddVideo(kAdjustStep); });
}

}  // namespace zv
