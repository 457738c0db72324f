// The webcam button.
#include "bridge/ButtonStartWebcamView.h"

namespace skimap {

ButtonStartWebcamView::ButtonStartWebcamView() { answer("HitAction", [this] { HitAction(); }); }

void ButtonStartWebcamView::HitAction() {
  // A hit does nothing while the reference yields no object; the message itself carries an empty
  // argument.
  if (engine::SceneObject* target = receiver.get()) target->sendMessage("StartWebcamView", {});
}

}  // namespace skimap
