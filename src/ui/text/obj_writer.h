// Mesh data as Wavefront OBJ text, with the handedness turned on the way out (z of positions, x and y of
// normals negated); and a holder of animation curves set in the scene.
#pragma once

#include "engine/anim/curve.h"
#include "engine/scene/component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace zv::ui {

class ObjWriter {
public:
    // Throws std::out_of_range when the triangle list is not a multiple of 3 long.
    [[nodiscard]] static std::string MeshToString(const std::vector<glm::vec3>& vertices,
                                                  const std::vector<glm::vec3>& normals,
                                                  const std::vector<glm::vec2>& uvs, const std::vector<int>& triangles);
};

class CurvePresets : public ComponentOf<CurvePresets> {
public:
    std::vector<Curve> curves;
};

}  // namespace zv::ui
