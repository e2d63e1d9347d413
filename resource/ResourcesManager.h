#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "host/PersistentSingleton.h"
#include "resource/AssetBundleInfo.h"
#include "resource/LoadABType.h"
#include "resource/LoadAssetRequest.h"

namespace Core::Resource {

// Loads bundles by manifest name with their dependencies, counts their takers and unloads them
// when the count falls to zero. Bundle files are "<platform>/<name>" with the writable copy
// winning. Main thread only; the waiting is done by routines of this component.
class ResourcesManager : public Core::PersistentSingleton<ResourcesManager> {
 public:
  static constexpr const char* kLuaManifest = "lu_mf.mfest";
  static constexpr const char* kLuaBundle = "vesk/lw.ab";

  ResourcesManager();

  std::map<std::string, std::vector<std::string>> allDependenciesMap;
  std::map<std::string, std::string> allABNameMap;
  std::map<std::string, AssetBundleInfo> mLoadedAssetBundles;
  std::map<std::string, std::list<LoadAssetRequest>> mLoadRequests;
  std::map<std::string, bool> dependLoadRequests;
  std::string platform_str;
  std::shared_ptr<engine::AssetBundle> luaBundle;

  void Initialize(const std::string& platform, const std::string& manifestName,
                  std::function<void(const std::string&)> done);
  void initLuaAssetsBundle(std::function<void(std::shared_ptr<engine::AssetBundle>)> callback);
  void PreLoadAssetsBundle(const std::string& name, std::function<void(const std::string&)> cb,
                           LoadABType type);
  void loadAssetsBundle(const std::string& name,
                        std::function<void(std::shared_ptr<engine::AssetBundle>)> cb,
                        LoadABType type);
  void LoadPrefab(const std::string& abName, const std::string& assetName,
                  std::function<void(const AssetList&)> cb, bool isScene,
                  std::function<void()> onFailed = {});
  void LoadPrefab(const std::string& abName, const std::vector<std::string>& assetNames,
                  std::function<void(const AssetList&)> cb);
  void LoadAsset(const std::string& abName, const std::vector<std::string>& assetNames,
                 std::function<void(const AssetList&)> cb, LoadABType type, bool needAllAssets,
                 std::function<void()> onFailed = {});

  std::string GetRealAssetPath(const std::string& name) const;
  // The bundle's entry when it and every one of its dependencies are loaded; else null.
  AssetBundleInfo* GetLoadedAssetBundle(const std::string& name);
  // Releases one reference of the bundle and of each dependency; true when the bundle itself
  // was unloaded.
  bool UnloadAssetBundle(const std::string& name, bool isThorough);

  void clearInfo() override;

 private:
  // The end of a bundle load routine, for another routine to wait on.
  struct Finished {
    bool done = false;
    bool isDone() const { return done; }
  };
  engine::Routine OnLoadAsset(std::string abName, LoadABType type);
  engine::Routine OnLoadAssetBundle(std::string abName, LoadABType type,
                                    std::function<void(const std::string&)> cb,
                                    std::shared_ptr<Finished> finished);
  // Starts the bundle load routine; `finished` turns true when it ends.
  std::shared_ptr<Finished> startBundleLoad(const std::string& abName, LoadABType type,
                                            std::function<void(const std::string&)> cb);
  bool releaseOne(const std::string& name, bool isThorough);
};

}  // namespace Core::Resource
