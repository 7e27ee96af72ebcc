/*
 * Builds a message box in code and drives it through chained setters. Create puts the canvas,
 * veil, panel and controls under one root object and stores refs to the controls in the component;
 * the setters go through those refs and skip a control that is gone. Progress takes two roads:
 * ShowProgress writes both the bar and the atomic value, ThreadSafeSetProgress writes just the
 * atomic, and Update copies it to the bar each frame. Closing destroys the root, and with it the
 * component and its controls.
 */
#include "ui/dialogs/common_dialog.h"

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/widgets/node.h"
#include "ui/widgets/text_key.h"

#include <algorithm>

namespace zv::ui {
namespace {

using namespace kit;
using kit::Button;

// Below the queued dialogs, which may have to answer for the operation this box reports on.
constexpr int kBoxCanvasOrder = kDialogCanvasOrder - 1;
constexpr glm::vec2 kBoxSize{1360.0f, 720.0f};
constexpr float kBarWidth = 1040.0f;
constexpr float kBarHeight = 24.0f;

// Shared by the boxes of the process. A function-local static exists from its first use, whatever
// the order of static initialisation.
std::function<void(const std::string&)>& ClipboardWriter() {
    static std::function<void(const std::string&)> writer;
    return writer;
}

}  // namespace

// An atomic cannot be copied, so its value is loaded into the new one. The widget refs stay at
// their defaults, so the copy does not drive the source's controls.
ZorvaneCommonDialog::ZorvaneCommonDialog(const ZorvaneCommonDialog& other)
    : ComponentOf<ZorvaneCommonDialog>(other), bug_id(other.bug_id), progress_(other.progress_.load()) {}

void ZorvaneCommonDialog::SetClipboardWriter(std::function<void(const std::string&)> writer) {
    ClipboardWriter() = std::move(writer);
}

ZorvaneCommonDialog& ZorvaneCommonDialog::Create(World& world) {
    Object& root = world.CreateObject("CommonDialog", world.Scenes().Active());
    Node layer = MakeCanvas(root, kBoxCanvasOrder);
    // The component sits on the root, so destroying its object in KillMe takes the veil, panel and
    // buttons along.
    auto& box = root.AddComponent<ZorvaneCommonDialog>();
    Node veil = layer.Add("Veil", Box{.anchor = Anchor::Fill});
    veil.Get().AddComponent<Image>().color = theme::Rgb(0x04060E, 0.72f);
    PanelLook look = PanelLook::Plain();
    look.glow = theme::kCyan.WithAlpha(0.25f);
    Node panel = veil.Add("Panel", Panel{.size = kBoxSize, .look = look});
    box.titleContent = Ref<Label>(panel.Add("Title", Text{.anchor = Anchor::Top, .offset = {0, -64},
                                                           .size = {kBoxSize.x - 240, 88}, .type = theme::kTypeTitle,
                                                           .align = Align::Centre})
                                      .TextLabel());
    Node body = panel.Add("Body", Text{.anchor = Anchor::Centre, .offset = {0, 56}, .size = {kBoxSize.x - 200, 220},
                                       .type = theme::kTypeBody, .color = theme::kDimText, .align = Align::Centre,
                                       .prose = true});
    box.textComponent = Ref<Label>(body.TextLabel());
    Node progress = panel.Add("Progress", Box{.anchor = Anchor::Centre, .offset = {0, -88}, .size = {kBarWidth, kBarHeight}});
    progress.Get().AddComponent<Image>().color = theme::kLine;
    Node fill = progress.Add("Fill", Box{.anchor = Anchor::Fill});
    // The fill covers the whole track and is cut horizontally by fillAmount, so 0.25 shows 260 of
    // the 1040 units.
    auto& filler = fill.Get().AddComponent<Image>();
    filler.color = theme::kCyan;
    filler.type = ImageType::Filled;
    filler.fillMethod = FillMethod::Horizontal;
    filler.fillAmount = 0.0f;
    box.progressFiller = Ref<Image>(&filler);
    // The ref is to the track, the parent of the fill, so hiding the progress removes both.
    box.progressComponent = Ref<Object>(&progress.Get());
    Node row = panel.Add("Buttons", Row{.anchor = Anchor::Bottom, .offset = {0, 72}, .gap = theme::kGapWide});
    box.buttonRow = Ref<Object>(&row.Get());
    ButtonNode copy = row.Add("Copy", Button{.text = "ui_button_copy", .size = {400, 112}});
    copy.OnClick(box, &ZorvaneCommonDialog::CopyEvent);
    box.copyButton = Ref<Object>(&copy.Get());
    ButtonNode close = panel.Add("Close", IconButton{.icon = Icon::Close, .anchor = Anchor::TopRight,
                                                     .offset = {-24, -24}, .size = {96, 96}, .framed = false});
    close.OnClick(box, &ZorvaneCommonDialog::KillMe);
    box.closeComponent = Ref<Object>(&close.Get());
    return box;
}

ZorvaneCommonDialog& ZorvaneCommonDialog::SetTitle(const std::string& text) {
    if (Label* label = titleContent.TryGet()) label->SetText(text);
    return *this;
}

ZorvaneCommonDialog& ZorvaneCommonDialog::ShowText(const std::string& text) {
    if (Label* label = textComponent.TryGet()) {
        label->GetObject().SetActive(true);
        label->SetText(text);
    }
    return *this;
}

ZorvaneCommonDialog& ZorvaneCommonDialog::HideText() {
    if (Label* label = textComponent.TryGet()) label->GetObject().SetActive(false);
    return *this;
}

// Writes the atomic as well as the bar, since Update would otherwise put the old value back on the
// next frame. It touches scene objects, so worker threads use ThreadSafeSetProgress instead. The
// atomic keeps the raw value: 1.3 is stored as 1.3 and shown as 1.
ZorvaneCommonDialog& ZorvaneCommonDialog::ShowProgress(float proportion) {
    if (Object* group = progressComponent.TryGet()) group->SetActive(true);
    progress_.exchange(proportion);
    if (Image* filler = progressFiller.TryGet()) filler->fillAmount = std::clamp(proportion, 0.0f, 1.0f);
    return *this;
}

ZorvaneCommonDialog& ZorvaneCommonDialog::HideProgress() {
    if (Object* group = progressComponent.TryGet()) group->SetActive(false);
    return *this;
}

ZorvaneCommonDialog& ZorvaneCommonDialog::ThreadSafeSetProgress(float proportion) {
    progress_.exchange(proportion);
    return *this;
}

ZorvaneCommonDialog& ZorvaneCommonDialog::ShowCloseButton() {
    if (Object* close = closeComponent.TryGet()) close->SetActive(true);
    return *this;
}

ZorvaneCommonDialog& ZorvaneCommonDialog::HideCloseButton() {
    if (Object* close = closeComponent.TryGet()) close->SetActive(false);
    return *this;
}

ZorvaneCommonDialog& ZorvaneCommonDialog::ShowCopyButton() {
    if (Object* copy = copyButton.TryGet()) {
        copy->SetActive(true);
        if (Object* text = copy->FindChild("Text")) {
            if (auto* key = text->GetComponent<kit::TextKey>()) key->SetKey("ui_button_copy");
        }
    }
    return *this;
}

// Appends one more button to the row on each call; earlier ones stay. The hint is finished text,
// not a text key, so it goes in as raw.
ZorvaneCommonDialog& ZorvaneCommonDialog::AddActionButton(const std::string& hint, std::function<void()> action,
                                                          bool closeOnClick) {
    Object* row = buttonRow.TryGet();
    if (!row) return *this;
    ButtonNode button = Node(*row).Add("Action", Button{.raw = kit::UpperAscii(hint), .size = {400, 112}});
    // The handler holds `this`, so it is connected under this component's Watch(). KillMe comes
    // last because the action may still use the box.
    button.OnClick(Watch(), [this, action = std::move(action), closeOnClick] {
        if (action) action();
        if (closeOnClick) KillMe();
    });
    button.Get().SetActive(true);
    return *this;
}

void ZorvaneCommonDialog::CopyEvent() {
    if (const auto& writer = ClipboardWriter()) writer(bug_id);
    log::Info("Copy BugID OK");
}

void ZorvaneCommonDialog::KillMe() { GetWorld().Destroy(GetObject()); }

void ZorvaneCommonDialog::Update() {
    float expected = 0.0f;
    // With 0 stored the exchange succeeds and writes 0 back; with 0.4 stored it fails, leaves 0.4
    // in place and loads it into `expected`. Both ways `expected` ends as the stored value.
    progress_.compare_exchange_strong(expected, 0.0f);  // leaves the value and reads it atomically
    if (Image* filler = progressFiller.TryGet()) filler->fillAmount = std::clamp(expected, 0.0f, 1.0f);
}

}  // namespace zv::ui
