// The error raised when a resource that is required by name does not exist.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// Kinds of resource the store serves.
enum class ResourceKind { Texture, Sprite, Material, Font };

/// Name of a resource kind as used in messages: "texture", "sprite", "material", "font".
constexpr std::string_view resourceKindName(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Texture: return "texture";
    case ResourceKind::Sprite: return "sprite";
    case ResourceKind::Material: return "material";
    case ResourceKind::Font: return "font";
  }
  return "resource";
}

/// A required resource (or the file it is made from) is missing.
class ResourceNotFound : public std::runtime_error {
 public:
  /// An error for the named resource of the given kind, with a message saying what is missing.
  ResourceNotFound(std::string name, ResourceKind kind, const std::string& message)
      : std::runtime_error(message), name_(std::move(name)), kind_(kind) {}
  /// The name that was looked up.
  const std::string& name() const { return name_; }
  /// The kind that was asked for.
  ResourceKind kind() const { return kind_; }

 private:
  std::string name_;
  ResourceKind kind_;
};

}  // namespace engine
