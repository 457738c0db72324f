// One entry of the cluster popup's list: a point's name and second line, the type icon on the
// first entry of a group with the dotted line that runs down beside the rest of the group, and,
// off Android, a details button and a tap area over the name that hand the point to the host
// app. A point without a name shows its type icon where the name would stand, on one line.
// The entry is a copy of the popup's entry template; it lays itself out below its designed
// place and tells the popup how much taller than designed it came out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathTypes.h"

#include <string>

namespace skimap {

struct POIRo;

/// A cluster popup entry (see the file comment).
class POIClusterItem : public engine::Component {
 public:
  /// Space the details button moves down when the entry has a second line.
  static constexpr int kInfoDropWithSecondLine = 2;

  engine::Vec3 origPos{0};         ///< anchored position of the entry as copied from the template
  engine::Vec3 origSubNamePos{0};  ///< anchored position of SubNameGO as copied
  float origNameH = 0;             ///< preferred height of the name text as copied

  engine::Ref<engine::SceneObject> BGGO;          ///< icon background, shown on a group's first entry
  engine::Ref<engine::SceneObject> IconGO;        ///< type icon, shown on a group's first entry
  engine::Ref<engine::SceneObject> NameGO;        ///< holds the name text
  engine::Ref<engine::SceneObject> SubNameGO;     ///< holds the second line
  engine::Ref<engine::SceneObject> InfoGO;        ///< details button
  engine::Ref<engine::SceneObject> NameBtnGO;     ///< tap area over the name (also a details button)
  engine::Ref<engine::SceneObject> dottedLineGO;  ///< the dotted line of a group
  engine::Ref<engine::SceneObject> NamelessIconGO;  ///< the type icon in place of a missing name
  std::string id;                                 ///< the point's id
  std::string type;                               ///< the point's type

  /// Registers the named message "InformMobileApp".
  POIClusterItem();

  /// Shows a point `distance` below the designed place, with the type icon when showIcon;
  /// returns the height the entry takes beyond the template's.
  float SetLabelReference(const POIRo& poi, float distance, bool showIcon);
  /// Shows the dotted line for group members h below the head (hidden for h <= 0), moved down
  /// by t for a head taller than designed.
  void showDottedLine(float h, float t);
  /// Hands the point to the host app through the popup.
  void InformMobileApp(bool toBooking);
};

}  // namespace skimap
