// The point-of-interest popup: the point's icon, name and second line, a preview picture
// downloaded from the address the area data gives, the brand logo, and buttons that hand the
// point over to the host app (details, booking, live webcam picture).
//
// The popup's parts are designed in the scene; opening lays them out for the point by moving
// the lower parts down from their designed places and growing the background by what it shows
// (canvas units, y upwards). The popup opens at once: the preview arrives later and is shown
// when the opening animation has finished. While it is open the camera gestures are off.
//
//   POI_Popup.cpp         opening, layout, closing and the reports to the host app
//   POI_PopupPreview.cpp  the preview download
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/io/HttpClient.h"
#include "engine/math/MathTypes.h"
#include "engine/resources/Sprite.h"
#include "ui/PopupWindow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class ResourceStore;
}

namespace skimap {

class AppCommunication;
class LocalizedStringProvider;
struct POIRo;

/// The point-of-interest popup (see the file comment).
class POI_Popup : public PopupWindow {
 public:
  /// The popup, set when the component is created.
  static inline POI_Popup* Instance = nullptr;

  engine::Ref<AppCommunication> comms;                  ///< holder of the host bridge, set in the scene
  engine::Ref<LocalizedStringProvider> stringProvider;  ///< localised strings, set in the scene
  engine::ResourceStore* resources = nullptr;           ///< where brand logos are looked up
  engine::Vec2 origWinSize{0};                          ///< size of BG as designed
  float origNameH = 0;                                  ///< preferred height of the name as designed
  engine::Vec3 origSubNamePos{0};                       ///< designed place of SubNameGO
  engine::Vec3 origPreviewPos{0};                       ///< designed place of PreviewPicGO
  engine::Vec3 origBrandPos{0};                         ///< designed place of BrandLogoGO
  engine::Vec3 origOrderBtnPos{0};                      ///< designed place of OrderBtnGO
  engine::Vec3 origWebcamStartPos{0};                   ///< designed place of WebcamStartGO

  engine::Ref<engine::SceneObject> BG;                ///< the background, active while shown
  engine::Ref<engine::SceneObject> Icon;              ///< image of the point's icon
  engine::Ref<engine::SceneObject> NameGO;            ///< holds the name text
  engine::Ref<engine::SceneObject> SubNameGO;         ///< holds the second-line text
  engine::Ref<engine::SceneObject> InfoGO;            ///< the details button
  engine::Ref<engine::SceneObject> PreviewPicGO;      ///< image of the preview picture
  engine::Ref<engine::SceneObject> OrderBtnGO;        ///< the booking button
  engine::Ref<engine::SceneObject> OrderBtnTxtGO;     ///< its text
  engine::Ref<engine::SceneObject> BrandLogoGO;       ///< image of the brand logo
  engine::Ref<engine::SceneObject> poweredByGO;       ///< text shown with the logo
  engine::Ref<engine::SceneObject> WebcamStartGO;     ///< the live webcam button
  engine::Ref<engine::SceneObject> WebcamAltitudeGO;  ///< a text beside it

  int maxLogoWidth = 130;       ///< largest logo width
  float maxLogoHeight = 25;     ///< largest logo height
  float currLogoWidth = 0;      ///< width of the logo shown
  float maxPrevWidth = 260;     ///< largest preview width
  float maxPrevHeight = 130;    ///< largest preview height; also the room kept for it
  float currPrevHeight = 0;     ///< room kept for the preview

  engine::Ref<engine::SceneObject> clicked_go;  ///< the marker that opened the popup
  std::string clicked_ID;                       ///< the point's id
  std::string clicked_type;                     ///< the point's type
  std::optional<engine::Sprite> LoadedSprite;   ///< a preview that arrived while the animation ran
  /// Limits of the preview downloads (time, size).
  engine::HttpOptions previewDownloads{std::chrono::milliseconds(10000), std::size_t{8} << 20, 5};

  /// Registers the named messages.
  POI_Popup();
  /// Becomes the instance and records the designed layout.
  void awake() override;
  /// Shows the localised button texts.
  void start() override;
  /// Stops being the instance.
  void onDestroy() override;

  /// Opens the popup for a point (tapping the open point again closes it).
  void OpenWindow(engine::SceneObject& clickedGo, const std::string& clickedID, const std::string& clickedType,
                  const engine::Sprite* clicked_iconImg);
  /// Closes the popup (harmless when closed).
  void CloseWindow() override;
  /// Hands the point to the host app (details or booking) and closes.
  void InformMobileApp(bool toBooking);
  /// Asks the host app for the live webcam picture and closes.
  void StartWebcamView();
  /// Downloads and shows the preview picture (a stepped task).
  engine::Task DownloadPrevImage(std::string url);

  /// True while a preview download runs.
  bool downloadRunning() const { return downloadTask_.running(); }

 protected:
  /// Shows a preview that arrived while the popup opened.
  void animationFinished() override;

 private:
  void layOutSecondLine(const POIRo& poi, float nameHeight, std::string& sub, float& y);
  void layOutLogo(const POIRo& poi, float y, float& extra);
  void cutSecondLine(const std::string& sub);
  void fitToScreen();
  void showPreview(const engine::Sprite& sprite);
  void startDownload(const std::string& url);
  void cancelDownload();

  std::unique_ptr<engine::HttpClient> http_;
  engine::HttpClient::RequestId download_ = 0;
  engine::TaskHandle downloadTask_;
};

}  // namespace skimap
