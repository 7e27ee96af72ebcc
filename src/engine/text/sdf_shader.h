// How the renderer turns the atlas's distance fields into sharp text, as a GLSL ES 3.0 fragment shader.
//
// Each atlas byte v encodes the signed distance from the texel centre to the glyph outline:
//   d = (v - 128) / 128 * kSdfSpreadPixels     atlas pixels, positive inside
// (sampled from an R8 texture as r = v / 255). Dividing d by the number of atlas pixels one screen pixel covers
// gives the distance in screen pixels, and coverage = clamp(d_screen + 0.5, 0, 1) is a one-pixel-wide edge at
// any scale. Sample the atlas with bilinear filtering, no mipmaps, clamped to the edge. Vertex colours are
// straight alpha; blend with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA), or premultiply in the shader for the other blend.
// `uWeight` (atlas pixels, 0 by default) thickens (> 0) or thins the letters; a glow or outline moves the edge
// outwards the same way, up to the spread.
#pragma once

namespace zv::text {

inline constexpr const char* kSdfTextFragmentShader = R"(#version 300 es
precision highp float;  // atlas coordinates need more than mediump's 10 bits on a 2048-texel page
uniform sampler2D uAtlas;
uniform float uSpread;   // kSdfSpreadPixels
uniform float uWeight;   // atlas pixels added to the outline
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float v = texture(uAtlas, vUv).r * 255.0;
  float d = (v - 128.0) / 128.0 * uSpread + uWeight;
  vec2 perScreenPixel = fwidth(vUv) * vec2(textureSize(uAtlas, 0));
  float texels = max(0.5 * (perScreenPixel.x + perScreenPixel.y), 1e-4);
  float coverage = clamp(d / texels + 0.5, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

}  // namespace zv::text
