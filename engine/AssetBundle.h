#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/AssetBundleIndex.h"
#include "engine/Object.h"

namespace engine {

class AssetBundle;
struct AssetScope;

// One asset taken from a bundle. Text and byte assets hold their content, templates and
// scenes their JSON, sprites, audio clips and materials their properties.
class Asset : public Object {
 public:
  using Kind = AssetBundleIndex::Kind;
  Asset(std::string name, Kind kind, std::string data, nlohmann::json properties);
  // Bytes, and their parsed JSON, shared with other assets naming the same entry.
  Asset(std::string name, Kind kind, std::shared_ptr<const std::string> data,
        std::shared_ptr<const nlohmann::json> json);
  ~Asset() override = default;

  Kind kind() const { return kind_; }
  const char* kindName() const { return AssetBundleIndex::kindName(kind_); }
  // Text and bytes: the content; templates, scenes, the manifest: the JSON text.
  const std::string& data() const { return *data_; }
  // The same bytes, for another asset that carries them (a sprite cut from an image).
  const std::shared_ptr<const std::string>& sharedData() const { return data_; }
  // Templates and scenes: the parsed JSON; records: their properties.
  const nlohmann::json& json() const { return *json_; }
  // A scene-object template (SceneBuilder's object form).
  bool isTemplate() const { return kind_ == Kind::Template; }
  // Destroyed by an unload that asked for it: content dropped.
  bool released() const { return released_; }
  void release();
  // The bundle it was taken from (null once that is gone, or for an asset made in code).
  std::shared_ptr<AssetBundle> bundle() const { return bundle_.lock(); }
  void setBundle(std::weak_ptr<AssetBundle> b) { bundle_ = std::move(b); }

 private:
  Kind kind_;
  std::weak_ptr<AssetBundle> bundle_;
  std::shared_ptr<const std::string> data_;     // never null
  std::shared_ptr<const nlohmann::json> json_;  // never null
  bool released_ = false;
};

// The asset "AssetBundleManifest" of a manifest bundle: every bundle name and, per bundle, all
// its dependencies (direct and indirect) in load order. Its entry is JSON:
//   {"bundles": [{"name": "ui.ab", "dependencies": ["common.ab"]}, ...]}
class AssetBundleManifest : public Asset {
 public:
  static constexpr const char* kAssetName = "AssetBundleManifest";
  struct Bundle {
    std::string name;
    std::vector<std::string> dependencies;
  };
  // Null with `error` when the text is not a manifest.
  static std::shared_ptr<AssetBundleManifest> parse(const std::string& text, std::string* error);
  AssetBundleManifest(std::string text, std::vector<Bundle> bundles);

  std::vector<std::string> getAllAssetBundles() const;
  std::vector<std::string> getAllDependencies(const std::string& bundle) const;
  const std::vector<Bundle>& bundles() const { return bundles_; }
  static std::string toJsonText(const std::vector<Bundle>& bundles);

 private:
  std::vector<Bundle> bundles_;
};

// A loaded bundle file: a zip archive with "bundle.index.json" and the entries it names.
// Every entry is read and checked when the bundle loads; assets are made on first take and
// the same object is handed out again. Scenes of a bundle are registered with the
// SceneManager by name when it loads (main thread).
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  // What a worker reads from an archive, before it becomes a bundle on the main thread.
  struct Contents {
    AssetBundleIndex index;
    // asset name -> entry bytes, shared by the assets that name one entry
    std::map<std::string, std::shared_ptr<const std::string>> entries;
  };

  // The most a bundle may inflate, in MiB, summed over its distinct entries.
  static constexpr const char* kInflateLimitSetting = "bundle.maxInflatedMiB";
  static constexpr std::uint64_t kDefaultInflateMiB = 512;
  // That limit in bytes, from the settings. Main thread.
  static std::uint64_t inflateLimit();

  // Reads an archive held in memory; nullopt with `error` when it is not a readable bundle
  // (not a zip, truncated, checksum mismatch, bad index, an entry missing, nested too deep,
  // more than `inflateLimit` bytes inflated). Any thread.
  static std::optional<Contents> read(const std::string& archive, std::string* error,
                                      std::uint64_t inflateLimit = kDefaultInflateMiB << 20);
  // Reads a file (bare path or file:// URL). Any thread.
  static std::optional<Contents> readFile(const std::string& location, std::string* error,
                                          std::uint64_t inflateLimit = kDefaultInflateMiB << 20);
  // Main thread: the bundle of read contents (registers its scenes).
  static std::shared_ptr<AssetBundle> create(Contents contents);
  // Main thread: read + create in one go; null with `error` on failure.
  static std::shared_ptr<AssetBundle> loadFromFile(const std::string& location, std::string* error);

  const std::string& name() const { return contents_.index.name; }
  const std::vector<std::string>& dependencies() const { return contents_.index.dependencies; }
  const AssetBundleIndex& index() const { return contents_.index; }
  std::vector<std::string> getAllAssetNames() const;
  std::vector<std::string> getAllScenePaths() const;
  bool contains(const std::string& name) const;
  // The asset by name; null when the bundle has none of that name or is unloaded.
  std::shared_ptr<Asset> loadAsset(const std::string& name);
  std::vector<std::shared_ptr<Asset>> loadAllAssets();
  // Where the {"$asset": name} values of this bundle's templates and scenes are looked up: this
  // bundle, then its dependencies that are loaded (breadth first, in the order they are listed).
  AssetScope assetScope() const;
  // Drops the contents; with `unloadAllLoadedObjects` the assets already taken are released.
  void unload(bool unloadAllLoadedObjects);
  bool isUnloaded() const { return unloaded_; }

  // The build index of a scene registered from a bundle, by its name.
  static std::optional<int> sceneBuildIndex(const std::string& sceneName);

 private:
  explicit AssetBundle(Contents contents);
  Contents contents_;
  std::map<std::string, std::size_t, std::less<>> byName_;  // position in the index
  std::map<std::string, std::shared_ptr<Asset>> taken_;
  // Templates and scenes naming one entry share its document while any of them is held.
  std::map<std::string, std::weak_ptr<const nlohmann::json>> parsed_;
  bool unloaded_ = false;
};

// A bundle file being read on a worker thread; the result is set on the main thread at the
// start of a frame (see LocalCompletion: in deterministic runs, always the frame after the one it
// was started in), so isDone() turns true in a frame. Dropping it waits for the worker.
//   auto req = AssetBundleCreateRequest::start(location);  co_await req;
class AssetBundleCreateRequest {
 public:
  static std::shared_ptr<AssetBundleCreateRequest> start(std::string location);
  ~AssetBundleCreateRequest();
  AssetBundleCreateRequest(const AssetBundleCreateRequest&) = delete;
  AssetBundleCreateRequest& operator=(const AssetBundleCreateRequest&) = delete;

  bool isDone() const;
  // Null when the load failed; error() then says why.
  std::shared_ptr<AssetBundle> assetBundle() const;
  std::string error() const;
  const std::string& location() const { return location_; }

 private:
  explicit AssetBundleCreateRequest(std::string location) : location_(std::move(location)) {}
  struct Shared;
  std::string location_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace engine
