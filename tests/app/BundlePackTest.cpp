/*
 * Packs small source trees through runPack and checks the exit code, the messages and the bundles
 * written. The fixture lays out three bundles that depend on one another in a temporary folder;
 * tests add to that tree, spoil a file of it or replace it, pack it, and read the result back
 * through the engine's own bundle loader. A refused tree is expected to return 1 with a telling
 * fragment on stderr, a good one 0. Two helpers make a tiny PNG and falsify its header, for the
 * tests of image checking.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/PackCommand.h"
#include "engine/AssetBundle.h"
#include "engine/AssetBundleWriter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// base <- common <- ui, each folder a bundle.
class BundlePackTest : public ::testing::Test {
 protected:
  // Also called by the tests that loop over cases, to put back the files a case has overwritten.
  // It deletes nothing, so a file that a case adds has to be removed by that case.
  void SetUp() override {
    // Declares no name, so the bundle is named after its folder: base.ab.
    lhtest::writeFile(src / "base" / "bundle.json", "{}");
    lhtest::writeFile(src / "base" / "readme.txt", "base text");
    // The declared name replaces the folder's and may hold a slash: this bundle is written to
    // shared/common.ab below the output folder.
    lhtest::writeFile(src / "common" / "bundle.json",
                      R"({"name":"shared/common.ab","dependencies":["base.ab"]})");
    lhtest::writeFile(src / "common" / "Icon.sprite.json", R"({"w":8})");
    lhtest::writeFile(src / "ui" / "bundle.json",
                      R"({"name":"ui.ab","dependencies":["shared/common.ab"]})");
    lhtest::writeFile(src / "ui" / "Panel.prefab.json", R"({"name":"Panel"})");
    lhtest::writeFile(src / "ui" / "Menu.scene.json", R"({"objects":[]})");
    // The length is given because the first byte is a zero, which would otherwise end the text at
    // once.
    lhtest::writeFile(src / "ui" / "data" / "table.bytes", std::string("\0\1\2", 3));
    lhtest::writeFile(src / "ui" / "data" / "notes.md", "# notes");
    lhtest::writeFile(src / "not_a_bundle" / "stray.txt", "ignored: no bundle.json");
  }
  // Returns the exit code and leaves the output in stdoutText and stderrText, so that assertions
  // can print it. Both captures end before returning, since Google Test allows one capture of a
  // stream at a time.
  int pack(const fs::path& out, const std::string& manifest = "game.mfest") {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = runPack({"--src", src.string(), "--out", out.string(), "--manifest", manifest});
    stdoutText = testing::internal::GetCapturedStdout();
    stderrText = testing::internal::GetCapturedStderr();
    return rc;
  }

  // Declared before `src`, whose initializer reads this folder's path.
  lhtest::TempDir dir;
  fs::path src = dir.path() / "src";
  std::string stdoutText, stderrText;
};

TEST_F(BundlePackTest, BuildsBundlesAndTheirManifest) {
  ASSERT_EQ(pack(dir.path() / "out"), 0) << stderrText;
  std::string error;
  auto ui = engine::AssetBundle::readFile((dir.path() / "out" / "ui.ab").string(), &error);
  ASSERT_TRUE(ui) << error;
  // The bundle's own index holds its direct dependencies; base.ab, reached through
  // shared/common.ab, shows up in the manifest's full list further down.
  EXPECT_EQ(ui->index.dependencies, std::vector<std::string>{"shared/common.ab"});
  std::map<std::string, std::string> kinds;
  for (const auto& a : ui->index.assets) kinds[a.name] = engine::AssetBundleIndex::kindName(a.kind);
  // An asset is named by its path below the bundle's folder without the type suffix: data/notes.md
  // becomes data/notes and Menu.scene.json becomes Menu. The whole map is compared, so bundle.json
  // turning up as an asset would fail here.
  EXPECT_EQ(kinds, (std::map<std::string, std::string>{{"Menu", "scene"},
                                                       {"Panel", "template"},
                                                       {"data/notes", "text"},
                                                       {"data/table", "bytes"}}));
  EXPECT_EQ(*ui->entries.at("data/table"), std::string("\0\1\2", 3));
  auto common =
      engine::AssetBundle::readFile((dir.path() / "out/shared/common.ab").string(), &error);
  ASSERT_TRUE(common) << error;
  // The fields of a sprite's JSON arrive as the asset's properties.
  EXPECT_EQ(common->index.assets.at(0).properties["w"], 8);
  EXPECT_FALSE(fs::exists(dir.path() / "out" / "not_a_bundle.ab"));

  // The manifest is itself a bundle file, holding the dependency data as an asset under a fixed
  // name.
  auto mf = engine::AssetBundle::loadFromFile((dir.path() / "out" / "game.mfest").string(), &error);
  ASSERT_TRUE(mf) << error;
  // A missing asset and one of another type both end up as null here.
  auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(
      mf->loadAsset(engine::AssetBundleManifest::kAssetName));
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->getAllAssetBundles(),
            (std::vector<std::string>{"base.ab", "shared/common.ab", "ui.ab"}));
  EXPECT_EQ(manifest->getAllDependencies("ui.ab"),
            (std::vector<std::string>{"base.ab", "shared/common.ab"}))
      << "deepest first";
  EXPECT_TRUE(manifest->getAllDependencies("base.ab").empty());
}

TEST_F(BundlePackTest, SameSourcesGiveIdenticalFiles) {
  ASSERT_EQ(pack(dir.path() / "a"), 0) << stderrText;
  // Sets one source file's time back five hours between the two packs, so a file time that found
  // its way into the output would show up as a difference.
  fs::last_write_time(
      src / "ui" / "Panel.prefab.json",
      fs::last_write_time(src / "ui" / "Panel.prefab.json") - std::chrono::hours(5));
  ASSERT_EQ(pack(dir.path() / "b"), 0) << stderrText;
  for (const char* name : {"ui.ab", "base.ab", "shared/common.ab", "game.mfest"})
    EXPECT_EQ(dir.read(fs::path("a") / name), dir.read(fs::path("b") / name)) << name;
}

TEST_F(BundlePackTest, BadTreesAreRefused) {
  // `file` is a path below the source tree and `text` its whole new content. `message` is looked
  // for anywhere in stderr, so it can stop short of the wording that follows.
  struct Case {
    const char* what;
    fs::path file;
    std::string text;
    const char* message;
  } cases[] = {
      {"unknown dependency", "ui/bundle.json", R"({"name":"ui.ab","dependencies":["gone.ab"]})",
       "unknown bundle gone.ab"},
      {"cycle", "base/bundle.json", R"({"dependencies":["ui.ab"]})",
       "dependency cycle: base.ab -> ui.ab -> shared/common.ab -> base.ab"},
      {"own dependency", "base/bundle.json", R"({"dependencies":["base.ab"]})",
       "dependency cycle: base.ab -> base.ab"},
      {"bad declaration", "base/bundle.json", "[1]", "base/bundle.json: not a JSON object"},
      {"name a number", "base/bundle.json", R"({"name": 5})", "base/bundle.json: name is not"},
      {"name null", "base/bundle.json", R"({"name": null})", "base/bundle.json: name is not"},
      {"name empty", "base/bundle.json", R"({"name": ""})", "base/bundle.json: name \"\" is not"},
      {"dependencies a text", "ui/bundle.json", R"({"dependencies": "base.ab"})",
       "ui/bundle.json: dependencies are not a list"},
      {"dependency a number", "ui/bundle.json", R"({"dependencies": ["base.ab", 7]})",
       "ui/bundle.json: dependencies[1] is not a bundle name"},
      {"dependency empty", "ui/bundle.json", R"({"dependencies": [""]})",
       "ui/bundle.json: dependencies[0] is not a bundle name"},
      {"bad template", "ui/Broken.prefab.json", "{nope", "not JSON"},
      {"record not an object", "common/Bad.audio.json", "[1,2]", "not a JSON object"},
      {"image that is not one", "common/art/fake.png", "GIF89a...", "not a PNG or JPEG image"},
      {"sprite of a missing image", "common/Gone.sprite.json", R"({"image":"art/gone"})",
       "sprite Gone names image \"art/gone\", which is not an image of the bundle"},
      {"sprite of a sprite", "common/Text.sprite.json", R"({"image":"Icon"})",
       "sprite Text names image"},
  };
  for (const auto& c : cases) {
    SetUp();  // fresh tree
    lhtest::writeFile(src / c.file, c.text);
    EXPECT_EQ(pack(dir.path() / "out"), 1) << c.what;
    EXPECT_NE(stderrText.find(c.message), std::string::npos) << c.what << ": " << stderrText;
    // The next SetUp would not remove an added file such as ui/Broken.prefab.json, and the cases
    // after it would then fail for that file's reason instead of their own.
    fs::remove(src / c.file);
  }
}

// A bundle name is a path below --out; one that would lead out of it, or names a folder, is
// refused before anything is written.
TEST_F(BundlePackTest, NamesThatLeaveTheOutputFolderAreRefused) {
  // Two levels deep, so that names climbing out still land inside the temporary folder, where the
  // test can look for them: ../escaped.ab would be deep/escaped.ab, and ../../escaped.ab would be
  // escaped.ab beside it.
  const fs::path out = dir.path() / "deep" / "out";
  // Joining an absolute path to a folder with std::filesystem yields the absolute path alone, so
  // such a name would ignore --out altogether.
  const std::string absolute = (dir.path() / "abs.ab").string();
  // Not all of these climb out: sub/./x.ab and sub//x.ab would stay below the output folder but
  // are refused too, as are names that stand for a folder.
  const std::string names[] = {"../escaped.ab",
                               "../../escaped.ab",
                               "sub/../../escaped.ab",
                               absolute,
                               "sub/./x.ab",
                               "sub//x.ab",
                               "sub/",
                               ".",
                               ".."};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    // Written by the JSON library, so that the characters of the absolute path are escaped as JSON
    // needs.
    lhtest::writeFile(src / "base" / "bundle.json", nlohmann::json{{"name", name}}.dump());
    EXPECT_EQ(pack(out), 1);
    EXPECT_NE(stderrText.find((src / "base" / "bundle.json").string() + ": name \"" + name),
              std::string::npos)
        << stderrText;
    EXPECT_FALSE(fs::exists(dir.path() / "deep" / "escaped.ab"));
    EXPECT_FALSE(fs::exists(dir.path() / "escaped.ab"));
    EXPECT_FALSE(fs::exists(absolute));
    // The other two bundles are in order, yet not even the output folder may exist after the
    // refusal.
    EXPECT_FALSE(fs::exists(out));
  }
  // The counterpart: a name with plain folder parts is accepted. The declaration of common has to
  // follow the new name, or it would depend on an unknown bundle.
  lhtest::writeFile(src / "base" / "bundle.json", R"({"name": "sub/inner/base.ab"})");
  lhtest::writeFile(src / "common" / "bundle.json",
                    R"({"name":"shared/common.ab","dependencies":["sub/inner/base.ab"]})");
  ASSERT_EQ(pack(out), 0) << stderrText;
  EXPECT_TRUE(fs::exists(out / "sub" / "inner" / "base.ab"));
}

// Levels of two bundles, each depending on both of the level below: every path through the
// ladder reaches the bottom, so a walk that follows each path again never ends. The lists
// hold each bundle below once, deepest first.
TEST_F(BundlePackTest, SharedDependenciesAreWalkedOnce) {
  const fs::path ladder = dir.path() / "ladder";
  // Each step down offers two bundles, so the top one has 2 to the power of 39 paths to the bottom
  // level, far too many to follow one by one.
  constexpr int kLevels = 40;
  const auto bundle = [](int level, char side) {
    return "L" + std::to_string(level) + side + ".ab";
  };
  for (int level = 0; level < kLevels; ++level) {
    for (const char side : {'a', 'b'}) {
      nlohmann::json decl{{"name", bundle(level, side)}};
      decl["dependencies"] = nlohmann::json::array();
      // The JSON library makes an array of a braced list of plain strings; a list of pairs that
      // start with a string would become an object.
      if (level > 0) decl["dependencies"] = {bundle(level - 1, 'a'), bundle(level - 1, 'b')};
      // The folder is called 0a while its bundle is L0a.ab, so dependencies are matched by
      // declared name and not by folder.
      const fs::path folder = ladder / (std::to_string(level) + side);
      lhtest::writeFile(folder / "bundle.json", decl.dump());
      lhtest::writeFile(folder / "note.txt", "level " + std::to_string(level));
    }
  }
  // pack() reads this member, so the ladder is packed in place of the fixture's tree.
  src = ladder;
  ASSERT_EQ(pack(dir.path() / "out"), 0) << stderrText;
  std::string error;
  auto mf = engine::AssetBundle::loadFromFile((dir.path() / "out" / "game.mfest").string(), &error);
  ASSERT_TRUE(mf) << error;
  auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(
      mf->loadAsset(engine::AssetBundleManifest::kAssetName));
  ASSERT_TRUE(manifest);
  std::vector<std::string> below;
  // Stops below the top level: a bundle is not among its own dependencies, and its neighbour on
  // the same level is not below it. That leaves 39 levels of two, 78 names.
  for (int level = 0; level < kLevels - 1; ++level) {
    below.push_back(bundle(level, 'a'));
    below.push_back(bundle(level, 'b'));
  }
  EXPECT_EQ(manifest->getAllDependencies(bundle(kLevels - 1, 'b')), below);
  // The first four names are L0a, L0b, L1a and L1b, which is the full list for a bundle of level
  // 2.
  below.resize(4);
  EXPECT_EQ(manifest->getAllDependencies(bundle(2, 'a')), below);
}

TEST_F(BundlePackTest, ListPrintsTheIndex) {
  ASSERT_EQ(pack(dir.path() / "out"), 0) << stderrText;
  testing::internal::CaptureStdout();
  EXPECT_EQ(runPack({"--list", (dir.path() / "out" / "ui.ab").string()}), 0);
  const std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_NE(listing.find("\"name\": \"ui.ab\""), std::string::npos) << listing;
  EXPECT_NE(listing.find("data/table\t3 bytes"), std::string::npos) << listing;
  // A file that is no bundle has to give exit code 1 and some message; the wording is left open.
  dir.write("junk.ab", "junk");
  testing::internal::CaptureStderr();
  EXPECT_EQ(runPack({"--list", (dir.path() / "junk.ab").string()}), 1);
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

// A 3 × 2 PNG.
std::string pngBytes() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
  std::string out;
  // Cairo takes a plain function pointer, so the lambda captures nothing and gets the string
  // through the closure argument. It appends, because the PNG may arrive in several pieces.
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return out;
}

// `png` with its header claiming another size (and its header's check sum made to match).
std::string claiming(std::string png, std::uint32_t width, std::uint32_t height) {
  // PNG numbers have their highest byte first: 60000 is written as 00 00 EA 60.
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  // Has to come after both sizes are written, because the sum covers them: 4 bytes of chunk type
  // and 13 of header, from offset 12 up to the sum itself at 29. With a stale sum, an image could
  // be refused for that and not for its size.
  put(29, static_cast<std::uint32_t>(
              crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));  // "IHDR" + body
  return png;
}

// The host decodes an image when it draws it; what it would refuse then is refused when
// packing, not found in the game.
TEST_F(BundlePackTest, ImagesAreDecodedWhenPacked) {
  const std::string png = pngBytes();
  // The first image is refused for its claimed size, with that size in the message. Of the other
  // two, one is cut 7 bytes after its header chunk and one claims 200 rows with data for 2; for
  // these the test asks just that the message names the file.
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"a header of 60000 x 60000 over a few pixels", claiming(png, 60000, 60000),
       "art/huge.png: image of 60000x60000 pixels is larger than"},
      {"cut short after its header", png.substr(0, 40), "art/huge.png: "},
      {"a header claiming more rows than it holds", claiming(png, 3, 200), "art/huge.png: "},
  };
  for (const auto& c : cases) {
    SetUp();
    lhtest::writeFile(src / "common" / "art" / "huge.png", c.bytes);
    EXPECT_EQ(pack(dir.path() / "out"), 1) << c.what;
    EXPECT_NE(stderrText.find(c.message), std::string::npos) << c.what << ": " << stderrText;
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "shared" / "common.ab")) << c.what;
    fs::remove(src / "common" / "art" / "huge.png");
  }
  // The unchanged PNG at the same path packs, which shows that the refusals came from the bytes
  // and not from the file's name or place.
  lhtest::writeFile(src / "common" / "art" / "huge.png", png);
  EXPECT_EQ(pack(dir.path() / "out"), 0) << stderrText;
}

TEST_F(BundlePackTest, SpritesAreCutFromImagesOfTheirBundle) {
  const std::string png = pngBytes();
  lhtest::writeFile(src / "common" / "art" / "coin.png", png);
  // Without a size of its own the sprite takes the whole image, 3 x 2. Half, written next, states
  // 1 x 2.
  lhtest::writeFile(src / "common" / "Coin.sprite.json", R"({"image":"art/coin"})");
  lhtest::writeFile(src / "common" / "Half.sprite.json",
                    R"({"image":"art/coin","width":1,"height":2,"pixelsPerUnit":50})");
  ASSERT_EQ(pack(dir.path() / "out"), 0) << stderrText;
  std::string error;
  auto bundle =
      engine::AssetBundle::loadFromFile((dir.path() / "out/shared/common.ab").string(), &error);
  ASSERT_TRUE(bundle) << error;
  std::map<std::string, std::string> kinds;
  for (const auto& a : bundle->index().assets)
    kinds[a.name] = engine::AssetBundleIndex::kindName(a.kind);
  EXPECT_EQ(kinds["art/coin"], "image");
  EXPECT_EQ(kinds["Coin"], "sprite");
  struct Case {
    const char* name;
    float width, height;
  };
  for (const Case& c : {Case{"Coin", 3, 2}, Case{"Half", 1, 2}}) {
    auto asset = bundle->loadAsset(c.name);
    ASSERT_TRUE(asset) << c.name;
    auto sprite = engine::Sprite::fromAsset(*asset);
    ASSERT_TRUE(sprite) << c.name;
    EXPECT_EQ(sprite->imageName(), "art/coin");
    EXPECT_EQ(sprite->width(), c.width) << c.name;
    EXPECT_EQ(sprite->height(), c.height) << c.name;
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(sprite->texture());
    ASSERT_TRUE(texture) << c.name;
    // The texture is the full image for both sprites; the cut shows in the sprite's own size
    // alone.
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    ASSERT_TRUE(texture->encodedImage());
    // The packed image is the source file byte for byte, not encoded again.
    EXPECT_EQ(*texture->encodedImage(), png);
  }
  // The image asset itself is still there to take.
  auto image = bundle->loadAsset("art/coin");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->data(), png);

  testing::internal::CaptureStdout();
  EXPECT_EQ(runPack({"--list", (dir.path() / "out/shared/common.ab").string()}), 0);
  const std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_NE(listing.find("\"type\": \"image\""), std::string::npos) << listing;
  EXPECT_NE(listing.find("art/coin\t" + std::to_string(png.size()) + " bytes\tpng 3x2"),
            std::string::npos)
      << listing;
}

TEST_F(BundlePackTest, ABundleWhoseImageIsNotOneDoesNotLoad) {
  engine::AssetBundleIndex index;
  index.name = "bad.ab";
  index.assets.push_back({"pic", engine::AssetBundleIndex::Kind::Image, "pic.png", {}});
  const fs::path file = dir.path() / "bad.ab";
  std::string error;
  // Uses the writer directly, since packing would refuse such an image. The writer accepts it, and
  // the error has to come from reading. The text opens with the first four bytes of a real PNG, so
  // looking at those alone would not be enough to refuse it.
  ASSERT_TRUE(engine::AssetBundleWriter::write(file.string(), index,
                                               {{"pic.png", "\x89PNG but not really"}}, &error))
      << error;
  EXPECT_FALSE(engine::AssetBundle::readFile(file.string(), &error));
  // The message names the asset, pic, and not its entry pic.png.
  EXPECT_NE(error.find("pic is not a PNG or JPEG image"), std::string::npos) << error;
}

}  // namespace
