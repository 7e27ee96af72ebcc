/*
 * Compiles and links a pair of shaders, then sets uniforms by name through a cache of their
 * locations. A failed build frees the GL objects it made and throws with the driver's log. The Set
 * overloads write to whichever program is in use, so Use must come before them, with the context
 * current on the calling thread.
 */
#include "engine/render/program.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

namespace zv {
namespace {

GLuint Compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed character, so the log reads as an empty string even when the driver
        // reports no length.
        std::vector<char> log(size_t(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log.data());
    }
    return shader;
}

}  // namespace

Program::Program(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // A constructor that throws never reaches its destructor, so the finished vertex shader
        // has to be freed here.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // Bindings take effect only at the next link, so they come before it. The slots match
    // SetupVertexLayout, which lets one vertex array serve different programs.
    glBindAttribLocation(id_, 0, "aPosition");
    glBindAttribLocation(id_, 1, "aUv");
    glBindAttribLocation(id_, 2, "aNormal");
    glBindAttribLocation(id_, 3, "aColor");
    glBindAttribLocation(id_, 4, "aShading");
    glLinkProgram(id_);
    // An attached shader is only marked for deletion and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(std::max(length, 1)));
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("program does not link: ") + log.data());
    }
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

void Program::Use() const {
    glUseProgram(id_);
}

int Program::Uniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int location = glGetUniformLocation(id_, name.c_str());
    // Misses are cached too: a name the program does not use gives -1, and GL ignores a uniform
    // set at -1.
    uniforms_.emplace(name, location);
    return location;
}

void Program::Set(const std::string& name, float value) const {
    glUniform1f(Uniform(name), value);
}
void Program::Set(const std::string& name, int value) const {
    glUniform1i(Uniform(name), value);
}
void Program::Set(const std::string& name, const glm::vec2& value) const {
    glUniform2f(Uniform(name), value.x, value.y);
}
void Program::Set(const std::string& name, const glm::vec4& value) const {
    glUniform4f(Uniform(name), value.x, value.y, value.z, value.w);
}
void Program::Set(const std::string& name, const glm::mat4& value) const {
    // GLM stores matrices by column as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace zv
