// Uniform locations looked up once per program and name.
#pragma once

#include <string>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "render/gl_api.h"

namespace nook::render {

class UniformCache {
 public:
  explicit UniformCache(GLuint program = 0) : program_(program) {}
  GLuint program() const { return program_; }
  // -1 for a name the program does not use (GL then ignores the set).
  GLint operator[](const char* name);

  void set(const char* name, float v) { glUniform1f((*this)[name], v); }
  void set(const char* name, int v) { glUniform1i((*this)[name], v); }
  void set(const char* name, const glm::vec2& v) { glUniform2f((*this)[name], v.x, v.y); }
  void set(const char* name, const glm::vec3& v) { glUniform3f((*this)[name], v.x, v.y, v.z); }
  void set(const char* name, const glm::mat3& m) { glUniformMatrix3fv((*this)[name], 1, GL_FALSE, &m[0][0]); }
  void set(const char* name, const glm::mat4& m) { glUniformMatrix4fv((*this)[name], 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace nook::render
