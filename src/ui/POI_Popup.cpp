// The point-of-interest popup: opening, layout, closing and the reports to the host app.
#include "ui/POI_Popup.h"

#include "bridge/AppCommunication.h"
#include "bridge/LocalizedStringProvider.h"
#include "camera/MyCameraController.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/AreaRo.h"
#include "ui/PopupLayout.h"
#include "ui/WindowMNG.h"

#include <algorithm>
#include <cmath>

namespace skimap {
namespace {

using namespace popup_layout;

// Space between the parts below the name, canvas units.
constexpr float kSecondLineRoom = 10;
// Moves only the parts below the preview; the background does not grow by it.
constexpr float kPreviewGap = 10;
constexpr float kOrderButtonRoom = 25;
constexpr float kLogoRoom = 20;
// Makes up in the background for kPreviewGap, which pushed the logo down without enlarging the
// card.
constexpr float kLogoGapBelowPreview = 10;

// The pointer leads into POIRo::all, so it must not be kept beyond a change of that list. Null
// means that there is no list or no such id; among duplicates the first wins.
const POIRo* findPoi(const std::string& id) {
  if (!POIRo::all) return nullptr;
  const auto found = std::find_if(POIRo::all->begin(), POIRo::all->end(), [&](const POIRo& p) { return p.id == id; });
  return found == POIRo::all->end() ? nullptr : &*found;
}

// Byte offset after the first `count` characters of a UTF-8 text.
std::size_t utf8Prefix(const std::string& text, int count) {
  // Each step takes a lead byte and then its continuation bytes (10xxxxxx), so a cut never splits
  // a character: two characters of "Zürs" end at byte 3. A count of zero or less gives 0.
  std::size_t at = 0;
  for (int i = 0; i < count && at < text.size(); ++i) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

int utf8Length(const std::string& text) {
  // Counts the bytes that are not continuation bytes: "Zürs" has 5 bytes but 4 characters.
  return static_cast<int>(std::count_if(text.begin(), text.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

POI_Popup::POI_Popup() {
  answer("CloseWindow", [this] { CloseWindow(); });
  answer<bool>("InformMobileApp", [this](const bool& toBooking) { InformMobileApp(toBooking); });
  answer("StartWebcamView", [this] { StartWebcamView(); });
}

void POI_Popup::awake() {
  // The designed values must be recorded before the first opening moves anything. Each opening
  // lays out from them, so shifts do not add up from one point to the next.
  Instance = this;
  if (const engine::RectTransform* rect = rectOf(BG)) origWinSize = rect->size();
  if (const engine::Text* name = textOf(NameGO)) origNameH = name->preferredHeight();
  origSubNamePos = designedPlace(SubNameGO);
  origPreviewPos = designedPlace(PreviewPicGO);
  origBrandPos = designedPlace(BrandLogoGO);
  origOrderBtnPos = designedPlace(OrderBtnGO);
  origWebcamStartPos = designedPlace(WebcamStartGO);
}

void POI_Popup::start() {
  if (!stringProvider) return;
  if (engine::Text* order = textOf(OrderBtnTxtGO)) order->setText(stringProvider->bookNowOnline());
  if (engine::Text* powered = textOf(poweredByGO)) powered->setText(stringProvider->poweredBy());
}

void POI_Popup::onDestroy() {
  // The check keeps a popup that has since become the instance registered when an older one goes.
  if (Instance == this) Instance = nullptr;
}

void POI_Popup::OpenWindow(engine::SceneObject& clickedGo, const std::string& clickedID,
                           const std::string& clickedType, const engine::Sprite* clicked_iconImg) {
  if (windowOpen) {
    const bool samePoint = clicked_ID == clickedID;
    // Must come before the clicked_ fields are overwritten, because closing sends StopHighlight to
    // the marker still held in clicked_go. The comparison with the old id is taken first.
    CloseWindow();
    if (samePoint) return;
  }
  const POIRo* poi = findPoi(clickedID);
  // An unknown id ends here with the previous popup already closed and its clicked_ fields
  // unchanged.
  if (!poi) {
    engine::Log::warning("POI_Popup: no point of interest \"" + clickedID + "\" in the area");
    return;
  }
  if (WindowMNG::Instance) WindowMNG::Instance->closeFriendsMenu();
  clicked_go = clickedGo;
  clicked_ID = clickedID;
  clicked_type = clickedType;
  windowOpen = true;
  if (MyCameraController* camera = MyCameraController::Instance; camera && camera->GetEnabled())
    camera->SetEnabled(false);
  clickedGo.broadcastMessage("Highlight");

  if (engine::Image* icon = imageOf(Icon)) icon->setSprite(clicked_iconImg);
  engine::Text* name = textOf(NameGO);
  if (name) name->setText(poi->name);
  const float h = name ? name->preferredHeight() : origNameH;
  setActive(BrandLogoGO, false);
  setActive(OrderBtnGO, false);
  currPrevHeight = 0;
  // A picture left from the previous point would otherwise be shown by animationFinished.
  LoadedSprite.reset();
  currLogoWidth = 0;

  std::string sub;
  float y = 0;
  // From here y is how far the next part moves down and extra is how much the background grows.
  // With a second line, a preview, booking and a logo, y runs 10, 150, 175 and extra runs 10, 140,
  // 165, 195 at the default sizes.
  layOutSecondLine(*poi, h, sub, y);
  const bool webcam = clicked_type == "webcam";
  if (webcam) placeBelow(WebcamStartGO, origWebcamStartPos, y);

  // The preview room, kept empty until the picture arrives.
  setActive(PreviewPicGO, false);
  float extra = y;
  bool left = false;
  cancelDownload();
  const bool hasPreview = !poi->previewPic.empty();
  if (hasPreview) {
    placeBelow(PreviewPicGO, origPreviewPos, y);
    // The full height is reserved because the picture's real size is unknown until it arrives; the
    // layout is not redone then.
    currPrevHeight = maxPrevHeight;
    startDownload(poi->previewPic);
    extra = y + maxPrevHeight;
    y += maxPrevHeight + kPreviewGap;
    left = true;
  }
  if (webcam) {
    setActive(WebcamStartGO, true);
    if (!hasPreview) extra += maxPrevHeight;  // the webcam button takes the preview's room
  } else {
    setActive(WebcamAltitudeGO, false);
    setActive(WebcamStartGO, false);
  }

  bool info = false;
  // Booking button and logo also depend on hasDetails; a webcam point gets them but no details
  // button.
  if (poi->hasDetails) {
    info = !webcam;
    if (poi->isBookable) {
      setActive(OrderBtnGO, true);
      placeBelow(OrderBtnGO, origOrderBtnPos, y);
      y += kOrderButtonRoom;
      extra += kOrderButtonRoom;
    }
    layOutLogo(*poi, y, extra);
    left = true;
  }
  setActive(InfoGO, info);
  if (name) name->setAlignment(left ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleCenter);

  // Computed from the designed size, not the current one, so that reopening does not enlarge the
  // card further.
  if (engine::RectTransform* background = rectOf(BG)) background->setSize({origWinSize.x, origWinSize.y + extra});
  setActive(BG, true);
  fitToScreen();
  if (!sub.empty()) cutSecondLine(sub);

  startOpeningAnimation();
}

void POI_Popup::layOutSecondLine(const POIRo& poi, float nameHeight, std::string& sub, float& y) {
  // Without a second line sub and y keep the caller's empty text and 0, so nothing below moves and
  // no text is cut.
  if (poi.subName.empty()) {
    setActive(SubNameGO, false);
    return;
  }
  setActive(SubNameGO, true);
  if (engine::Text* text = textOf(SubNameGO)) text->setText(poi.subName);
  // A taller name pushes the second line down by a third of its extra height.
  placeBelow(SubNameGO, origSubNamePos, (nameHeight - origNameH) / 3);
  sub = poi.subName;
  y = kSecondLineRoom;
}

// The logo is the lowest part, so y comes by value and only extra grows. On each early return the
// logo stays hidden, as OpenWindow has switched it off.
void POI_Popup::layOutLogo(const POIRo& poi, float y, float& extra) {
  if (poi.brand.empty() || !resources) return;
  const engine::Sprite* logo = resources->findSprite("logos/" + poi.brand);
  // An empty sprite would lead to a division by zero in the scale below.
  if (!logo || logo->rect.width <= 0 || logo->rect.height <= 0) return;
  const auto tw = static_cast<float>(logo->rect.width);
  const auto th = static_cast<float>(logo->rect.height);
  const auto w = static_cast<float>(std::min(logo->rect.width, maxLogoWidth));
  const float hh = std::min(th, maxLogoHeight);
  // One factor for both sides keeps the proportions, and it never exceeds 1, so small logos are
  // not enlarged. A 260 x 100 logo gets min(0.5, 0.25) and is shown 65 x 25.
  const float s = std::min(w / tw, hh / th);
  currLogoWidth = s * tw;
  if (engine::Image* image = imageOf(BrandLogoGO)) image->setSprite(logo);
  if (engine::RectTransform* rect = rectOf(BrandLogoGO)) rect->setSize({currLogoWidth, s * th});
  setActive(BrandLogoGO, true);
  placeBelow(BrandLogoGO, origBrandPos, y);
  extra += kLogoRoom + (poi.previewPic.empty() ? 0 : kLogoGapBelowPreview);
}

// A card taller than the screen (a small screen at a high density) is shown smaller, keeping
// the popup's distance from the top edge also below it.
void POI_Popup::fitToScreen() {
  engine::RectTransform* background = rectOf(BG);
  const engine::SceneObject* canvas = sceneObject().parent();
  const engine::RectTransform* screen = canvas ? engine::RectTransform::of(*canvas) : nullptr;
  const engine::RectTransform* own = engine::RectTransform::of(sceneObject());
  if (!background || !screen || !own) return;
  // The distance from the top counts twice, once for each edge: a screen 400 high with the popup
  // at y -20 leaves 360, and a card of 450 is scaled by 0.8.
  const float room = screen->size().y - 2 * std::abs(own->anchoredPosition().y);
  const float height = background->size().y;
  const float fit = height > room && room > 0 ? room / height : 1;
  // Set also when the factor is 1, which undoes the shrinking of an earlier point. It goes on BG
  // because the opening animation overwrites the scale of the popup's own transform.
  BG->transform().setLocalScale({fit, fit, 1});
}

// A second line longer than its box ends in "..." after the characters that fit.
void POI_Popup::cutSecondLine(const std::string& sub) {
  engine::Text* text = textOf(SubNameGO);
  if (!text) return;
  const int shown = text->visibleCharacterCount();
  if (shown >= utf8Length(sub)) return;
  // Fewer than three characters leave no room for the dots: the box then shows what fits.
  if (shown < 3) return;
  // The dots take three of the visible places: with 12 shown, 9 characters and "..." remain.
  text->setText(sub.substr(0, utf8Prefix(sub, shown - 3)) + "...");
}

void POI_Popup::CloseWindow() {
  if (!windowOpen) return;
  windowOpen = false;
  // Stopping does not call animationFinished, so a waiting preview is not shown on a closing
  // popup.
  StopAnimation();
  cancelDownload();
  setActive(BG, false);
  if (engine::SceneObject* marker = clicked_go.get()) marker->broadcastMessage("StopHighlight");
  if (MyCameraController* camera = MyCameraController::Instance) camera->TryToEnable();
}

void POI_Popup::InformMobileApp(bool toBooking) {
  // The report goes out before closing, and the popup closes even when comms is empty.
  if (comms) comms->getAppCommunicationService()->kelmoToMobileApp(clicked_ID, clicked_type, toBooking);
  CloseWindow();
}

void POI_Popup::StartWebcamView() {
  if (comms) comms->getAppCommunicationService()->kelmoToShowWebcam(clicked_ID);
  CloseWindow();
}

}  // namespace skimap
