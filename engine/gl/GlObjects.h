// Owning handles of OpenGL object names (buffers, vertex arrays, textures, framebuffers,
// renderbuffers, shaders, programs): each deletes its name when it goes out of scope, so no GL
// object outlives its owner. They must be destroyed while their context is current.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::gl {

/// An OpenGL call failed or a GL resource could not be made; the text says which and why.
class GlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A move-only owner of one GL object name; Kind supplies make() and destroy(name).
template <class Kind>
class GlObject {
 public:
  /// An empty handle (name 0).
  GlObject() = default;
  /// A handle owning a freshly generated name.
  static GlObject make() { return GlObject(Kind::make()); }
  ~GlObject() { reset(); }
  GlObject(GlObject&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;

  /// The GL name (0 when empty).
  GLuint name() const { return name_; }
  /// True when the handle owns a name.
  explicit operator bool() const { return name_ != 0; }
  /// Deletes the owned name, leaving the handle empty.
  void reset() {
    if (name_ != 0) Kind::destroy(name_);
    name_ = 0;
  }

 private:
  explicit GlObject(GLuint name) : name_(name) {}
  GLuint name_ = 0;
};

/// Buffer objects (vertex and index data).
struct BufferKind {
  static GLuint make() { GLuint n = 0; glGenBuffers(1, &n); return n; }
  static void destroy(GLuint n) { glDeleteBuffers(1, &n); }
};
/// Vertex array objects (attribute layouts).
struct VertexArrayKind {
  static GLuint make() { GLuint n = 0; glGenVertexArrays(1, &n); return n; }
  static void destroy(GLuint n) { glDeleteVertexArrays(1, &n); }
};
/// Texture objects.
struct TextureKind {
  static GLuint make() { GLuint n = 0; glGenTextures(1, &n); return n; }
  static void destroy(GLuint n) { glDeleteTextures(1, &n); }
};
/// Framebuffer objects.
struct FramebufferKind {
  static GLuint make() { GLuint n = 0; glGenFramebuffers(1, &n); return n; }
  static void destroy(GLuint n) { glDeleteFramebuffers(1, &n); }
};
/// Renderbuffer objects.
struct RenderbufferKind {
  static GLuint make() { GLuint n = 0; glGenRenderbuffers(1, &n); return n; }
  static void destroy(GLuint n) { glDeleteRenderbuffers(1, &n); }
};
/// Linked shader programs.
struct ProgramKind {
  static GLuint make() { return glCreateProgram(); }
  static void destroy(GLuint n) { glDeleteProgram(n); }
};

/// "OpenGL <version> | <renderer>" of the current context, for logs.
inline std::string contextDescription() {
  const auto text = [](GLenum what) {
    const auto* s = reinterpret_cast<const char*>(glGetString(what));
    return std::string(s != nullptr ? s : "?");
  };
  return "OpenGL " + text(GL_VERSION) + " | " + text(GL_RENDERER);
}

/// Declares float vertex attribute `index` of the bound vertex array: `components` values of
/// `type` (normalised to 0..1 when asked) at `offset` bytes into each `stride`-byte vertex of
/// the bound array buffer.
inline void vertexAttribute(GLuint index, GLint components, std::size_t stride, std::size_t offset,
                            GLenum type = GL_FLOAT, bool normalized = false) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, type, normalized ? GL_TRUE : GL_FALSE, GLsizei(stride),
                        reinterpret_cast<const void*>(offset));
}

/// Sets the bound 2D texture to bilinear filtering without mipmaps, clamped at its edges.
inline void setLinearClampSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

/// True when the current context renders on the CPU (Mesa's llvmpipe or softpipe, SwiftShader).
inline bool isSoftwareRasterizer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer != nullptr ? renderer : "";
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("SwiftShader") != std::string::npos;
}

using GlBuffer = GlObject<BufferKind>;              ///< owned buffer object
using GlVertexArray = GlObject<VertexArrayKind>;    ///< owned vertex array object
using GlTexture = GlObject<TextureKind>;            ///< owned texture object
using GlFramebuffer = GlObject<FramebufferKind>;    ///< owned framebuffer object
using GlRenderbuffer = GlObject<RenderbufferKind>;  ///< owned renderbuffer object
using GlProgram = GlObject<ProgramKind>;            ///< owned program object

}  // namespace engine::gl
