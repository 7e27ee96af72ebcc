/*
 * Turns a label's text into textured quads for the canvas and answers measuring and link queries
 * about it. Drawing and measuring both gather the label's fields into one style and ask the shared
 * cache for a layout, so they agree on fonts and spacing. Drawing also keeps its layout in a
 * member, which the link lookup reads later without laying anything out itself. Layout coordinates
 * run down from the box's top while the rectangle's run up, so drawing and link lookup each flip
 * y.
 */
#include "engine/widgets/label.h"

#include <glm/mat4x4.hpp>

#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/text/shared_text.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text_textures.h"

namespace zv {

text::TextStyle Label::Style() const {
    const auto& families = text::Shared().families;
    text::TextStyle style;
    style.family = font == FontRole::Heading ? families.heading : families.prose;
    style.size = size;
    style.align = align;
    style.verticalAlign = verticalAlign;
    style.lineSpacing = lineSpacing;
    style.tracking = tracking;
    style.wrap = wrap;
    style.shrinkToFit = shrinkToFit;
    style.richText = richText;
    return style;
}

std::shared_ptr<const text::TextLayout> Label::CurrentLayout() {
    const RectTransform* rect = GetRect();
    const glm::vec2 box = rect ? rect->Size() : glm::vec2(text::kUnbounded);
    // An unwrapped label passes no width limit, yet its box height still counts. Keeping the
    // shared pointer holds the layout alive for `LinkAt`, whatever the cache does.
    layout_ = text::Shared().cache.Get(text_, Style(), wrap ? box.x : text::kUnbounded, box.y);
    return layout_;
}

glm::vec2 Label::PreferredSize() {
    const RectTransform* rect = GetRect();
    text::TextStyle style = Style();
    style.shrinkToFit = false;
    // A wrapping label answers for its rectangle's present width, so the height is out of date
    // once that width changes.
    const float width = wrap && rect ? rect->Size().x : text::kUnbounded;
    auto layout = text::Shared().cache.Get(text_, style, width, text::kUnbounded);
    return {layout->width, layout->height};
}

float Label::MeasureWidth(std::string_view plain) const {
    if (plain.empty()) return 0.0f;
    text::TextStyle style = Style();
    style.wrap = false;
    style.shrinkToFit = false;
    // Tags are off so that a typed "<" is measured as a character.
    style.richText = false;
    style.align = text::HAlign::Left;
    // Trailing spaces leave no ink, so measure up to a stop mark and take the mark's own ink away.
    constexpr std::string_view kStop = "|";
    std::string probe(plain);
    probe += kStop;
    auto& cache = text::Shared().cache;
    auto line = [](const text::TextLayout& layout) {
        return layout.lines.empty() ? 0.0f : layout.lines.back().left + layout.lines.back().width;
    };
    // If the probe's last line ends at 57 and the mark's ink is 5 wide, the pen stands at 52.
    const float withStop = line(*cache.Get(probe, style, text::kUnbounded, text::kUnbounded));
    const auto stop = cache.Get(kStop, style, text::kUnbounded, text::kUnbounded);
    const float stopInk = stop->lines.empty() ? 0.0f : stop->lines.back().width;
    return withStop - stopInk;
}

const std::string* Label::LinkAt(const glm::vec2& worldPoint) {
    const RectTransform* rect = GetRect();
    // Without an earlier `Emit` or `CurrentLayout` there is no layout yet, and so no link.
    if (!rect || !layout_) return nullptr;
    const glm::vec4 local = glm::inverse(GetTransform().LocalToWorld()) * glm::vec4(worldPoint, 0, 1);
    const Rect& r = rect->LocalRect();
    // For a box from y = -50 to 50, a local y of 30 lies 20 below the top.
    return layout_->LinkAt(local.x - r.x, r.y + r.height - local.y);
}

void Label::Emit(EmitContext& context) {
    if (text_.empty()) return;
    const RectTransform* rect = GetRect();
    if (!rect) return;
    // Refreshing the stored layout here keeps link taps in step with what is on screen.
    auto layout = CurrentLayout();
    TextTextures& textures = GetWorld().Service<TextTextures>();
    const Rect& r = rect->LocalRect();
    const glm::mat4& m = GetTransform().LocalToWorld();
    const float top = r.y + r.height;
    const glm::vec3 normal(0, 0, -1);
    auto emitQuad = [&](float x, float y, float w, float h, glm::vec4 uv, Color tint, const Texture* page,
                        float shading) {
        const uint32_t packed = tint.Packed();
        auto corner = [&](float cx, float cy, float u, float v) {
            return Vertex{glm::vec3(m * glm::vec4(cx, cy, 0, 1)), {u, v}, normal, packed, shading};
        };
        // (x, y) is the top-left corner, y measured down from the box's top.
        const float x0 = r.x + x, x1 = x0 + w, y1 = top - y, y0 = y1 - h;
        // The corners go bottom left, top left, top right, bottom right. The smaller-named v,
        // `uv.y`, belongs to the top edge and `uv.w` to the bottom.
        const Vertex quad[4] = {corner(x0, y0, uv.x, uv.w), corner(x0, y1, uv.x, uv.y), corner(x1, y1, uv.z, uv.y),
                                corner(x1, y0, uv.z, uv.w)};
        // Work on a copy, so that one quad's page does not leak into the caller's state.
        DrawState state = context.state;
        state.glyphs = page;
        state.blend = blend;
        context.list.AddQuad(state, quad);
    };
    const Color base = color * stateTint;
    for (const text::GlyphQuad& q : layout->quads) {
        Color tint{float(q.color.r) / 255.0f, float(q.color.g) / 255.0f, float(q.color.b) / 255.0f,
                   float(q.color.a) / 255.0f};
        tint = tint * base;
        tint.a *= context.alpha;
        emitQuad(q.x, q.y, q.width, q.height, {q.u0, q.v0, q.u1, q.v1}, tint, textures.Page(q.page), 1.0f);
    }
    for (const text::TextDecoration& d : layout->decorations) {
        Color tint{float(d.color.r) / 255.0f, float(d.color.g) / 255.0f, float(d.color.b) / 255.0f,
                   float(d.color.a) / 255.0f};
        tint = tint * base;
        tint.a *= context.alpha;
        // Decorations such as these have no glyph page: they pass null and a shading value of 2,
        // where glyphs pass 1. They are added after the glyphs.
        emitQuad(d.x, d.y, d.width, d.thickness, {0, 0, 1, 1}, tint, nullptr, 2.0f);
    }
}

}  // namespace zv
