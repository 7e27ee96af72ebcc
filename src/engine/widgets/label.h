// Label: shaped rich text on a canvas, wrapped or shrunk to its rectangle, sharp at any scale.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/text/text_style.h"
#include "engine/widgets/graphic.h"

namespace zv {

namespace text {
struct TextLayout;
}

enum class FontRole : uint8_t { Heading, Prose };

class Label : public ComponentOf<Label, Graphic> {
public:
    Label() { raycastTarget = false; }

    FontRole font = FontRole::Heading;
    float size = 40.0f;
    text::HAlign align = text::HAlign::Left;
    text::VAlign verticalAlign = text::VAlign::Middle;
    float lineSpacing = 1.0f;
    float tracking = 0.0f;
    bool wrap = true;
    bool shrinkToFit = true;
    bool richText = true;

    void SetText(std::string value) { text_ = std::move(value); }
    [[nodiscard]] const std::string& Text() const { return text_; }

    // The layout of the last draw (or a fresh one), for measuring and link taps.
    [[nodiscard]] std::shared_ptr<const text::TextLayout> CurrentLayout();
    // The link target under a canvas point, if any.
    [[nodiscard]] const std::string* LinkAt(const glm::vec2& worldPoint);
    // The size the text wants at `size` with the rectangle's width (unbounded when not wrapping).
    [[nodiscard]] glm::vec2 PreferredSize();
    // How far the pen moves over `plain` (no tags) in this label's style and size: where a caret after it sits.
    [[nodiscard]] float MeasureWidth(std::string_view plain) const;

    void Emit(EmitContext& context) override;

private:
    [[nodiscard]] text::TextStyle Style() const;
    std::string text_;
    std::shared_ptr<const text::TextLayout> layout_;
};

}  // namespace zv
