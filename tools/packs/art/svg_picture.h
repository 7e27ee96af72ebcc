// Vector pictures: an SVG text rendered to a PNG at its own size, the same bytes for the same text.
#pragma once

#include <string>
#include <string_view>

namespace zv::packs {

struct SvgSize {
    int width = 0;
    int height = 0;
};

// The picture's size in pixels. Throws std::runtime_error, naming `where` unless it is empty, when the text is no SVG
// the renderer reads or has no size of its own (a width and height, or a view box).
[[nodiscard]] SvgSize CheckSvg(std::string_view text, const std::string& where);

// The picture rendered onto a transparent canvas of its own size, as PNG bytes (8-bit RGBA, no time stamp).
[[nodiscard]] std::string RenderSvgToPng(std::string_view text, const std::string& where);

// Names the renderer and its version; part of every picture's fingerprint, so a new renderer redraws everything.
[[nodiscard]] std::string SvgRendererVersion();

}  // namespace zv::packs
