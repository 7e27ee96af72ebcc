#include "app/developer/widget_sheet.h"

#include "engine/render/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace zv {
namespace {

Object& Box(Object& parent, const char* name, glm::vec2 position, glm::vec2 size, Color color) {
    Object& box = parent.AddChild(name);
    auto& rect = box.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    box.AddComponent<Image>().color = color;
    return box;
}

}  // namespace

void BuildWidgetSheet(Scene& scene) {
    Object& root = scene.CreateRoot("Canvas");
    root.AddComponent<Canvas>();
    Object& panel = Box(root, "Panel", {0, 0}, {2200, 1200}, Color::Hex("#121933"));
    Object& primary = Box(panel, "Primary", {-600, -400}, {560, 128}, Color::Hex("#FF9731"));
    primary.AddComponent<Button>().targetGraphic = primary.GetComponent<Image>();
    Object& selected = Box(panel, "Selected", {0, -400}, {560, 128}, Color::Hex("#5F1AF5"));
    selected.AddComponent<Button>().targetGraphic = selected.GetComponent<Image>();
    Box(panel, "Cyan", {600, -400}, {560, 128}, Color::Hex("#15A1C4"));
    auto& fill = *Box(panel, "Radial", {0, 200}, {400, 400}, Color::Hex("#15A1C4")).GetComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillAmount = 0.7f;

    Object& title = panel.AddChild("Title");
    auto& titleRect = title.AddComponent<RectTransform>();
    titleRect.anchoredPosition = {0, 480};
    titleRect.sizeDelta = {2000, 120};
    auto& titleLabel = title.AddComponent<Label>();
    titleLabel.size = 96;
    titleLabel.align = text::HAlign::Centre;
    titleLabel.tracking = 0.2f;
    titleLabel.SetText("LISTENING STATION 夜の観測所");

    Object& prose = panel.AddChild("Prose");
    auto& proseRect = prose.AddComponent<RectTransform>();
    proseRect.anchoredPosition = {-620, 120};
    proseRect.sizeDelta = {800, 400};
    auto& proseLabel = prose.AddComponent<Label>();
    proseLabel.font = FontRole::Prose;
    proseLabel.size = 40;
    proseLabel.color = Color::Hex("#8F9BC4");
    proseLabel.SetText("Signals drift in from the dark: <b>tap</b> the notes as they reach the frame, "
                       "<color=#FF9731>hold</color> along the snakes, and <i>listen</i>. 信号は夜空から届く。");
}

}  // namespace zv
