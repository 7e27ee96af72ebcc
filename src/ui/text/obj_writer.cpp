/*
 * Builds the whole OBJ text in one string, positions, normals and texture coordinates first, then
 * the faces that refer to them.
 */
#include "ui/text/obj_writer.h"

#include <fmt/format.h>

#include <stdexcept>

namespace zv::ui {

std::string ObjWriter::MeshToString(const std::vector<glm::vec3>& vertices, const std::vector<glm::vec3>& normals,
                                    const std::vector<glm::vec2>& uvs, const std::vector<int>& triangles) {
    std::string text;
    // "{}" of a float is its shortest exact form, written with a decimal point on every device.
    for (const glm::vec3& v : vertices) text += fmt::format("v {} {} {}\n", v.x, v.y, -v.z);
    text += "\n";
    // Mirroring z reverses each face's winding while the index order stays, so the mirrored normal
    // is also flipped to match.
    for (const glm::vec3& n : normals) text += fmt::format("vn {} {} {}\n", -n.x, -n.y, n.z);
    text += "\n";
    for (const glm::vec2& uv : uvs) text += fmt::format("vt {} {}\n", uv.x, uv.y);
    for (size_t i = 0; i < triangles.size(); i += 3) {
        if (i + 2 >= triangles.size()) throw std::out_of_range("the triangle list ends inside a face");
        // OBJ counts from 1: indices 0, 1, 2 become "f 1/1/1 2/2/2 3/3/3", one number serving all
        // three lists.
        const int a = triangles[i] + 1, b = triangles[i + 1] + 1, c = triangles[i + 2] + 1;
        text += fmt::format("f {0}/{0}/{0} {1}/{1}/{1} {2}/{2}/{2}\n", a, b, c);
    }
    return text;
}

}  // namespace zv::ui
