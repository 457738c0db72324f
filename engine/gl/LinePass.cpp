// Line merging, upload and the line shader that expands strokes to their pixel width.
#include "engine/gl/LinePass.h"

#include "engine/core/Camera.h"
#include "engine/gl/SceneLighting.h"
#include "engine/lines/Line.h"
#include "engine/lines/LineView.h"

#include <array>
#include <cstring>
#include <string>

namespace engine::gl {
namespace {

// The expansion mirrors buildLineGeometry (engine/lines/LineGeometry.cpp) step by step: the
// same clipping at the near plane, screen directions, mitres, join sides and offsets, computed
// from the same camera numbers (LineView), so both give the same triangles.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aBefore;
layout(location = 1) in vec3 aAnchor;
layout(location = 2) in vec3 aAfter;
layout(location = 3) in float aHalfWidth;
layout(location = 4) in vec4 aColor;
layout(location = 5) in ivec4 aShape;  // role, side x, side y, flags
layout(location = 6) in vec2 aU;       // u at the anchor, u at the other end of its segment
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraForward;
uniform float uFocal;
uniform vec2 uScreenCenter;
uniform float uNearDepth;
uniform float uMitreLimit;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;

const int kSegmentStart = 0, kSegmentEnd = 1, kJoinBefore = 2, kJoinAfter = 3, kJoinCentre = 4;
const int kHasNeighbour = 1, kWeld = 2;

float depthOf(vec3 world) { return dot(world - uCameraPosition, uCameraForward); }
vec2 screenOf(vec3 world, float z) {
  vec3 d = world - uCameraPosition;
  return uScreenCenter + vec2(dot(d, uCameraRight), dot(d, uCameraUp)) * uFocal / z;
}
vec3 offsetOf(vec2 direction, float pixels, float z) {
  return (uCameraRight * direction.x + uCameraUp * direction.y) * (pixels * z / uFocal);
}

// A segment cut to depths >= the near plane, with its direction on screen.
struct Segment {
  bool visible;
  bool clippedA, clippedB;  // an end was moved onto the near plane
  vec3 a, b;
  float za, zb;
  float shareA, shareB;     // where the ends now lie, as fractions of the segment from its start
  vec2 screenA, screenB;
  vec2 normal;              // unit left normal on screen
};

Segment segmentOf(vec3 p, vec3 q) {
  Segment s;
  s.a = p;
  s.b = q;
  s.za = depthOf(p);
  s.zb = depthOf(q);
  s.shareA = 0.0;
  s.shareB = 1.0;
  s.clippedA = s.za < uNearDepth;
  s.clippedB = s.zb < uNearDepth;
  s.visible = !(s.clippedA && s.clippedB);
  if (s.visible && s.clippedA) {
    float share = (s.zb - uNearDepth) / (s.zb - s.za);
    s.a = q + (p - q) * share;
    s.za = uNearDepth;
    s.shareA = 1.0 - share;
  } else if (s.visible && s.clippedB) {
    float share = (s.za - uNearDepth) / (s.za - s.zb);
    s.b = p + (q - p) * share;
    s.zb = uNearDepth;
    s.shareB = share;
  }
  s.screenA = vec2(0.0);
  s.screenB = vec2(0.0);
  s.normal = vec2(0.0);
  if (s.visible) {
    s.screenA = screenOf(s.a, s.za);
    s.screenB = screenOf(s.b, s.zb);
    vec2 along = s.screenB - s.screenA;
    float pixels = length(along);
    s.visible = pixels > 1e-6;
    if (s.visible) s.normal = vec2(-along.y, along.x) / pixels;
  }
  return s;
}

// Both segments are drawn and meet at their common point uncut.
bool joined(Segment first, Segment second) {
  return first.visible && second.visible && !first.clippedB && !second.clippedA;
}

// The mitre direction of a welded corner, as a multiple of the half width.
vec2 mitre(vec2 own, vec2 other) {
  vec2 sum = own + other;
  float sumLength = length(sum);
  if (sumLength < 1e-4) return own;  // the line turns straight back
  vec2 m = sum / sumLength;
  return m * min(1.0 / dot(m, own), uMitreLimit);
}

// Written with few branches: software rasterisers run both sides of a branch for a batch of
// vertices, so every vertex computes the two segments at its anchor once and picks from them.
void main() {
  int role = aShape.x;
  float sideX = float(aShape.y);
  bool weld = (aShape.w & kWeld) != 0 && (aShape.w & kHasNeighbour) != 0;
  Segment before = segmentOf(aBefore, aAnchor);  // ends at the anchor
  Segment after = segmentOf(aAnchor, aAfter);    // starts at the anchor
  bool meet = joined(before, after);
  bool atEnd = role == kSegmentEnd || role == kJoinBefore;
  // The segment the vertex belongs to, and where on it the anchor now lies.
  vec2 normal = atEnd ? before.normal : after.normal;
  float z = atEnd ? before.zb : after.za;
  vec3 point = atEnd ? before.b : after.a;

  vec3 world;
  vec2 uv;
  bool drawn;
  if (role <= kSegmentEnd) {
    drawn = atEnd ? before.visible : after.visible;
    vec2 direction = weld && meet ? mitre(normal, atEnd ? after.normal : before.normal) : normal;
    world = point + offsetOf(direction, aHalfWidth * sideX, z);
    float u = atEnd ? mix(aU.y, aU.x, before.shareB) : mix(aU.x, aU.y, after.shareA);
    uv = vec2(u, sideX > 0.0 ? 1.0 : 0.0);
  } else if (role <= kJoinCentre) {
    vec2 d1 = before.screenB - before.screenA, d2 = after.screenB - after.screenA;
    float turn = d1.x * d2.y - d1.y * d2.x;
    drawn = meet && abs(turn) >= 1e-9;
    // A left turn opens the gap on the right side, a right turn on the left.
    float side = turn > 0.0 ? -1.0 : 1.0;
    float corner = role == kJoinCentre ? 0.0 : 1.0;
    world = aAnchor + offsetOf(normal, aHalfWidth * side * corner, z);
    uv = vec2(aU.x, role == kJoinCentre ? 0.5 : (side > 0.0 ? 1.0 : 0.0));
  } else {
    float pointZ = depthOf(aAnchor);
    drawn = pointZ >= uNearDepth;
    vec2 corner = vec2(aShape.yz);
    world = aAnchor + offsetOf(corner, aHalfWidth, pointZ);
    uv = corner * 0.5 + 0.5;
  }
  vWorld = world;
  vUv = vec2(uv.x, 1.0 - uv.y);  // v runs up the picture, texture rows run down
  vColor = aColor;
  // Every vertex of a dropped triangle goes to the same point outside the view.
  gl_Position = drawn ? uViewProjection * vec4(pullTowardCamera(world), 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// Writes colour already multiplied by alpha, which is what the GL_ONE, GL_ONE_MINUS_SRC_ALPHA
// blending in drawGroups expects. The tint and the haze are applied before that multiplication, so
// they act on the plain colour.
constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  float alpha = texel.a * vColor.a;
  outColor = vec4(haze(straightColor(texel) * vColor.rgb, vWorld) * alpha, alpha);
}
)";

// The six planes of a view-projection's frustum, each (normal, offset) with the inside positive.
std::array<Vec4, 6> frustumPlanes(const Mat4& viewProjection) {
  // glm stores matrices by column, so a row is gathered across the four columns. Clip space keeps
  // -w <= x <= w, and row 3 plus row 0 gives w + x: a point with x = -3 and w = 2 yields -1 and
  // lies outside the left plane.
  const auto row = [&](int r) { return Vec4{viewProjection[0][r], viewProjection[1][r], viewProjection[2][r], viewProjection[3][r]}; };
  return {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

// Errs towards drawing: a box outside the frustum but not wholly behind a single plane still
// counts as in view.
bool boxInFrustum(const std::array<Vec4, 6>& planes, const Bounds& box) {
  for (const Vec4& p : planes) {
    const Vec3 n{p.x, p.y, p.z};
    // The second term is how far the box extends along the normal, so the sum belongs to its
    // innermost corner. For normal (1, 0, 0), offset 1, centre x = -5 and extent 2 it is -5 + 2 +
    // 1 = -2, and the whole box is out.
    if (glm::dot(n, box.center) + glm::dot(glm::abs(n), box.extents) + p.w < 0) return false;
  }
  return true;
}

}  // namespace

LinePass::LinePass(const Engine& engine, TextureCache& textures, MeshPass& meshes)
    : engine_(engine),
      textures_(textures),
      meshes_(meshes),
      program_("line", glslSource({kDepthPullGlsl, kVertexShader}), glslSource({kLightingGlsl, kFragmentShader})) {
  // From here on each path through draw has to settle the deferred meshes, with either
  // drawDeferred or dropDeferred; a path that did neither would leave them out of the frame.
  meshes_.deferWhenStill();
}

// The groups point at strokes owned by the scene's lines, so they must go with the scene. With
// shown_ empty, the next draw that finds lines rebuilds everything.
void LinePass::sceneUnloading() {
  shown_.clear();
  groups_.clear();
  picture_.forget();
}

// Compares position by position, so the same lines in another order count as changed. That matters
// because the merged index order is also the order in which the lines of a group blend over each
// other.
bool LinePass::unchanged(const std::vector<Line*>& lines) const {
  if (lines.size() != shown_.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (shown_[i].line.get() != lines[i] || shown_[i].version != lines[i]->geometryVersion()) return false;
  }
  return true;
}

// Finds the group by comparing texture pointers and makes one with its buffers and vertex layout
// on first use. A null texture has a group of its own, drawn with plain white.
LinePass::Group& LinePass::groupFor(const Texture* texture) {
  for (Group& group : groups_)
    if (group.texture == texture) return group;
  Group& group = groups_.emplace_back();
  group.texture = texture;
  group.vertexArray = GlVertexArray::make();
  group.vertexBuffer = GlBuffer::make();
  group.uBuffer = GlBuffer::make();
  group.indexBuffer = GlBuffer::make();
  glBindVertexArray(group.vertexArray.name());
  glBindBuffer(GL_ARRAY_BUFFER, group.vertexBuffer.name());
  // The vertex array remembers this index buffer binding, so upload and drawGroups reach the
  // buffer by binding the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, group.indexBuffer.name());
  using V = LineStrokeVertex;
  vertexAttribute(0, 3, sizeof(V), offsetof(V, before));
  vertexAttribute(1, 3, sizeof(V), offsetof(V, anchor));
  vertexAttribute(2, 3, sizeof(V), offsetof(V, after));
  vertexAttribute(3, 1, sizeof(V), offsetof(V, halfWidth));
  vertexAttribute(4, 4, sizeof(V), offsetof(V, color), GL_UNSIGNED_BYTE, true);
  glEnableVertexAttribArray(5);
  glVertexAttribIPointer(5, 4, GL_BYTE, GLsizei(sizeof(V)), reinterpret_cast<const void*>(offsetof(V, role)));
  // Each attribute keeps the array buffer bound when it was set, so this switch affects attribute
  // 6 alone. With u in its own buffer, updateScreenU can rewrite it without touching the other
  // vertex data.
  glBindBuffer(GL_ARRAY_BUFFER, group.uBuffer.name());
  vertexAttribute(6, 2, sizeof(Vec2), 0);
  glBindVertexArray(0);
  return group;
}

void LinePass::rebuild(const std::vector<Line*>& lines, DrawCounters& counters) {
  // Groups are emptied, not removed, so their GL objects serve again. A group that gets no line
  // this time ends with an index count of 0 and is skipped in drawGroups.
  for (Group& group : groups_) {
    group.strokes.clear();
    group.vertexCount = 0;
    group.u.clear();
    group.indices.clear();
    group.screenULines.clear();
    group.ranges.clear();
  }
  shown_.clear();
  for (Line* line : lines) {
    shown_.push_back({Ref<Line>(line), line->geometryVersion()});
    const LineStroke& stroke = line->stroke();
    Group& group = groupFor(stroke.texture);
    // The vertices already in the group, taken before this stroke is added. It shifts the stroke's
    // own indices: after a stroke of 12 vertices, index 3 of the next becomes 15.
    const auto base = std::uint32_t(group.vertexCount);
    if (stroke.screenU()) group.screenULines.push_back({line, base});
    group.strokes.push_back(&stroke);
    group.vertexCount += stroke.vertices.size();
    // Runs parallel to the vertices, one entry each. A stroke with more or fewer u values than
    // vertices would shift those of all strokes after it in the group.
    group.u.insert(group.u.end(), stroke.u.begin(), stroke.u.end());
    // Must run before the stroke's indices are appended, as the current index count is the offset
    // of its pieces: with 30 indices held, a piece starting at 6 gets 36.
    for (const StrokePiece& piece : stroke.pieces)
      group.ranges.push_back({group.indices.size() + piece.firstIndex, GLsizei(piece.indexCount), piece.bounds, piece.reach});
    for (std::uint32_t index : stroke.indices) group.indices.push_back(base + index);
  }
  for (Group& group : groups_) upload(group, counters);
}

void LinePass::upload(Group& group, DrawCounters& counters) {
  glBindVertexArray(group.vertexArray.name());
  glBindBuffer(GL_ARRAY_BUFFER, group.vertexBuffer.name());
  // Reserves the full size first and then copies stroke by stroke, which spares a merged copy of
  // the vertices in memory. vertexCount must therefore equal the sum of the strokes' vertex
  // counts.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(group.vertexCount * sizeof(LineStrokeVertex)), nullptr, GL_STATIC_DRAW);
  GLintptr offset = 0;
  for (const LineStroke* stroke : group.strokes) {
    const auto bytes = GLsizeiptr(stroke->vertices.size() * sizeof(LineStrokeVertex));
    glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, stroke->vertices.data());
    offset += bytes;
  }
  glBindBuffer(GL_ARRAY_BUFFER, group.uBuffer.name());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(group.u.size() * sizeof(Vec2)), group.u.data(),
               group.screenULines.empty() ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(group.indices.size() * sizeof(std::uint32_t)),
               group.indices.data(), GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding elsewhere does not replace the one stored in this
  // vertex array.
  glBindVertexArray(0);
  group.indexCount = GLsizei(group.indices.size());
  counters.bufferUploads += 3;
}

// The u of lines with a texture scale follows their length on screen: recomputed whenever the
// view differs from the one it was made for.
void LinePass::updateScreenU(const FrameView& view, bool rebuilt, DrawCounters& counters) {
  const bool viewChanged = view.viewProjection != screenUView_;
  screenUView_ = view.viewProjection;
  for (Group& group : groups_) {
    // A rebuild needs new values even under the same view, since it has just refilled group.u with
    // the strokes' own u.
    if (group.screenULines.empty() || !(viewChanged || rebuilt)) continue;
    for (const ScreenULine& entry : group.screenULines) {
      const LineStroke& stroke = entry.line->stroke();
      // Writes straight into the stroke's stretch of group.u, from its first vertex on. Lines of
      // the group without a texture scale keep theirs.
      strokeScreenU(stroke, *view.camera, std::span<Vec2>(group.u).subspan(entry.firstVertex, stroke.vertices.size()),
                    scratch_);
    }
    glBindBuffer(GL_ARRAY_BUFFER, group.uBuffer.name());
    // Sends the whole array, unscaled lines included. It fits, as its size has not changed since
    // upload allocated the buffer.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(group.u.size() * sizeof(Vec2)), group.u.data());
    ++counters.bufferUploads;
  }
}

void LinePass::setViewUniforms(const FrameView& view) {
  const LineView line(*view.camera);
  program_.set("uViewProjection", view.viewProjection);
  program_.set("uCameraRight", line.right);
  program_.set("uCameraUp", line.up);
  program_.set("uCameraForward", line.forward);
  program_.set("uFocal", line.focal);
  program_.set("uScreenCenter", Vec2{line.centerX, line.centerY});
  program_.set("uNearDepth", line.nearDepth);
  program_.set("uMitreLimit", kMitreLimit);
}

// Pieces whose box, grown by their reach at its far side, is in view; consecutive ones are
// drawn as one run.
void LinePass::drawVisible(const Group& group, const FrameView& view, DrawCounters& counters) {
  const LineView line(*view.camera);
  const std::array<Vec4, 6> planes = frustumPlanes(view.viewProjection);
  drawCounts_.clear();
  drawOffsets_.clear();
  // No piece starts at the largest possible index, so the first visible one opens a new run and
  // back() is not called on an empty list.
  std::size_t runEnd = ~std::size_t(0);
  for (const Range& range : group.ranges) {
    // Distance to the centre plus the half diagonal: no point of the box is farther from the
    // camera than this.
    const float farthest = glm::distance(range.bounds.center, view.cameraPosition) + glm::length(range.bounds.extents);
    // Turns the reach from pixels into world units as offsetOf does in the shader. A reach of 4
    // pixels at distance 500 with a focal length of 1000 adds 2 units on each side. Without this,
    // a stroke whose centre line is just out of view would lose its visible edge.
    const Bounds grown{range.bounds.center, range.bounds.extents + Vec3(range.reach * farthest / line.focal)};
    if (!boxInFrustum(planes, grown)) continue;
    // A skipped piece breaks the run, because runEnd stays behind. Pieces at 0, 30, 60 and 90 of
    // 30 indices each, with the third out of view, give counts 60 and 30 at byte offsets 0 and
    // 360.
    if (range.firstIndex == runEnd) {
      drawCounts_.back() += range.indexCount;
    } else {
      drawCounts_.push_back(range.indexCount);
      drawOffsets_.push_back(reinterpret_cast<const void*>(range.firstIndex * sizeof(std::uint32_t)));
    }
    runEnd = range.firstIndex + std::size_t(range.indexCount);
  }
  if (drawCounts_.empty()) return;
  glMultiDrawElements(GL_TRIANGLES, drawCounts_.data(), GL_UNSIGNED_INT, drawOffsets_.data(), GLsizei(drawCounts_.size()));
  ++counters.drawCalls;
}

// Everything the frame's lines are drawn from besides the view: the lines and their stroke
// versions (through `rebuilt`, and the merged buffers' contents), and the groups' textures.
TerrainPictureInputs LinePass::pictureInputs(const FrameView& view, bool rebuilt) {
  TerrainPictureInputs inputs;
  addViewInputs(inputs, view);
  // Makes the inputs of a frame that rebuilt differ from those of the unchanged frame after it.
  inputs.add(rebuilt);
  inputs.add(shown_.size());
  for (const Shown& shown : shown_) {
    inputs.add(shown.line.get());
    inputs.add(shown.version);
  }
  for (const Group& group : groups_) addTextureInputs(inputs, group.texture, textures_);
  return inputs;
}

void LinePass::drawGroups(const FrameView& view, DrawCounters& counters) {
  program_.use();
  setViewUniforms(view);
  setLightingUniforms(program_, view);
  setDepthPullUniforms(program_, view);
  program_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Lines are tested against the depth of the scene but leave none themselves, so overlapping
  // strokes blend instead of cutting each other off. Writes are turned on again at the end, as
  // later depth clears depend on the mask.
  glDepthMask(GL_FALSE);
  // The expanded triangles can wind either way on screen, for instance joins on left and right
  // turns, so culling would drop some of them.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Group& group : groups_) {
    if (group.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, group.texture ? textures_.get(*group.texture) : textures_.solid(255, 255, 255, 255));
    glBindVertexArray(group.vertexArray.name());
    drawVisible(group, view, counters);
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void LinePass::draw(const FrameView& view, DrawCounters& counters) {
  std::vector<Line*> lines;
  for (Line* line : engine_.findObjectsOfType<Line>())
    if (line->isActiveAndEnabled() && !line->stroke().indices.empty()) lines.push_back(line);
  const bool rebuilt = !unchanged(lines);
  if (rebuilt) rebuild(lines, counters);
  // The picture's inputs describe the view and the lines, not the ground or the meshes. Whether
  // those stayed the same is known just from these two counters, so the terrain and mesh passes
  // must have set them earlier in the frame.
  const bool stillScene = counters.terrainReused && counters.meshesAsBefore;
  if (lines.empty() || !stillScene) {
    picture_.forget();  // what lies under the lines changed: the kept picture is of another scene
    if (lines.empty()) {
      // Without lines there is nothing to merge or keep, but meshes held back for this pass still
      // have to appear.
      meshes_.drawDeferred(view, counters);
      return;
    }
  }
  // Follows rebuild, whose fresh u values it overwrites, and runs even when the picture is then
  // restored, so the u buffer matches the view recorded with it.
  updateScreenU(view, rebuilt, counters);
  TerrainPictureInputs inputs;
  if (stillScene) {
    inputs = pictureInputs(view, rebuilt);
    if (picture_.restore(inputs, view)) {
      meshes_.dropDeferred();  // the picture holds them
      counters.linesReused = true;
      return;
    }
  }
  // Meshes go first: the lines are tested against their depth and blend over their colour.
  meshes_.drawDeferred(view, counters);
  drawGroups(view, counters);
  // Comes last so that the kept picture holds both the meshes and the finished lines, as
  // dropDeferred relies on when it is restored.
  if (stillScene) picture_.drawn(std::move(inputs), view);
}

}  // namespace engine::gl
