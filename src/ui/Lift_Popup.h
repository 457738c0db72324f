// The lift popup: the lift's type icon (alternating for a hybrid lift, like its marker), its
// name with the short name in grey, its type in the user's language with the capacity
// ("chair for 4 people") and a dot in the state colour of its marker. While it is open the lift
// and its entry point are highlighted on the map and the camera gestures are off; closing
// restores both. The popup reports nothing to the host app.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathTypes.h"
#include "ui/PopupWindow.h"

#include <string>

namespace engine {
struct Sprite;
}

namespace skimap {

class AppCommunication;
class LocalizedStringProvider;
struct Lift;

/// The lift popup (see the file comment).
class Lift_Popup : public PopupWindow {
 public:
  /// The popup, set when the component is created.
  static inline Lift_Popup* Instance = nullptr;

  engine::Ref<AppCommunication> comms;                  ///< holder of the host bridge (no reports), set in the scene
  engine::Ref<LocalizedStringProvider> stringProvider;  ///< localised strings, set in the scene
  engine::Vec2 origWinSize{0};                          ///< size of BG as designed
  engine::Vec3 origInfoPos{0};                          ///< designed place of TypeGO
  float origNameHeight = 0;                             ///< preferred height of the name as designed

  engine::Ref<engine::SceneObject> BG;          ///< the background, active while shown
  engine::Ref<engine::SceneObject> Icon;        ///< image of the lift type icon, with a HybridLift
  engine::Ref<engine::SceneObject> LongNameGO;  ///< holds the name text (rich text)
  engine::Ref<engine::SceneObject> TypeGO;      ///< the type and capacity text
  engine::Ref<engine::SceneObject> StateGO;     ///< image tinted with the lift's state colour

  engine::Ref<engine::SceneObject> clicked_go;  ///< the lift marker that opened the popup
  std::string clicked_ID;                       ///< the lift's id

  /// Registers the named messages.
  Lift_Popup();
  /// Becomes the instance and records the designed layout.
  void awake() override;
  /// Stops being the instance.
  void onDestroy() override;

  /// Opens the popup for a lift (tapping the open lift again closes it).
  void OpenWindow(engine::SceneObject& clickedGo, const Lift& lift, const engine::Sprite* iconSpr,
                  engine::Color stateCol);
  /// Closes the popup and ends the highlight (harmless when closed).
  void CloseWindow() override;
  /// Only closes the popup: the lift popup hands nothing to the host app.
  void InformMobileApp(bool toBooking);
  /// The localised text of a lift type; an unknown type gives the gondola text.
  std::string GetLiftTypeTranslation(const std::string& type) const;

  /// The name line: the name, then the short name in grey in parentheses when there is one.
  std::string NameLine(const Lift& lift) const;
};

}  // namespace skimap
