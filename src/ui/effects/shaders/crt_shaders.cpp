#include "ui/effects/shaders/effect_shaders.h"

namespace zv::ui::shaders {
namespace {

// Pass 0: red and blue drift apart from green; the tube's raster darkens every third row a little, its glass bends
// the light towards the middle and the corners fall off.
const char* kDisplace = R"(#version 300 es
precision highp float;
uniform sampler2D uInput0;
uniform vec2 uTexelSize;
uniform vec4 _RBOffset;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec2 uv = vUv;
    float r = texture(uInput0, uv + _RBOffset.xy).r;
    vec4 g = texture(uInput0, uv);
    float b = texture(uInput0, uv + _RBOffset.zw).b;
    vec3 c = vec3(r, g.g, b);
    // Raster: rows of the tube, about three screen pixels each.
    float row = fract(uv.y / (uTexelSize.y * 3.0));
    c *= 0.82 + 0.18 * smoothstep(0.0, 0.5, row) * smoothstep(1.0, 0.5, row);
    // Phosphor glow lifts what is bright, and the tube's corners fall off.
    c += 0.06 * c * c;
    vec2 centred = uv * 2.0 - 1.0;
    float falloff = 1.0 - 0.22 * dot(centred * centred, vec2(0.6, 1.0));
    fragColor = vec4(c * falloff, 1.0);
}
)";

// Pass 1: tape noise. The noise texture holds streaks along its rows; where it rises above the cut-off a bright,
// slightly blue-white streak is laid over the picture, and the whole picture takes a faint grain.
const char* kVhs = R"(#version 300 es
precision highp float;
uniform sampler2D uInput0;
uniform sampler2D _VHSTex;
uniform vec4 _VHSTex_ST;
uniform float _VHSCutoff;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 c = texture(uInput0, vUv);
    vec2 nuv = fract(vUv * _VHSTex_ST.xy + _VHSTex_ST.zw);  // the noise repeats, whatever the texture's wrap
    float n = texture(_VHSTex, nuv).r;
    float cutoff = clamp(_VHSCutoff, 0.0, 0.999);
    float streak = clamp((n - cutoff) / (1.0 - cutoff), 0.0, 1.0);
    streak = streak * streak;
    vec3 tape = vec3(0.86, 0.92, 1.0);
    vec3 outColor = mix(c.rgb, tape, streak * 0.85);
    float grain = texture(_VHSTex, fract(nuv * vec2(3.0, 7.0) + vec2(0.37, 0.11))).g - 0.5;
    outColor += grain * 0.05;
    fragColor = vec4(outColor, 1.0);
}
)";

// Pass 2: the rows between _BNRegion.x and _BNRegion.y (from the bottom) are read shifted by _BNRegion.z + w,
// with a ragged edge and a touch of colour loss, like a tape's head switching.
const char* kBand = R"(#version 300 es
precision highp float;
uniform sampler2D uInput0;
uniform vec2 uTexelSize;
uniform vec4 _BNRegion;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec2 uv = vUv;
    float inBand = step(_BNRegion.x, uv.y) * step(uv.y, _BNRegion.y);
    float height = max(_BNRegion.y - _BNRegion.x, 1e-4);
    float across = clamp((uv.y - _BNRegion.x) / height, 0.0, 1.0);
    float ragged = 1.0 + 0.35 * sin(across * 37.0 + _BNRegion.w * 91.0);
    uv.x = fract(uv.x + (_BNRegion.z + _BNRegion.w) * ragged * inBand);
    vec4 c = texture(uInput0, uv);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(grey) * vec3(1.05, 0.98, 1.1), 0.45 * inBand);
    fragColor = vec4(c.rgb, 1.0);
}
)";

}  // namespace

const char* CrtDisplaceFragment() { return kDisplace; }
const char* CrtVhsFragment() { return kVhs; }
const char* CrtBandFragment() { return kBand; }

}  // namespace zv::ui::shaders
