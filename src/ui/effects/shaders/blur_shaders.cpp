/*
 * Holds the fragment shaders of a two-pass blur and a tinted copy. The blur passes share one macro
 * and differ only in direction, so running one over the other's output blurs both ways with 9 + 9
 * reads per pixel instead of 81. The input needs linear filtering, because the offsets fall
 * between texels: at a step of 1, offset 1.41 blends texels 1 and 2. The weights add up to about
 * 1.001, so a flat picture nearly keeps its brightness. A _BlurStep of 0 or less puts all taps on
 * one point.
 */
#include "ui/effects/shaders/effect_shaders.h"

namespace zv::ui::shaders {
namespace {

// Nine linear taps read seventeen texels: each tap sits between two texels, weighted for both.
#define ZV_BLUR_BODY(DIRECTION)                                                                   \
    "#version 300 es\n"                                                                           \
    "precision highp float;\n"                                                                    \
    "uniform sampler2D uInput0;\n"                                                                \
    "uniform vec2 uTexelSize;\n"                                                                  \
    "uniform float _BlurStep;\n"                                                                  \
    "in vec2 vUv;\n"                                                                              \
    "out vec4 fragColor;\n"                                                                       \
    "const float kOffsets[5] = float[](0.0, 1.4117647, 3.2941176, 5.1764706, 7.0588235);\n"       \
    "const float kWeights[5] = float[](0.1964825, 0.2969069, 0.0944703, 0.0103813, 0.0005814);\n" \
    "void main() {\n"                                                                             \
    "    vec2 step = " DIRECTION " * uTexelSize * max(_BlurStep, 0.0);\n"                         \
    "    vec4 sum = texture(uInput0, vUv) * kWeights[0];\n"                                       \
    "    for (int i = 1; i < 5; ++i) {\n"                                                         \
    "        vec2 o = step * kOffsets[i];\n"                                                      \
    "        sum += (texture(uInput0, vUv + o) + texture(uInput0, vUv - o)) * kWeights[i];\n"     \
    "    }\n"                                                                                     \
    "    fragColor = vec4(sum.rgb, 1.0);\n"                                                       \
    "}\n"

// The direction must be a string literal, since the compiler joins it to the literals around it.
const char* kHorizontal = ZV_BLUR_BODY("vec2(1.0, 0.0)");
const char* kVertical = ZV_BLUR_BODY("vec2(0.0, 1.0)");
#undef ZV_BLUR_BODY

// GLSL ES wants #version on the very first line, so the raw string opens directly before it.
// Unlike the blur, which writes alpha 1, this keeps the input's alpha times the tint's.
const char* kCopy = R"(#version 300 es
precision highp float;
uniform sampler2D uInput0;
uniform vec4 _Tint;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uInput0, vUv) * _Tint;
}
)";

}  // namespace

const char* BlurHorizontalFragment() { return kHorizontal; }
const char* BlurVerticalFragment() { return kVertical; }
const char* CopyFragment() { return kCopy; }

}  // namespace zv::ui::shaders
