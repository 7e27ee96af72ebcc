// The course scene, "Scenes/Challenge".
#pragma once

namespace zv {
class Scene;
}

namespace zv::challenge {

void BuildChallengeScene(Scene& scene);

}  // namespace zv::challenge
