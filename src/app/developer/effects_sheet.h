// Developer scenes of the screen and interface effects: the bulletin board, scan line, glitch, skewed and
// masked images, the lamp, curve, jitter and sprite loader on one sheet; the same sheet under the blurred overlay;
// and a camera's picture through the worn display with particles changing speed.
#pragma once

namespace zv {

class Scene;

void BuildEffectsSheet(Scene& scene);
void BuildEffectsBlurSheet(Scene& scene);
void BuildEffectsCrtSheet(Scene& scene);

}  // namespace zv
