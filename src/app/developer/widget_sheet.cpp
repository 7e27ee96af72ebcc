#include "app/developer/widget_sheet.h"

#include "engine/render/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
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
}

}  // namespace zv
