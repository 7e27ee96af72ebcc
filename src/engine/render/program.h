// A linked GLSL ES 3.0 program and its uniforms by name.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>

namespace zv {

class Program {
public:
    // Throws with the compiler's log when the sources do not build.
    Program(const std::string& vertexSource, const std::string& fragmentSource);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    void Use() const;
    [[nodiscard]] int Uniform(const std::string& name) const;
    void Set(const std::string& name, float value) const;
    void Set(const std::string& name, int value) const;
    void Set(const std::string& name, const glm::vec2& value) const;
    void Set(const std::string& name, const glm::vec4& value) const;
    void Set(const std::string& name, const glm::mat4& value) const;
    [[nodiscard]] uint32_t Id() const { return id_; }

private:
    uint32_t id_ = 0;
    mutable std::unordered_map<std::string, int> uniforms_;
};

}  // namespace zv
