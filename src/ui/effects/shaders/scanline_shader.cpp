#include "ui/effects/shaders/effect_shaders.h"

namespace zv::ui::shaders {
namespace {

const char* kVertex = R"(#version 300 es
uniform mat4 uViewProjection;
in vec3 aPosition;
in vec2 aUv;
in vec3 aNormal;
in vec4 aColor;
in float aShading;
out vec2 vUv;
out vec4 vColor;
out vec2 vScreen;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vScreen = aPosition.xy;
}
)";

// The line's head is a thin bright edge; behind it the tail fades over _ScanTail; faint raster rows run across
// the whole graphic so that the swept area reads as a display, not a wipe.
const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uPicture;
uniform vec4 _ScanOrigin;
uniform vec4 _ScanDirection;
uniform float _ScanTail;
in vec2 vUv;
in vec4 vColor;
in vec2 vScreen;
out vec4 fragColor;
void main() {
    vec2 direction = _ScanDirection.xy;
    float len = length(direction);
    direction = len > 1e-5 ? direction / len : vec2(0.0, -1.0);
    // Distance ahead of the line along the sweep: negative behind it, where the tail lies.
    float ahead = dot(vUv - _ScanOrigin.xy, direction);
    float tail = max(_ScanTail, 1e-4);
    float trail = clamp(1.0 + ahead / tail, 0.0, 1.0) * step(ahead, 0.0);
    trail *= trail;
    float head = exp(-abs(ahead) * 220.0);
    float raster = 0.75 + 0.25 * step(0.5, fract(vScreen.y / 6.0));
    vec4 picture = texture(uPicture, vUv) * vColor;
    float a = clamp(trail * 0.55 * raster + head, 0.0, 1.0);
    fragColor = vec4(picture.rgb + head * 0.6, picture.a * a);
}
)";

}  // namespace

const char* InterfaceVertex() { return kVertex; }
const char* ScanlineFragment() { return kFragment; }

}  // namespace zv::ui::shaders
