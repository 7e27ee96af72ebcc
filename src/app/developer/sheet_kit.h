// Drawing helpers of the widget sheet: boxes placed from a parent's top-left corner, panels with two opposite
// corners cut and a 3-unit line, gradients, and labels in the theme's colours.
#pragma once

#include "engine/render/color.h"
#include "engine/text/text_style.h"
#include "engine/widgets/label.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace zv {

class Image;
class Object;
class RectTransform;

namespace sheet {

inline const Color kInk = Color::Hex("#070A16");
inline const Color kPanel = Color::Hex("#121933");
inline const Color kLine = Color::Hex("#2C3866");
inline const Color kDim = Color::Hex("#8F9BC4");
inline const Color kText = Color::Hex("#F4F6FF");
inline const Color kOrange = Color::Hex("#FF9731");
inline const Color kCoral = Color::Hex("#FF5E4D");
inline const Color kPurple = Color::Hex("#5F1AF5");
inline const Color kCyan = Color::Hex("#15A1C4");
inline const Color kDetected = Color::Hex("#3FB8F0");
inline const Color kInvaded = Color::Hex("#F0645A");
inline const Color kMassive = Color::Hex("#E27CF5");

// A child whose box is `size` at `at` from the parent's top-left corner, y down.
Object& Place(Object& parent, const char* name, glm::vec2 at, glm::vec2 size);

struct PanelStyle {
    Color fill = kPanel;
    std::optional<Color> fillRight;  // a left-to-right gradient
    Color line = kLine;
    float cut = 24.0f;        // the top-left and bottom-right corners
    float lineWidth = 3.0f;   // 0: no line
};

// A panel; its Image is the fill (tinted by buttons), the line is a child.
Object& Panel(Object& parent, const char* name, glm::vec2 at, glm::vec2 size, const PanelStyle& style = {});
// Gives an existing Image the cut shape.
void CutShape(Image& image, const PanelStyle& style);

struct TextStyle {
    float size = 40.0f;
    Color color = kText;
    FontRole font = FontRole::Heading;
    text::HAlign align = text::HAlign::Left;
    text::VAlign verticalAlign = text::VAlign::Middle;
    float tracking = 0.0f;
};
Label& Text(Object& parent, std::string value, glm::vec2 at, glm::vec2 size, const TextStyle& style = {});
// The small letter-spaced caption over a panel's contents.
Label& Caption(Object& panel, std::string value, glm::vec2 at = {40.0f, 24.0f});

}  // namespace sheet
}  // namespace zv
