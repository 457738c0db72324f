// The person plate: the component of the own plate and of every friend plate. A plate is a
// screen-space element anchored at a person's location; it shows the person's picture in a
// coloured ring and a drawer that slides open beside the picture while the plate is selected,
// with the name, the last-seen text, a separator line and a replay button. Below it lies the
// accuracy ring (the plate's first child); a larger selection ring shows while it is selected.
//
// Moves: SetNewLocation puts the plate at a new screen point at once, or, when the person
// really moved and the caller asks for it, flashes the ring orange twice (0.75 s) and then
// glides there (1.5 s), both on wall-clock time so that they also run while the time scale
// is 0. During a replay the plate shrinks to a small name box and grows back afterwards.
//
// The plate's parts are references set by the template (src/scene/PersonPlateTemplate.cpp);
// the replay button and the separator line may be absent, and every step on them is then
// skipped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Button;
class Image;
class RawImage;
class SceneObject;
class Text;
struct Texture;
}  // namespace engine

namespace skimap {

class FriendAndMeUpdater;

/// The person plate component (see the file comment).
class FriendPlate : public engine::Component {
 public:
  FriendPlate();

  // ---- set by the template -------------------------------------------------------------
  engine::Ref<engine::Image> drawerImage;       ///< the drawer panel; its width slides
  engine::Ref<engine::RawImage> friendImage;    ///< the person's picture
  engine::Ref<engine::Text> friendName;         ///< the name text
  engine::Ref<engine::Text> friendLastSeen;     ///< the last-seen text
  engine::Ref<engine::Image> buttonImage;       ///< the replay button's image, may be absent
  engine::Ref<engine::Button> replayButton;     ///< the replay button's click, may be absent
  engine::Ref<engine::Image> lineImage;         ///< the separator line, may be absent
  engine::Ref<engine::SceneObject> biggerRing;  ///< the selection ring
  engine::Ref<engine::Button> plateButton;      ///< the plate's own click (tap area over the picture)

  // ---- state ---------------------------------------------------------------------------
  bool isMyOwn = false;                 ///< this is the own plate
  engine::Ref<FriendAndMeUpdater> updater;  ///< the owner, set by the creator
  std::string myName;                   ///< the name last set with SetupPlateName
  float duration = 0.1f;                ///< seconds of the drawer slide
  engine::Color transparent{1, 1, 1, 0};  ///< hidden drawer contents
  engine::Color filled{1, 1, 1, 1};       ///< shown drawer contents
  engine::Color half{1, 1, 1, 0.5f};      ///< replay button without a trail
  float DrawerTargetX = 100;            ///< open drawer width; grows with the name, never shrinks
  float DrawerTargetY = 0;              ///< drawer height, read when the plate first becomes active
  float DrawerMinWidth = 0;             ///< drawer width of the small version
  float DrawerMinHeight = 20;           ///< drawer height of the small version
  engine::Color lastSeenColor;          ///< the last-seen text's designed colour
  bool drawerIn = true;                 ///< the drawer is closed (or closing)
  bool selected = false;                ///< the plate shows the selected state (SetSelection)
  bool trail = false;                   ///< the friend has a trail of more than one point
  engine::Vec3 storedPos{0};            ///< last screen point given to SetNewLocation
  bool lastPosStored = false;           ///< storedPos is valid
  engine::Vec3 startPos{0};             ///< glide from
  engine::Vec3 targetPos{0};            ///< glide to
  bool animationOn = false;             ///< a flash-and-glide is running
  std::int64_t AnimStartTime = 0;       ///< start of the flash-and-glide, wall-clock ticks (100 ns)
  float AnimDuration = 1500;            ///< milliseconds of the glide
  float FlashDuration = 750;            ///< milliseconds of the flash before the glide
  engine::Ref<engine::Image> ringImage;  ///< the picture ring, recorded by the creator
  engine::Color ringColor;              ///< the picture ring's resting colour
  engine::Color HLCol = engine::Color::fromBytes(255, 157, 0, 255);  ///< flash colour, orange
  engine::Vec3 origScaleBiggerRing{1};  ///< the selection ring's designed scale
  float resetAnimDuration = 0;          ///< seconds of the grow-back animation

  // ---- operations ----------------------------------------------------------------------
  /// Moves the plate to a screen point: at once, or with the flash-and-glide when DoAnim is set
  /// and the point moved by 0.05 or more from the stored one.
  void SetNewLocation(const engine::Vec3& P, bool DoAnim);
  /// Sets the name and widens the drawer to fit it (at most 200 units of name).
  void SetupPlateName(const std::string& name);
  /// Shows (drawer open, selection ring) or hides the selected state.
  void SetSelection(bool sel);
  /// Hides a friend's accuracy ring with the plate, and shows it again with the plate while the
  /// plate is selected.
  void ShowAccuracyRingWithPlate(bool plateShown);
  /// Starts opening the drawer (when it is closed).
  void MoveDrawerOut();
  /// Starts closing the drawer (when it is open).
  void MoveDrawerIn();
  /// Sets the shrink state: 0 full size, 1 the small name box of a replay.
  void TransformToSmallVersion(float val);
  /// Grows the plate back to full size over dur seconds.
  void TransformBackToBig(float dur);
  /// Ends a running grow-back and shows the full plate.
  void StopTransformation();
  /// The plate's own click: a group of plates takes it first, otherwise select or deselect.
  void iWasClicked();
  /// The replay button's click.
  void ReplayClick();
  /// Selects the person when the drawer is closed, deselects when it is open.
  void handleClick();
  /// Select or deselect as one of a group: acts only when the drawer is open (dir true) or
  /// closed (dir false).
  void handleClusterClick(bool dir);
  /// Greys the replay button (true) or restores it by the trail (false).
  void SetReplayButtonGreyed(bool YesNo);

  // ---- plain setters and getters -------------------------------------------------------
  /// Sets the owner.
  void SetupUpdater(FriendAndMeUpdater& owner);
  void SetMyOwn() { isMyOwn = true; }                                 ///< marks the own plate
  /// Sets the last-seen text.
  void SetupPlateLastSeen(const std::string& lastSeen);
  /// Shows a picture.
  void SetupPlateUserImage(std::shared_ptr<const engine::Texture> image);
  void setUpTrailButton(bool isTrail) { trail = isTrail; }  ///< records whether there is a trail
  void ShowSelection() { drawerIn = false; }                ///< the plate opens when first active
  /// Records a screen point as the stored position.
  void StoreCurrLocation(const engine::Vec3& P);
  void ResetCurrLocation() { lastPosStored = false; }  ///< forgets the stored position
  /// Records the picture ring and its resting colour.
  void SetRingValues(engine::Image* ringImg, const engine::Color& ringClr);
  bool GetDrawerIn() const { return drawerIn; }  ///< true while the drawer is closed (or closing)

  /// Gives the drawer's contents the colours of the drawer's state (hidden while it is closed).
  void RestoreDrawerContents();

  /// The accuracy ring: the plate's first child (null for a plate without children).
  engine::SceneObject* accuracyRing() const;
  /// True while the position task (flash or glide) runs.
  bool positionTaskRunning() const { return positionTask_.running(); }

  // ---- engine hooks --------------------------------------------------------------------
  void awake() override;
  void start() override;

 private:
  engine::Task AnimatePosition();
  engine::Task SlideDrawer(bool opening);
  engine::Task GrowBack();
  void stepPositionAnimation();
  void placeAt(const engine::Vec3& P);
  void setRingColour(const engine::Color& colour);
  void setDrawerSize(engine::Vec2 size);
  void showDrawerContents();
  void hideDrawerContents();
  void setReplayClickable(bool clickable);
  void setSelectionRingScale(const engine::Vec3& scale);
  void startOwnTask(engine::TaskHandle& handle, engine::Task task, const char* name);

  engine::TaskHandle drawerTask_;
  engine::TaskHandle positionTask_;
  engine::TaskHandle growBackTask_;
};

/// Quartic in-out easing of t in [0, 1]: 8t^4 below 0.5, then 1 - (2 - 2t)^4 / 2.
float quarticInOut(float t);

}  // namespace skimap
