// A linked GLSL program made from a vertex and a fragment shader, with its uniform locations
// looked up once. Compile and link failures throw GlError naming the program, the stage and
// the driver's log, with the source lines numbered so the log's line numbers can be followed.
#pragma once

#include "engine/gl/GlObjects.h"
#include "engine/math/MathTypes.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace engine::gl {

/// A GLSL 3.30 core source from its parts, in order, after the version line.
std::string glslSource(std::initializer_list<std::string_view> parts);

/// A compiled and linked shader program.
class ShaderProgram {
 public:
  /// Compiles and links the two stages; `name` appears in error texts. Throws GlError.
  ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);

  /// Makes the program current.
  void use() const { glUseProgram(program_.name()); }
  /// The program's name for messages.
  const std::string& name() const { return name_; }
  /// Location of a uniform, or -1 when the program has none of that name (optimised away).
  GLint location(std::string_view uniform) const;

  /// Sets an integer (or sampler unit) uniform of the current program.
  void set(std::string_view uniform, int value) const { glUniform1i(location(uniform), value); }
  /// Sets a float uniform of the current program.
  void set(std::string_view uniform, float value) const { glUniform1f(location(uniform), value); }
  /// Sets a vec2 uniform of the current program.
  void set(std::string_view uniform, const Vec2& value) const { glUniform2f(location(uniform), value.x, value.y); }
  /// Sets a vec3 uniform of the current program.
  void set(std::string_view uniform, const Vec3& value) const {
    glUniform3f(location(uniform), value.x, value.y, value.z);
  }
  /// Sets a vec4 uniform of the current program.
  void set(std::string_view uniform, const Vec4& value) const {
    glUniform4f(location(uniform), value.x, value.y, value.z, value.w);
  }
  /// Sets a mat4 uniform of the current program.
  void set(std::string_view uniform, const Mat4& value) const;

 private:
  std::string name_;
  GlProgram program_;
  std::map<std::string, GLint, std::less<>> locations_;
};

}  // namespace engine::gl
