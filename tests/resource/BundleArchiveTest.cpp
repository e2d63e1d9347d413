/*
 * Tests the bundle archive from both ends: bundles are written through the fixture, then loaded as
 * assets, read as raw zip bytes, or damaged and offered to the reader. The small zip parser here
 * works on the bytes directly, so the check of the stored times does not lean on the reader under
 * test. Failure cases expect both an empty result and a reason in the error string. The last test
 * covers the same load done asynchronously, where results appear only once frames run.
 */
#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/resource/BundleFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using lhtest::BundleFixture;

// Reads in binary mode, so the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class BundleArchiveTest : public BundleFixture {};

TEST_F(BundleArchiveTest, EveryKindOfAssetRoundTrips) {
  // The blob is built with an explicit length of 3 because it starts with a zero byte, where a
  // plain literal would end. The last three assets have no content, only properties.
  writeBundle("all.ab",
              {{"note", "text", "héllo"},
               {"blob", "bytes", std::string("\0\x01\xff", 3)},
               {"Crate", "template", R"({"name":"Crate","children":[{"name":"Lid"}]})"},
               {"Level1", "scene", R"({"objects":[{"name":"Ground"}]})"},
               {"Icon", "sprite", "", {{"width", 32}, {"atlas", "ui"}}},
               {"Boom", "audio", "", {{"length", 1.5}}},
               {"Metal", "material", "", {{"shader", "Standard"}}}},
              {"common.ab"});
  std::string error;
  auto b = engine::AssetBundle::loadFromFile("file://" + bundlePath("all.ab"), &error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(b->name(), "all.ab");
  EXPECT_EQ(b->dependencies(), std::vector<std::string>{"common.ab"});
  EXPECT_EQ(b->getAllAssetNames().size(), 7u);
  EXPECT_EQ(b->getAllScenePaths(), std::vector<std::string>{"Level1"});
  EXPECT_EQ(b->loadAsset("note")->data(), "héllo");
  EXPECT_EQ(b->loadAsset("blob")->data(), std::string("\0\x01\xff", 3));
  auto crate = b->loadAsset("Crate");
  EXPECT_TRUE(crate->isTemplate());
  EXPECT_EQ(crate->json()["children"][0]["name"], "Lid");
  EXPECT_EQ(b->loadAsset("Icon")->json()["atlas"], "ui");
  EXPECT_EQ(b->loadAsset("Boom")->kind(), engine::Asset::Kind::Audio);
  EXPECT_EQ(b->loadAsset("Metal")->json()["shader"], "Standard");
  EXPECT_EQ(b->loadAsset("missing"), nullptr);
  EXPECT_EQ(b->loadAsset("note"), b->loadAsset("note")) << "a taken asset is handed out again";
  // Its scene is known to the scene manager by name.
  auto idx = engine::AssetBundle::sceneBuildIndex("Level1");
  ASSERT_TRUE(idx.has_value());
  // Loading by name works because the bundle registered its scene; the bundle's own object is not
  // passed in.
  ASSERT_TRUE(engine::SceneManager::loadScene("Level1"));
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "Level1");
  EXPECT_EQ(engine::SceneManager::activeScene().rootGameObjects().at(0)->name(), "Ground");
}

TEST_F(BundleArchiveTest, UnloadReleasesTakenAssetsOnlyWhenAsked) {
  writeBundle("a.ab", {{"x", "text", "one"}, {"y", "text", "two"}});
  std::string error;
  // Two separate bundles are opened from one file, so each can be unloaded in its own way without
  // touching the other's assets.
  auto kept = engine::AssetBundle::loadFromFile(bundlePath("a.ab"), &error);
  auto gone = engine::AssetBundle::loadFromFile(bundlePath("a.ab"), &error);
  ASSERT_TRUE(kept && gone) << error;
  auto x1 = kept->loadAsset("x");
  auto x2 = gone->loadAsset("x");
  kept->unload(false);
  gone->unload(true);
  EXPECT_FALSE(x1->released());
  EXPECT_EQ(x1->data(), "one");
  EXPECT_TRUE(x2->released());
  // The pointer to a released asset stays usable, but its data reads as empty.
  EXPECT_EQ(x2->data(), "");
  // This asset was not taken before the unload, so it can no longer be had, even though the unload
  // spared the taken ones.
  EXPECT_EQ(kept->loadAsset("y"), nullptr);
  EXPECT_TRUE(kept->loadAllAssets().empty());
}

// The time stamps an archive stores for one entry: DOS date and time in its local header and
// in its central directory record, and the ids of the extra fields of both (some of which
// carry times of their own).
struct StoredTimes {
  std::string name;
  std::uint16_t localDate, localTime, centralDate, centralTime;
  std::vector<std::uint16_t> extraIds;
};

// Reads a little-endian number of up to four bytes, starting from the highest byte: 50 4b 01 02
// gives 0x02014b50. The use of at() makes an offset outside the file throw instead of reading past
// the end.
std::uint32_t le(const std::string& z, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(z.at(at + static_cast<std::size_t>(i)));
  return v;
}

// An extra area is a run of fields, each with a 2-byte id, a 2-byte size and that many bytes of
// data. A field of size 9 therefore moves the position by 13. The loop stops when fewer than 4
// bytes remain for another field header.
void addExtraIds(const std::string& z, std::size_t at, std::size_t size,
                 std::vector<std::uint16_t>& ids) {
  for (std::size_t p = at; p + 4 <= at + size; p += 4 + le(z, p + 2, 2))
    ids.push_back(static_cast<std::uint16_t>(le(z, p, 2)));
}

// Walks the central directory from the end record (the writer adds no archive comment).
std::vector<StoredTimes> storedTimes(const std::string& z) {
  std::vector<StoredTimes> out;
  // Without an archive comment the end record is exactly 22 bytes, so it can be found by counting
  // back from the end; the signature check below confirms the place.
  const std::size_t end = z.size() - 22;
  EXPECT_EQ(le(z, end, 4), 0x06054b50u) << "end of central directory";
  std::size_t at = le(z, end + 16, 4);
  for (std::uint32_t n = le(z, end + 10, 2); n > 0; --n) {
    EXPECT_EQ(le(z, at, 4), 0x02014b50u) << "central directory record";
    // All three lengths are needed to reach the next record, which starts after the 46 fixed bytes
    // plus these parts.
    const std::size_t nameSize = le(z, at + 28, 2), extraSize = le(z, at + 30, 2),
                      commentSize = le(z, at + 32, 2);
    StoredTimes t{z.substr(at + 46, nameSize),
                  0,
                  0,
                  static_cast<std::uint16_t>(le(z, at + 14, 2)),
                  static_cast<std::uint16_t>(le(z, at + 12, 2)),
                  {}};
    addExtraIds(z, at + 46 + nameSize, extraSize, t.extraIds);
    const std::size_t local = le(z, at + 42, 4);
    EXPECT_EQ(le(z, local, 4), 0x04034b50u) << "local header";
    t.localTime = static_cast<std::uint16_t>(le(z, local + 10, 2));
    t.localDate = static_cast<std::uint16_t>(le(z, local + 12, 2));
    // The local header has its own name and extra lengths, which need not match those of the
    // central record, so they are read again. Its ids join the same list.
    addExtraIds(z, local + 30 + le(z, local + 26, 2), le(z, local + 28, 2), t.extraIds);
    out.push_back(std::move(t));
    at += 46 + nameSize + extraSize + commentSize;
  }
  return out;
}

// Every entry carries the writer's fixed time (2000-01-01 00:00:00 UTC, kept as local DOS time
// as zip does) and no extra field with a time of its own, so the output cannot depend on the
// clock; two writes of the same input are the same bytes.
TEST_F(BundleArchiveTest, WriterOutputIsByteIdentical) {
  writeBundle("a.ab", {{"b", "text", "2"}, {"a", "text", "1"}});
  // The bytes are read now because the second write goes to the same path.
  const std::string first = slurp(bundlePath("a.ab"));
  writeBundle("a.ab", {{"b", "text", "2"}, {"a", "text", "1"}});
  EXPECT_EQ(first, slurp(bundlePath("a.ab")));

  const std::time_t fixed = 946684800;
  std::tm local{};
  // The expected value is worked out in the machine's own time zone, so the test holds wherever it
  // runs.
  ASSERT_NE(localtime_r(&fixed, &local), nullptr);
  // Years count from 1980 above bit 9, then come the month and the day. In UTC the date gives 20
  // << 9 | 1 << 5 | 1 = 10273.
  const auto dosDate = static_cast<std::uint16_t>((local.tm_year - 80) << 9 |
                                                  (local.tm_mon + 1) << 5 | local.tm_mday);
  // Seconds are stored in steps of two, since only five bits are left for them.
  const auto dosTime =
      static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  const auto entries = storedTimes(first);
  ASSERT_EQ(entries.size(), 3u);  // the index and the two assets
  for (const auto& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.localDate, dosDate);
    EXPECT_EQ(e.localTime, dosTime);
    EXPECT_EQ(e.centralDate, dosDate);
    EXPECT_EQ(e.centralTime, dosTime);
    for (const std::uint16_t id : e.extraIds) {
      EXPECT_NE(id, 0x5455) << "extended time stamp";
      EXPECT_NE(id, 0x000a) << "NTFS times";
      EXPECT_NE(id, 0x5855) << "Unix times";
    }
  }
}

TEST_F(BundleArchiveTest, DamagedFilesAreRefusedWithAReason) {
  writeBundle("good.ab", {{"big", "text", std::string(4000, 'q') + "tail"}});
  const std::string good = slurp(bundlePath("good.ab"));
  // One byte of the copy is changed at offset 30 + 10 + 5 = 45. The file keeps its length, so the
  // damage has to be noticed in the entry itself.
  std::string flipped = good;
  // Inside the first entry's compressed data (local header is 30 bytes + name).
  flipped[30 + std::string("assets/big").size() + 5] ^= 0x55;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not an archive", "hello, I am not a zip file at all"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"damaged entry", flipped},
  };
  for (const auto& c : cases) {
    // A new string for each case, so a reason left by an earlier one cannot pass for this one.
    std::string error;
    EXPECT_FALSE(engine::AssetBundle::read(c.bytes, &error).has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(engine::AssetBundle::readFile(bundlePath("nope.ab"), &error));
  EXPECT_NE(error.find("nope.ab"), std::string::npos) << error;
}

TEST_F(BundleArchiveTest, IndexReaderRejectsMalformedIndexes) {
  // Each text breaks one rule: the root must be an object, the format 1, and name and assets
  // present; the type must be known, a text needs an entry, properties must be an object, names
  // must be unique even across types, and dependencies must be a list.
  const char* bad[] = {
      "[]",
      R"({"format":2,"name":"a","assets":[]})",
      R"({"format":1,"assets":[]})",
      R"({"format":1,"name":"a"})",
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"video","entry":"e"}]})",
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"text"}]})",
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"sprite","properties":3}]})",
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"sprite"},{"name":"x","type":"audio"}]})",
      R"({"format":1,"name":"a","dependencies":"b","assets":[]})",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(engine::AssetBundleIndex::parse(text, &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  // The counterpart to the list above: a sprite is valid without an entry or properties.
  auto ok = engine::AssetBundleIndex::parse(
      R"({"format":1,"name":"a","assets":[{"name":"x","type":"sprite"}]})", &error);
  ASSERT_TRUE(ok.has_value()) << error;
  EXPECT_EQ(ok->assets.at(0).kind, engine::AssetBundleIndex::Kind::Sprite);
}

TEST_F(BundleArchiveTest, AsyncLoadCompletesOnTheMainLoop) {
  writeSimple("s.ab");
  auto req = engine::AssetBundleCreateRequest::start(bundlePath("s.ab"));
  // The failing load runs beside the good one and must also reach the done state, with a null
  // bundle and an error naming the file.
  auto bad = engine::AssetBundleCreateRequest::start(bundlePath("missing.ab"));
  EXPECT_FALSE(req->isDone()) << "completion waits for a frame";
  ASSERT_TRUE(lhtest::pumpUntil([&] { return req->isDone() && bad->isDone(); }));
  ASSERT_NE(req->assetBundle(), nullptr) << req->error();
  EXPECT_EQ(req->assetBundle()->loadAsset("hello")->data(), "hi from s.ab");
  EXPECT_EQ(bad->assetBundle(), nullptr);
  EXPECT_NE(bad->error().find("missing.ab"), std::string::npos);
}

}  // namespace
