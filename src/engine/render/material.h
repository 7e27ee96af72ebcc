// Materials: a program (the standard one when none is named) with named properties that game code sets.
#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/render/color.h"
#include "engine/render/draw_list.h"

namespace zv {

class Program;
class Texture;

struct Material {
    std::shared_ptr<const Program> program;  // nullptr: the standard program
    std::shared_ptr<const Texture> texture;
    Color color = kWhite;
    Blend blend = Blend::Alpha;
    bool depthTest = true;
    bool depthWrite = false;
    std::map<std::string, glm::vec4> vectors;
    std::map<std::string, float> floats;

    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    void SetVector(const std::string& name, const glm::vec4& value) { vectors[name] = value; }
    void SetColor(const Color& value) { color = value; }
    [[nodiscard]] float GetFloat(const std::string& name, float fallback = 0.0f) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    [[nodiscard]] DrawState State() const;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace zv
