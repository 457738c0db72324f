// The on-screen back control: reports the back key to the host app.
#pragma once

#include "bridge/AppCommunicationService.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace skimap {

class AppCommunication;

/// Reports taps of the on-screen back control (named message "OnBackClick").
class UIHandler : public engine::Component {
 public:
  engine::Ref<AppCommunication> comms;                        ///< the host bridge component, set in the scene
  std::shared_ptr<AppCommunicationService> appCommunication;  ///< the host bridge, taken when created

  UIHandler();
  /// Takes the host bridge.
  void awake() override;
  /// Reports BackTouchedOnMap to the host app.
  void OnBackClick();
};

}  // namespace skimap
