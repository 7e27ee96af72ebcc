// The battle scene, "Scenes/RankScenes".
#pragma once

namespace zv {
class Scene;
}

namespace zv::battle {

void BuildRankScenes(Scene& scene);

}  // namespace zv::battle
