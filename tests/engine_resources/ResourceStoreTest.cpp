// The resource store: every name the map loads resolves, lookups are stable, missing names fail
// clearly, added resources and materials behave, fonts are found on disk.
#include "engine/resources/ResourceStore.h"

#include "engine/core/Log.h"
#include "engine/io/ImageCodec.h"

#include "tests/engine_resources/SharedStoreTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using ResourceStoreTest = SharedStoreTest;

/// Collects the warnings written while it lives.
class LogCapture {
 public:
  LogCapture() : callback_([this](const LogEntry& entry) {
    if (entry.type == LogType::Warning) warnings.push_back(entry.text);
  }) {
    // Expected warnings would otherwise clutter the test output, so nothing is echoed while a
    // capture lives.
    Log::setEchoToStderr(false);
  }
  ~LogCapture() { Log::setEchoToStderr(true); }
  std::vector<std::string> warnings;

 private:
  // Declared after warnings on purpose: members are built in order and destroyed in reverse, so
  // the vector the lambda writes to exists for the whole life of the callback.
  ScopedLogCallback callback_;
};

TEST_F(ResourceStoreTest, EveryTextureTheMapLoadsResolves) {
  for (const char* name : {"snow", "snow_NRM2", "forest_texture3", "forest_texture_NRM", "water", "water_NRM", "city",
                           "lines/solid", "lines/dash", "lines/station"}) {
    const Texture* texture = store().findTexture(name);
    // An ASSERT, because the next lines dereference the pointer. It ends the test at the first
    // missing name, while the EXPECTs below let the loop go on.
    ASSERT_NE(texture, nullptr) << name;
    EXPECT_TRUE(texture->valid()) << name;
    EXPECT_EQ(texture->name, name);
  }
}

TEST_F(ResourceStoreTest, EverySpriteTheMapLoadsResolves) {
  std::vector<std::string> names;
  for (const char* type : {"GONDOLA", "CHAIR", "HIGHGONDOLA", "TRAIN", "MATERIAL", "DRAG", "HYBRID", "ZIP", "UNKNOWN"}) {
    names.push_back(std::string("icons/lift/") + type);
  }
  for (const char* type : {"toilet", "parking", "hut", "lodge", "busstop", "trainstop", "webcam", "more", "school",
                           "rental", "ticketoffice", "ticketshop", "other"}) {
    names.push_back(std::string("icons/poi/") + type);
  }
  for (const char* name : {"icons/slope", "icons/cluster", "icons/compass", "icons/person", "icons/button/close",
                           "icons/button/layers", "icons/button/friends", "icons/button/play", "icons/button/pause",
                           "icons/button/ar", "icons/button/details", "icons/button/booking", "icons/button/webcam",
                           "icons/button/replay", "icons/button/scroll_left", "icons/button/scroll_right",
                           "icons/button/scroll_up", "icons/button/scroll_down", "ui/transparent", "ui/disc", "ui/ring",
                           "ui/rounded_rect", "ui/dotted_line", "ui/accuracy_ring"}) {
    names.push_back(name);
  }
  // The three lists are merged first so that each name goes through the same checks, whichever
  // prefix it was built from.
  for (const std::string& name : names) {
    const Sprite* sprite = store().findSprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    ASSERT_TRUE(sprite->texture && sprite->texture->valid()) << name;
    // The sprite must cover its whole texture, so the expected rectangle is taken from the
    // texture's own size and holds for pictures of differing sizes.
    EXPECT_EQ(sprite->rect, (SpriteRect{0, 0, sprite->texture->width, sprite->texture->height})) << name;
    EXPECT_EQ(sprite->pivot, Vec2(0.5f)) << name;
  }
}

TEST_F(ResourceStoreTest, EveryBuiltInNameResolvesAsItsKind) {
  // These lists come from the library, so a newly listed built-in name is tested without an edit
  // here. The throwing lookups are used, so a name that does not resolve fails the test with an
  // exception.
  for (const std::string& name : builtInNames(ResourceKind::Texture)) EXPECT_TRUE(store().texture(name).valid()) << name;
  for (const std::string& name : builtInNames(ResourceKind::Sprite)) EXPECT_TRUE(store().sprite(name).texture) << name;
  for (const std::string& name : builtInNames(ResourceKind::Material)) EXPECT_EQ(store().material(name).name, name);
}

TEST_F(ResourceStoreTest, LookupsReturnTheSameObjectAndAliasesShareIt) {
  // Pointers are compared, not contents: a store that rebuilt an equal texture on each call would
  // fail here.
  EXPECT_EQ(store().findTexture("snow"), store().findTexture("snow"));
  EXPECT_EQ(&store().sprite("icons/poi/hut"), &store().sprite("icons/poi/hut"));
  // Two names may lead to one Sprite object. Lodge shares the hut icon, and the lift type UNKNOWN
  // falls back to the GONDOLA icon.
  EXPECT_EQ(&store().sprite("icons/poi/lodge"), &store().sprite("icons/poi/hut"));
  EXPECT_EQ(&store().sprite("icons/poi/ticketshop"), &store().sprite("icons/poi/ticketoffice"));
  EXPECT_EQ(&store().sprite("icons/lift/UNKNOWN"), &store().sprite("icons/lift/GONDOLA"));
  // A sprite and a texture looked up under the same name share one texture object, so the picture
  // is not held twice.
  EXPECT_EQ(store().sprite("icons/lift/CHAIR").texture.get(), store().findTexture("icons/lift/CHAIR"));
  EXPECT_EQ(store().findMaterial("Material/City"), store().findMaterial("Material/City"));
}

TEST_F(ResourceStoreTest, MissingNamesGiveNullAndAWarningOrThrow) {
  // Has to exist before the first lookup, since only warnings written during its lifetime are
  // collected.
  LogCapture log;
  EXPECT_EQ(store().findTexture("no_such_texture"), nullptr);
  EXPECT_EQ(store().findSprite("logos/NoSuchBrand"), nullptr);
  EXPECT_EQ(store().findMaterial("Material/Nothing"), nullptr);
  // Exactly one warning per failed lookup, in call order. This is an ASSERT because the entries
  // are indexed right after it.
  ASSERT_EQ(log.warnings.size(), 3u);
  EXPECT_EQ(log.warnings[0], "Resource not found: \"no_such_texture\" (texture)");
  EXPECT_EQ(log.warnings[1], "Resource not found: \"logos/NoSuchBrand\" (sprite)");

  // EXPECT_THROW would only check the type. The exception is caught by hand so that the name and
  // kind it carries can be compared too.
  try {
    store().texture("no_such_texture");
    FAIL() << "expected ResourceNotFound";
  } catch (const ResourceNotFound& error) {
    EXPECT_EQ(error.name(), "no_such_texture");
    EXPECT_EQ(error.kind(), ResourceKind::Texture);
  }
  EXPECT_THROW(store().sprite("icons/poi/Toilet"), ResourceNotFound) << "names are case-sensitive";
  EXPECT_THROW(store().material("Material/Nothing"), ResourceNotFound);
}

TEST_F(ResourceStoreTest, ANameOfAnotherKindIsNotAMaterial) {
  LogCapture log;
  // The name exists, but as a texture, so the warning must say it is the wrong kind instead of not
  // found.
  EXPECT_EQ(store().findMaterial("snow"), nullptr);
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_EQ(log.warnings[0], "Resource \"snow\" is not a material");
  // The opposite direction also gives null. Its warning is not checked, as the count was taken
  // before this call.
  EXPECT_EQ(store().findTexture("Material/City"), nullptr);
}

TEST_F(ResourceStoreTest, MaterialsHaveATintAndTheFlagsTheirUseNeeds) {
  Material& city = store().material("Material/City");
  EXPECT_TRUE(city.hasColor("_Color"));
  EXPECT_TRUE(city.transparent);
  EXPECT_LT(city.color().a, 1.0f) << "settlements are a see-through wash over the terrain";

  Material& entry = store().material("Material/EntryPointArea");
  ASSERT_TRUE(entry.mainTexture);
  EXPECT_TRUE(entry.mainTexture->valid());
  EXPECT_TRUE(entry.transparent);
  // The store is shared by the whole suite, so the tint is saved here and put back below. Without
  // that, later tests would see the changed alpha.
  const Color before = entry.color();
  entry.setColor("_Color", Color{1, 1, 1, 0.25f});
  // Looking the material up again shows the change made through the first reference. The exact
  // comparison is fine because 0.25 has an exact float value.
  EXPECT_EQ(store().material("Material/EntryPointArea").color().a, 0.25f) << "the store hands out the shared material";
  entry.setColor("_Color", before);
  EXPECT_THROW(entry.getColor("_Emission"), std::out_of_range);
}

TEST_F(ResourceStoreTest, AddedLogosAreFoundAsSpritesOfTheirTexture) {
  Texture logo = Texture::blank("logos/TestBrand", 260, 50);
  // The logo stays in the shared store until the suite ends, so no other test of this suite may
  // add the same name.
  const Texture& added = store().addTexture(std::move(logo));
  // Only a texture was added; the sprite lookup has to supply a sprite that covers it, here 260 by
  // 50.
  const Sprite* sprite = store().findSprite("logos/TestBrand");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture.get(), &added);
  EXPECT_EQ(sprite->rect, (SpriteRect{0, 0, 260, 50}));
  EXPECT_EQ(store().findTexture("logos/TestBrand"), &added);
}

TEST_F(ResourceStoreTest, NamesCannotBeTakenTwice) {
  EXPECT_THROW(store().addTexture(Texture::blank("snow", 4, 4)), std::invalid_argument);
  // The sprite is registered as "pictures/once", not under its texture's name "pic". The second
  // attempt below therefore clashes on the sprite name.
  store().addSprite(Sprite::whole(std::make_shared<Texture>(Texture::blank("pic", 2, 2)), "pictures/once"));
  EXPECT_THROW(store().addSprite(Sprite::whole(nullptr, "pictures/once")), std::invalid_argument);
  Material material;
  material.name = "Material/City";
  EXPECT_THROW(store().addMaterial(material), std::invalid_argument);
  EXPECT_THROW(store().addTexture(Texture::blank("", 4, 4)), std::invalid_argument);
}

TEST_F(ResourceStoreTest, NineSliceSpriteKeepsItsCorners) {
  // The border is 16 on all four sides. The cluster icon below is the counterexample, with no
  // border at all.
  EXPECT_EQ(store().sprite("ui/rounded_rect").border, Vec4(16.0f));
  EXPECT_EQ(store().sprite("icons/cluster").border, Vec4(0.0f));
}

TEST_F(ResourceStoreTest, BundledLogosAreReadFromTheAssetsFolder) {
  for (const char* brand : {"logos/sportshop", "logos/alpengasthof"}) {
    const Sprite* logo = store().findSprite(brand);
    ASSERT_NE(logo, nullptr) << brand;
    EXPECT_EQ(logo->rect, (SpriteRect{0, 0, 240, 60})) << brand;
    // A second lookup must return the same object, so the picture is kept after the first one.
    EXPECT_EQ(store().findSprite(brand), logo);
  }
}

/// A folder of picture files that is removed again after the test.
class PictureFolder {
 public:
  PictureFolder() : root_(std::filesystem::temp_directory_path() / "skimap_resource_pictures") {
    // The logos folder is created as well, because opening an output stream does not create
    // missing directories.
    std::filesystem::create_directories(root_ / "assets" / "logos");
  }
  // Removes the root and not just assets, since a test also writes a file beside that folder.
  ~PictureFolder() { std::filesystem::remove_all(root_); }
  /// Writes a picture of the given size (or bytes that are not a picture) under the folder.
  void write(const std::string& relative, int width, int height, bool valid = true) const {
    if (valid) {
      // Four bytes per pixel, so a 30 by 10 picture takes 1200 bytes. The cast comes first so that
      // the product is computed as size_t.
      std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 200);
      writePng(root_ / relative, width, height, rgba);
    } else {
      // The temporary stream is closed at the end of this statement, so the bytes are written
      // before a store looks for the file. Width and height are ignored here.
      std::ofstream(root_ / relative) << "not a picture";
    }
  }
  std::filesystem::path assets() const { return root_ / "assets"; }

 private:
  std::filesystem::path root_;
};

TEST(ResourceStorePictures, NamesAreReadAsFilesOnlyWhenTheyArePlainRelativePaths) {
  // Declared before the store, so the files are deleted only after the store is gone.
  PictureFolder folder;
  folder.write("assets/logos/acme.png", 30, 10);
  folder.write("secret.png", 8, 8);  // beside the assets folder: must stay unreachable
  folder.write("assets/logos/broken.png", 0, 0, false);
  ResourceStore store(ResourceOptions{FontLocator::defaultFolders(), {folder.assets()}});

  const Texture* acme = store.findTexture("logos/acme");
  ASSERT_NE(acme, nullptr);
  EXPECT_EQ(acme->width, 30);
  EXPECT_EQ(acme->name, "logos/acme");

  // Keeps the expected warnings off the output; they are not inspected.
  LogCapture log;
  // Taken from the assets folder, "logos/../../secret" and "../secret" both lead to the secret.png
  // written above. A null result thus shows that the name was refused, not that the file was
  // absent. Only "logos/missing" is a plain path without a file.
  for (const char* name : {"logos/../../secret", "../secret", "/secret", "logos//acme", "logos/acme/", "logos/ac me",
                           "logos/missing"}) {
    EXPECT_EQ(store.findSprite(name), nullptr) << name;
  }
  EXPECT_EQ(store.findTexture("logos/broken"), nullptr) << "a file that is no picture counts as missing";
}

TEST(ResourceStoreFonts, TextFontsAreFoundInTheSystemFolders) {
  ResourceStore store;
  // Needs these fonts installed on the machine that runs the tests.
  for (std::string_view name : {FontLocator::kSans, FontLocator::kSansBold, FontLocator::kIcons}) {
    const std::filesystem::path path = store.fontPath(name);
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << name;
  }
  EXPECT_EQ(store.fontPath(FontLocator::kSans).filename(), "DejaVuSans.ttf");
  EXPECT_THROW(store.fontPath("Comic"), ResourceNotFound);
}

TEST(ResourceStoreFonts, AMissingFontFileNamesWhereItLookedAndWhatToInstall) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "skimap_no_fonts";
  std::filesystem::create_directories(empty);
  // Only the font folders are given. Building the store succeeds although the folder is empty; the
  // failure comes when a font is first needed.
  ResourceStore store(ResourceOptions{{empty}});
  try {
    store.fontPath(FontLocator::kSans);
    FAIL() << "expected ResourceNotFound";
  } catch (const ResourceNotFound& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("DejaVuSans.ttf"), std::string::npos) << message;
    EXPECT_NE(message.find(empty.string()), std::string::npos) << message;
    EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos) << message;
  }
  // Icons need the icon font, so they fail the same way; shapes need no font.
  EXPECT_THROW(store.sprite("icons/poi/toilet"), ResourceNotFound);
  EXPECT_TRUE(store.sprite("icons/lift/CHAIR").texture->valid());
  // Deletes the folder only if it is empty, and throws if anything was left in it.
  std::filesystem::remove(empty);
}

}  // namespace
}  // namespace engine
