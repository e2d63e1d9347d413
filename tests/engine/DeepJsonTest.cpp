// Documents nested past the limit are refused while parsing, before anything copies or walks
// them: a million-deep template would otherwise overflow the stack.
#include <gtest/gtest.h>

#include <string>

#include "engine/AssetBundle.h"
#include "engine/AssetBundleIndex.h"
#include "engine/AssetBundleWriter.h"
#include "engine/BoundedJson.h"
#include "engine/JsonUtility.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::BoundedJson;

namespace {

// `depth` arrays, one inside the other, around `inner`.
std::string arrays(std::size_t depth, const std::string& inner = "0") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

// A scene-object template whose children nest `depth` objects deep.
std::string objectChain(std::size_t depth) {
  // Each link opens an object and its children array, so n links around the innermost {} nest 2n +
  // 1 levels.
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += R"({"name":"n","children":[)";
  text += "{}";
  for (std::size_t i = 0; i < depth; ++i) text += "]}";
  return text;
}

}  // namespace

TEST(BoundedJsonTest, DepthCountsArraysAndObjectsButNotBracketsInStrings) {
  struct Case {
    std::string name, text;
    bool ok;
    bool tooDeep;
  };
  std::string objects;
  // 257 objects, one past the limit of 256, show that objects count just as arrays do.
  for (int i = 0; i < 257; ++i) objects += R"({"a":)";
  objects += "1" + std::string(257, '}');
  // In the last case arrays(300) is 601 characters long: 300 opening brackets, the 0 and 300
  // closing ones. The first 400 keep all the opening brackets but only 99 closing ones, so the
  // text is both too deep and unfinished. The depth error wins, because the 257th bracket is read
  // before the text breaks off.
  const Case cases[] = {
      {"at the limit", arrays(BoundedJson::kMaxDepth), true, false},
      {"one past it", arrays(BoundedJson::kMaxDepth + 1), false, true},
      {"a million deep", arrays(1000000), false, true},
      {"objects past it", objects, false, true},
      {"brackets in a string", "[\"" + std::string(5000, '[') + "\"]", true, false},
      {"escaped quote in a string", R"(["\"[[[", [1]])", true, false},
      {"not JSON", "[1,", false, false},
      {"deep and broken", arrays(300).substr(0, 400), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string parseError, acceptError;
    const auto value = BoundedJson::parse(c.text, &parseError);
    EXPECT_EQ(!value.is_discarded(), c.ok);
    EXPECT_EQ(BoundedJson::accept(c.text, &acceptError), c.ok);
    if (c.ok) continue;
    // Compared both ways, so that "[1," must give an ordinary parse error and not the depth
    // message.
    EXPECT_EQ(parseError == BoundedJson::tooDeep(), c.tooDeep) << parseError;
    EXPECT_EQ(acceptError, parseError);
  }
  EXPECT_EQ(BoundedJson::parse(R"({"a":[1,{"b":"c"}]})"),
            nlohmann::json::parse(R"({"a":[1,{"b":"c"}]})"));
  EXPECT_FALSE(engine::JsonUtility::parse(arrays(100000)).value.has_value());
}

// Takes the engine reset from EngineTest; a type of its own gives these tests their own suite
// name.
class DeepJsonTest : public enginetest::EngineTest {};

TEST_F(DeepJsonTest, DeepTemplatesAndScenesAreRefusedAndShallowOnesBuild) {
  lhtest::LogCapture log;
  EXPECT_EQ(engine::instantiate(std::string_view(arrays(1000000))), nullptr);
  EXPECT_TRUE(log.contains("instantiate: template is not valid JSON: nested deeper than 256"));
  EXPECT_EQ(engine::instantiate(std::string_view(objectChain(200000))), nullptr);

  // 120 objects deep is 241 levels of JSON: within the limit, and every level is built.
  auto go = engine::instantiate(std::string_view(objectChain(120)));
  ASSERT_NE(go, nullptr);
  std::size_t levels = 0;
  // Counts the objects that have a child: the 120 links do, the innermost {} does not.
  for (engine::Transform* t = &go->transform(); t->childCount() > 0; t = t->getChild(0)) ++levels;
  EXPECT_EQ(levels, 120u);

  // Drops the messages from the templates above, which carry the same words and would satisfy the
  // check below by themselves.
  log.clear();
  engine::SceneManager::registerBuiltinScene(
      0, R"({"name":"Deep","objects":[)" + objectChain(200000) + "]}");
  EXPECT_TRUE(engine::SceneManager::loadScene(0));
  EXPECT_EQ(engine::SceneManager::activeScene().rootCount(), 0u);
  EXPECT_TRUE(log.contains("nested deeper than 256 levels")) << "the scene says why it is empty";
}

TEST_F(DeepJsonTest, BundlesWithDeepIndexesOrTemplatesFailToLoad) {
  std::string error;
  // The depth sits in the properties of one asset, so a value buried in an otherwise ordinary
  // index counts too.
  EXPECT_FALSE(engine::AssetBundleIndex::parse(
      R"({"format":1,"name":"x.ab","assets":[{"name":"a","type":"sprite","properties":{"p":)" +
          arrays(300000) + "}}]}",
      &error));
  EXPECT_NE(error.find("nested deeper than 256"), std::string::npos) << error;

  lhtest::TempDir dir;
  // Writes a bundle holding one asset of the given kind and returns its path. The write itself
  // must succeed with the deep content, so that the refusal comes from loading. The kind has to be
  // a name kindFromName knows, because its result is dereferenced directly.
  const auto write = [&](const std::string& file, const std::string& kind,
                         const std::string& content) {
    engine::AssetBundleIndex index;
    index.name = file;
    index.assets.push_back({"Deep", *engine::AssetBundleIndex::kindFromName(kind), "a/deep", {}});
    const std::string path = (dir.path() / file).string();
    EXPECT_TRUE(engine::AssetBundleWriter::write(path, index, {{"a/deep", content}}, &error))
        << error;
    return path;
  };
  for (const char* kind : {"template", "scene", "manifest"}) {
    SCOPED_TRACE(kind);
    // The string is shared by all passes; a message left by the kind before would satisfy the
    // check below.
    error.clear();
    const std::string deep = std::string(kind) == "template" ? arrays(1000000)
                             : std::string(kind) == "scene"
                                 ? R"({"objects":[)" + objectChain(100000) + "]}"
                                 : R"({"bundles":)" + arrays(100000) + "}";
    EXPECT_EQ(
        engine::AssetBundle::loadFromFile(write(std::string(kind) + ".ab", kind, deep), &error),
        nullptr);
    EXPECT_NE(error.find("nested deeper than 256"), std::string::npos) << error;
  }
}
