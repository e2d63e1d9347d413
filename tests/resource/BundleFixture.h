/*
 * Gives bundle tests a temporary writable directory and helpers that put real archives into it. A
 * test describes its assets as plain values; writeBundle turns them into an index plus a map of
 * entry bytes and passes both to the archive writer, and the other write helpers go through it.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/AssetBundleWriter.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "resource/FileUtil.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TempDir.h"

namespace lhtest {

struct BundleAsset {
  std::string name;
  std::string type;     // index type name
  std::string content;  // entry bytes (types with an entry)
  nlohmann::json properties = nlohmann::json::object();
};

// Bundles written into "<writable>/android/" as the manager looks them up.
class BundleFixture : public ::testing::Test {
 protected:
  // The directories are global settings, so both are set here before a test writes or loads a
  // bundle; the read-only one is cleared so that no earlier value is searched.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    Core::Resource::FileUtil::SetReadOnlyDirectory("");
    Core::Resource::FileUtil::SetWriteDirectory(dir.root());
    std::filesystem::create_directories(dir.path() / "android");
  }
  void TearDown() override {
    engine::Engine::reset();
    Core::Resource::FileUtil::SetWriteDirectory("");
  }

  std::string bundlePath(const std::string& name) const {
    return (dir.path() / "android" / name).string();
  }

  void writeBundle(const std::string& name, const std::vector<BundleAsset>& assets,
                   std::vector<std::string> deps = {}) {
    engine::AssetBundleIndex index;
    index.name = name;
    index.dependencies = std::move(deps);
    std::map<std::string, std::string> entries;
    for (const auto& a : assets) {
      engine::AssetBundleIndex::Entry e;
      e.name = a.name;
      // The type must be a name that kindFromName knows, because the result is dereferenced
      // directly.
      e.kind = *engine::AssetBundleIndex::kindFromName(a.type);
      e.properties = a.properties;
      // For kinds without an entry the content is ignored and only the properties reach the index.
      if (engine::AssetBundleIndex::hasEntry(e.kind)) {
        e.entry = "assets/" + a.name;
        entries[e.entry] = a.content;
      }
      index.assets.push_back(std::move(e));
    }
    // A bundle name may contain a folder, as in vesk/lw.ab, which needs android/vesk to exist
    // first.
    std::filesystem::create_directories(std::filesystem::path(bundlePath(name)).parent_path());
    std::string error;
    ASSERT_TRUE(engine::AssetBundleWriter::write(bundlePath(name), index, entries, &error))
        << error;
  }
  // A plain bundle with one text asset "hello".
  void writeSimple(const std::string& name, std::vector<std::string> deps = {}) {
    writeBundle(name, {{"hello", "text", "hi from " + name}}, std::move(deps));
  }
  void writeManifest(const std::string& name,
                     const std::vector<engine::AssetBundleManifest::Bundle>& bundles) {
    writeBundle(name, {{engine::AssetBundleManifest::kAssetName, "manifest",
                        engine::AssetBundleManifest::toJsonText(bundles)}});
  }

  // Engine time advances by 1/30 s per frame whatever the real time; the short sleep lets other
  // threads run in between.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine::Engine::instance().step(1.0 / 30);
    }
  }

  TempDir dir;
};

}  // namespace lhtest
