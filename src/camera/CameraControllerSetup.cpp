// The camera controller's part of the map scene.
#include "camera/CameraControllerSetup.h"

#include "camera/MyCameraController.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PressGesture.h"
#include "engine/input/ReleaseGesture.h"
#include "engine/input/TransformGesture.h"
#include "engine/physics/Physics.h"

namespace skimap {

// Creates the drag plane and the controller's object in one construct call, then stores the
// gestures and the plane in the controller's references. The gestures sit on the same object as
// the controller, while the plane is a separate object under the same parent. The reference
// returned at the end relies on construct having run the lambda by then.
MyCameraController& addCameraController(engine::Engine& engine, engine::SceneObject* parent) {
  MyCameraController* made = nullptr;
  // One construction, so that the controller wakes (and subscribes) with every reference set.
  engine.construct([&] {
    engine::SceneObject& dragPlane = engine.createObject("DragHelper", parent);
    dragPlane.setLayer(engine.layers().define("DraggableSurface"));
    dragPlane.addComponent<engine::PlaneCollider>();  // 10 x 10 units before SetTerrain scales it

    engine::SceneObject& object = engine.createObject("CameraController", parent);
    object.setTag("Draggable");
    MyCameraController& controller = object.addComponent<MyCameraController>();
    using Kind = engine::TransformKind;
    // These five share one component type and differ only in their kind, so a swapped assignment
    // would still compile but drive the wrong camera move.
    controller.ManipulationGesture = object.addComponent<engine::TransformGesture>(Kind::OneFingerDrag);
    controller.TwoFingerRotateGesture = object.addComponent<engine::TransformGesture>(Kind::TwoFingerRotate);
    controller.TwoFingerPanGesture = object.addComponent<engine::TransformGesture>(Kind::TwoFingerVerticalDrag);
    controller.ZoomGesture = object.addComponent<engine::TransformGesture>(Kind::Pinch);
    controller.UpAndDownGesture = object.addComponent<engine::TransformGesture>(Kind::Lift);
    controller.pressGesture = object.addComponent<engine::PressGesture>();
    controller.releaseGesture = object.addComponent<engine::ReleaseGesture>();
    controller.dragHelper = dragPlane;
    // Carries the controller out of the lambda, whose local reference ends with it.
    made = &controller;
  });
  return *made;
}

}  // namespace skimap
