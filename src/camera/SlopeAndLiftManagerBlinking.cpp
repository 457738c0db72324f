// The highlighting component's blink sequence and its end: phases of highlightDuration seconds
// of frame time, the even ones in the highlight look (colour, width, name label shown), the odd
// ones in the lines' own look, while an entry point's patch swells and fades with a sine; and
// the restoring of the lines when a highlight ends.
#include "camera/SlopeAndLiftManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/lines/Line.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/Material.h"

#include <cmath>
#include <numbers>

namespace skimap {
namespace {

/// A phase ends this much before its scheduled end, seconds: less than any frame, more than
/// the rounding of summed frame times.
constexpr double kScheduleSlack = 1e-6;

}  // namespace

engine::Task SlopeAndLiftManager::BlinkSequence(BlinkTarget target) {
  if (lastHL != target.id) co_return;
  engine::SceneObject* patch = target.patch.get();
  if (patch) {
    patch->setActive(true);
    setPatchAlpha(*patch, 1);
  }
  const float halfPhases = currHighlightFlashCount;
  // Phases keep to a schedule from the start of the sequence, so that rounding of frame times
  // does not add a frame to every phase.
  const double sequenceStart = engine().time().time;
  for (int phase = 0; phase < halfPhases * 0.5f; ++phase) {
    if (lastHL != target.id) {
      finishHighlightAnimation();
      co_return;
    }
    const bool highlighted = phase % 2 == 0;
    setPhaseLook(target, highlighted);
    const double phaseStart = sequenceStart + phase * static_cast<double>(highlightDuration);
    for (;;) {
      const double elapsed = engine().time().time - phaseStart;
      if (elapsed >= highlightDuration - kScheduleSlack) break;
      // The patch swells from half to full opacity and back in highlight phases, and from
      // half to invisible and back in the others.
      if (engine::SceneObject* p = target.patch.get()) {
        const float c = (std::sin(static_cast<float>(elapsed) * std::numbers::pi_v<float> / highlightDuration) + 1) * 0.5f;
        setPatchAlpha(*p, highlighted ? c : 1 - c);
      }
      co_await engine::nextFrame();
    }
  }
  finishHighlightAnimation();
}

void SlopeAndLiftManager::setPhaseLook(const BlinkTarget& target, bool highlighted) const {
  for (const engine::Ref<engine::Line>& ref : target.lines) {
    engine::Line* line = ref.get();
    if (!line) continue;
    line->setColor(highlighted ? highlightColor : HL_OrigColor);
    line->setWidth(highlighted ? highlightWidth : HL_OrigWidth);
    // Drawn now, so that the phase shows also while the camera stands still.
    line->draw3D();
  }
  if (engine::SceneObject* label = target.label.get()) label->setActive(highlighted);
}

void SlopeAndLiftManager::finishHighlightAnimation() {
  stopTask(HLCoroutine);
  if (engine::Line* line = HL_line.get()) restoreLook(*line);
  HL_line = {};
  for (const engine::Ref<engine::Line>& ref : HL_lines)
    if (engine::Line* line = ref.get()) restoreLook(*line);
  HL_lines.clear();
  // Forgotten once hidden, so that a later end does not hide them again after something else
  // showed them.
  if (engine::SceneObject* label = HL_LiftLabel.get()) label->setActive(false);
  HL_LiftLabel = {};
  if (engine::SceneObject* patch = HL_EntryPoint.get()) patch->setActive(false);
  HL_EntryPoint = {};
  lastHL.clear();
}

void SlopeAndLiftManager::restoreLook(engine::Line& line) const {
  line.setWidth(HL_OrigWidth);
  line.setColor(HL_OrigColor);
  line.draw3D();
}

void SlopeAndLiftManager::setPatchAlpha(engine::SceneObject& patch, float alpha) {
  const engine::MeshRenderer* renderer = patch.getComponent<engine::MeshRenderer>();
  if (renderer && renderer->material) renderer->material->setColor(engine::Material::kColor, engine::Color{1, 1, 1, alpha});
}

}  // namespace skimap
