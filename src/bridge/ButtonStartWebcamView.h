// The webcam button of the point-of-interest popup: a hit asks the popup to show the webcam.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace skimap {

/// Sends "StartWebcamView" to its receiver when hit (named message "HitAction").
class ButtonStartWebcamView : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> receiver;  ///< the point-of-interest popup, set in the scene

  ButtonStartWebcamView();
  /// Sends the message to the receiver.
  void HitAction();
};

}  // namespace skimap
