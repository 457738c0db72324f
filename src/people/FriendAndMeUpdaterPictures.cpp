// The people component's pictures: the picture table (person key to Base64 JPEG text), filled
// from the host's pictures text, and the decoding of an entry into a round plate picture.
// Entries stay Base64 text and are decoded on every use; a missing, empty or undecodable
// entry shows the silhouette.
#include "people/FriendAndMeUpdater.h"

#include "bridge/AppCommunicationService.h"
#include "engine/io/Base64.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/JsonRecord.h"
#include "people/PlatePicture.h"

namespace skimap {
namespace {

// A person key that the pictures text gives twice: the filling stops there.
struct DuplicatePictureKey {};

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

bool FriendAndMeUpdater::updateSprites() {
  const std::optional<std::string> text = appCommunication->GetFriendPicturesJson();
  if (!text || text->empty() || text == lastPictureJson) return false;
  lastPictureJson = text;
  allUserTextureStrings.clear();
  const std::optional<PicturesRo> pictures = engine::tryParseRecord<PicturesRo>(*text);
  if (!pictures) return false;
  try {
    addSprite(pictures->myPicture, KEY_USER_PIC);
    createPictureSprites(*pictures);
  } catch (const DuplicatePictureKey&) {
    return false;  // the entries added so far stay
  }
  return true;
}

void FriendAndMeUpdater::createPictureSprites(const PicturesRo& picRo) {
  for (const PictureRo& picture : picRo.pictures) addSprite(picture.picture, picture.name);
}

void FriendAndMeUpdater::addSprite(const std::string& jpegString, const std::string& spriteKey) {
  if (!allUserTextureStrings.emplace(spriteKey, jpegString).second) throw DuplicatePictureKey{};
}

std::shared_ptr<const engine::Texture> FriendAndMeUpdater::pictureOf(const std::string& personKey) const {
  const auto found = allUserTextureStrings.find(personKey);
  if (found == allUserTextureStrings.end()) return silhouette;
  return loadTextureFromJpegString(found->second);
}

std::shared_ptr<const engine::Texture> FriendAndMeUpdater::loadTextureFromJpegString(
    const std::optional<std::string>& jpegString) const {
  if (!jpegString || jpegString->empty()) return silhouette;
  try {
    const std::vector<std::uint8_t> bytes = engine::base64Decode(trimmed(*jpegString));
    engine::Texture picture = engine::decodeImage(bytes);
    picture.wrap = engine::TextureWrap::Clamp;
    return std::make_shared<const engine::Texture>(roundPicture(picture));
  } catch (const engine::Base64Error&) {
    return silhouette;
  } catch (const engine::ImageDecodeError&) {
    return silhouette;
  }
}

}  // namespace skimap
