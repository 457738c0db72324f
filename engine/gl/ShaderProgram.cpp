// Shader compilation and linking with readable failures.
#include "engine/gl/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <sstream>
#include <vector>

namespace engine::gl {
namespace {

/// The source with every line numbered, for error texts.
std::string numbered(std::string_view source) {
  std::ostringstream out;
  std::istringstream in{std::string(source)};
  int number = 1;
  // std::getline drops the line end and gives no extra line after a final newline, so the source
  // "a\nb\n" becomes "1: a" and "2: b".
  for (std::string line; std::getline(in, line); ++number) out << number << ": " << line << '\n';
  return out.str();
}

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null and is 0 when there is no log. One zeroed char
  // is kept even then, so the return below reads a valid empty string.
  std::vector<char> text(std::size_t(length > 0 ? length : 1), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

/// A shader object that deletes itself; once attached and linked it is no longer needed.
struct Shader {
  GLuint name;
  explicit Shader(GLenum stage) : name(glCreateShader(stage)) {}
  // Also runs when compile() or the link check throws, so a failed build leaves no shader object
  // behind.
  ~Shader() { glDeleteShader(name); }
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;
};

void compile(const Shader& shader, const std::string& program, const char* stage, std::string_view source) {
  const char* text = source.data();
  // The length is passed because a string_view need not end in a null character.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader.name, 1, &text, &length);
  glCompileShader(shader.name);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.name, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    throw GlError("shader program \"" + program + "\": the " + stage + " shader does not compile:\n" +
                  infoLog(shader.name, false) + "source:\n" + numbered(source));
  }
}

}  // namespace

std::string glslSource(std::initializer_list<std::string_view> parts) {
  // GLSL wants #version ahead of everything but comments and blank space, so the parts must not
  // bring their own. They are joined without separators.
  std::string source = "#version 330 core\n";
  for (std::string_view part : parts) source += part;
  return source;
}

ShaderProgram::ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : name_(std::move(name)), program_(GlProgram::make()) {
  const Shader vertex(GL_VERTEX_SHADER);
  const Shader fragment(GL_FRAGMENT_SHADER);
  compile(vertex, name_, "vertex", vertexSource);
  compile(fragment, name_, "fragment", fragmentSource);
  glAttachShader(program_.name(), vertex.name);
  glAttachShader(program_.name(), fragment.name);
  glLinkProgram(program_.name());
  // The linked program keeps its executable without the shaders. Deleting a shader that is still
  // attached only marks it, so detaching first lets the destructors really free both.
  glDetachShader(program_.name(), vertex.name);
  glDetachShader(program_.name(), fragment.name);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_.name(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    throw GlError("shader program \"" + name_ + "\" does not link:\n" + infoLog(program_.name(), true));
  }
  GLint count = 0;
  glGetProgramiv(program_.name(), GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char uniform[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program_.name(), GLuint(i), sizeof uniform, &length, &size, &type, uniform);
    std::string key(uniform, std::size_t(length));
    if (key.ends_with("[0]")) key.resize(key.size() - 3);  // arrays are set by their base name
    // The lookup takes the full reported name, the key the shortened one: "lights[0]" is stored
    // under "lights". Uniforms inside blocks are active but have no location, so they are stored
    // as -1, the same answer as for an unknown name.
    locations_[key] = glGetUniformLocation(program_.name(), uniform);
  }
}

GLint ShaderProgram::location(std::string_view uniform) const {
  const auto found = locations_.find(uniform);
  return found == locations_.end() ? -1 : found->second;
}

void ShaderProgram::set(std::string_view uniform, const Mat4& value) const {
  // glm stores matrices by column as OpenGL expects, hence no transpose. Call use() first;
  // location -1 is ignored without an error.
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::gl
