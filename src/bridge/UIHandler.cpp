// The on-screen back control.
#include "bridge/UIHandler.h"

#include "bridge/AppCommunication.h"

#include <stdexcept>

namespace skimap {

// Binds the message name on construction and fetches the bridge in awake, which must have run
// before a click because OnBackClick dereferences that pointer.
UIHandler::UIHandler() { answer("OnBackClick", [this] { OnBackClick(); }); }

void UIHandler::awake() {
  if (!comms) throw std::logic_error("UIHandler needs its AppCommunication (comms)");
  appCommunication = comms->getAppCommunicationService();
}

void UIHandler::OnBackClick() { appCommunication->BackTouchedOnMap(); }

}  // namespace skimap
