/*
 * Loads asset bundles in coroutines and serves asset requests from them. Initialize reads a
 * manifest first, which fills the name and dependency tables that later loads rely on. A request
 * is queued under its bundle name, a single routine per name loads the bundle after its
 * dependencies, and then answers the whole queue. The same queue also guards the bundle against
 * being unloaded while requests wait, and the reference counts decide when a release really
 * unloads it.
 */
#include "resource/ResourcesManager.h"

#include <chrono>

#include "engine/Log.h"
#include "host/AppConst.h"
#include "host/XDebug.h"
#include "resource/FileUtil.h"

namespace Core::Resource {

// The system type serves as the platform until Initialize sets another one.
ResourcesManager::ResourcesManager() : platform_str(AppConst::getSystemType()) {}

void ResourcesManager::Initialize(const std::string& platform, const std::string& manifestName,
                                  std::function<void(const std::string&)> done) {
  // Must be set before the load, because OnLoadAssetBundle puts it in front of the name: platform
  // "p" and manifest "m" give "p/m".
  platform_str = platform;
  LoadAsset(
      manifestName, {engine::AssetBundleManifest::kAssetName},
      [this, manifestName, done](const AssetList& assets) {
        // Null when nothing came or the asset is of another type. The tables then stay as they
        // were, yet done is still called.
        auto manifest = assets.empty()
                            ? nullptr
                            : std::dynamic_pointer_cast<engine::AssetBundleManifest>(assets[0]);
        if (manifest) {
          engine::Log::info(" 初始化 Manifest：" + manifestName + "  -" + "-" + "True");
          const auto started = std::chrono::steady_clock::now();
          auto names = manifest->getAllAssetBundles();
          engine::Log::info("这个manifest下有多少ab：" + manifestName + " -- " +
                            std::to_string(names.size()));
          for (const auto& name : names) {
            // Bundles without dependencies get no entry in allDependenciesMap, which the lookups
            // read as "nothing to wait for".
            auto deps = manifest->getAllDependencies(name);
            // A second Initialize without clearInfo replaces the entries.
            if (!deps.empty()) allDependenciesMap[name] = std::move(deps);
            allABNameMap[name] = name;
          }
          const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
          XDebug::Log("---解析资源名，耗时ms---" + std::to_string(ms));
        }
        if (done) done(manifestName);
      },
      LoadABType::Manifest, false);
}

void ResourcesManager::initLuaAssetsBundle(
    std::function<void(std::shared_ptr<engine::AssetBundle>)> callback) {
  // The manifest comes first so that the Lua bundle's dependencies are known when its own load
  // begins.
  Initialize(AppConst::getSystemType(), kLuaManifest, [this, callback](const std::string&) {
    loadAssetsBundle(
        kLuaBundle,
        [this, callback](std::shared_ptr<engine::AssetBundle> bundle) {
          luaBundle = bundle;
          if (callback) callback(bundle);
        },
        LoadABType::GameObj);
  });
}

void ResourcesManager::PreLoadAssetsBundle(const std::string& name,
                                           std::function<void(const std::string&)> cb,
                                           LoadABType type) {
  const std::string real = GetRealAssetPath(name);
  // An entry with a missing dependency counts as not loaded here, so the load is started again.
  if (GetLoadedAssetBundle(real)) {
    if (cb) cb(real);
    return;
  }
  startBundleLoad(real, type, std::move(cb));
}

void ResourcesManager::loadAssetsBundle(
    const std::string& name, std::function<void(std::shared_ptr<engine::AssetBundle>)> cb,
    LoadABType type) {
  const std::string real = GetRealAssetPath(name);
  if (auto* info = GetLoadedAssetBundle(real)) {
    if (cb) cb(info->mAssetBundle);
    return;
  }
  // The load routine reports failures through the same callback, so the entry is looked up again.
  // If the bundle or a dependency is missing, cb is not called.
  startBundleLoad(real, type, [this, cb](const std::string& loaded) {
    if (auto* info = GetLoadedAssetBundle(loaded); info && cb) cb(info->mAssetBundle);
  });
}

void ResourcesManager::LoadPrefab(const std::string& abName, const std::string& assetName,
                                  std::function<void(const AssetList&)> cb, bool /*isScene*/,
                                  std::function<void()> onFailed) {
  // With type Scene no assets are taken out of the bundle; cb gets an empty list and merely learns
  // that the bundle is ready.
  LoadAsset(abName, {assetName}, std::move(cb), LoadABType::Scene, false, std::move(onFailed));
}

void ResourcesManager::LoadPrefab(const std::string& abName,
                                  const std::vector<std::string>& assetNames,
                                  std::function<void(const AssetList&)> cb) {
  LoadAsset(abName, assetNames, std::move(cb), LoadABType::GameObj, false);
}

void ResourcesManager::LoadAsset(const std::string& abName,
                                 const std::vector<std::string>& assetNames,
                                 std::function<void(const AssetList&)> cb, LoadABType type,
                                 bool needAllAssets, std::function<void()> onFailed) {
  const std::string real = GetRealAssetPath(abName);
  LoadAssetRequest req{real, assetNames, needAllAssets, std::move(cb), type, std::move(onFailed)};
  // A key in mLoadRequests means that a routine for this bundle is running. Three requests in a
  // row thus start one routine and wait in one list.
  if (auto it = mLoadRequests.find(real); it != mLoadRequests.end()) {
    it->second.push_back(std::move(req));  // the running routine serves it
    return;
  }
  // Queued before the routine starts, since OnLoadAsset ends without a word if it finds no list.
  mLoadRequests[real].push_back(std::move(req));
  // This type is just handed down to the bundle loads; what each request receives depends on its
  // own loadABType.
  startRoutine(OnLoadAsset(real, LoadABType::GameObj));
}

// abName is taken by value because the coroutine frame must own it: a reference to the caller's
// string could dangle after the first co_await.
engine::Routine ResourcesManager::OnLoadAsset(std::string abName, LoadABType type) {
  AssetBundleInfo* info = GetLoadedAssetBundle(abName);
  if (!info) {
    auto finished = startBundleLoad(abName, type, {});
    co_await finished;
    // The wait ends after a failure as well, so success shows only in this second lookup.
    info = GetLoadedAssetBundle(abName);
    if (!info) {
      std::list<LoadAssetRequest> dropped;
      if (auto it = mLoadRequests.find(abName); it != mLoadRequests.end()) {
        // The list is taken out before the callbacks run. An onFailed that asks for the same
        // bundle again then starts a new routine and does not join a list that is being dropped.
        dropped = std::move(it->second);
        mLoadRequests.erase(it);
      }
      engine::Log::error("OnLoadAsset--- error >>>" + abName);
      for (auto& r : dropped)
        if (r.onFailed) r.onFailed();
      co_return;
    }
  }
  auto it = mLoadRequests.find(abName);
  if (it == mLoadRequests.end()) co_return;
  // Appending to a std::list keeps its iterators valid, and inserting other keys into the std::map
  // keeps this reference valid, so callbacks may queue more requests during the loop.
  std::list<LoadAssetRequest>& list = it->second;
  // The bundle stays loaded while its list is pending (a release then keeps it), but a callback
  // may release one of its dependencies and so make it unavailable: the rest of the list is
  // still served from it and counted on it.
  const std::shared_ptr<engine::AssetBundle> bundle = info->mAssetBundle;
  // Requests appended by callbacks of this pass are served in it too.
  for (auto r = list.begin(); r != list.end(); ++r) {
    AssetList result;
    if (r->loadABType != LoadABType::Scene) {
      if (r->needAllAssets) {
        result = bundle->loadAllAssets();
      } else {
        // Gives one entry per requested name, in the order asked for.
        for (const auto& n : r->assetNames) result.push_back(bundle->loadAsset(n));
      }
    }
    if (r->sharpFunc) {
      // Moved to a local, so the callback and what it captured are gone before the next request is
      // served.
      auto fn = std::move(r->sharpFunc);
      r->sharpFunc = nullptr;
      fn(result);
    }
    // Each served request counts as one reference, with or without a callback: three requests
    // raise the count by 3. The entry is looked up afresh because a callback has just run.
    if (auto loaded = mLoadedAssetBundles.find(abName); loaded != mLoadedAssetBundles.end())
      ++loaded->second.mReferencedCount;
  }
  // From here on releaseOne may unload the bundle, and the next LoadAsset starts a new routine.
  mLoadRequests.erase(abName);
}

std::shared_ptr<ResourcesManager::Finished> ResourcesManager::startBundleLoad(
    const std::string& abName, LoadABType type, std::function<void(const std::string&)> cb) {
  // Shared by the routine and the waiter, so it outlives whichever of them ends first.
  auto finished = std::make_shared<Finished>();
  startRoutine(OnLoadAssetBundle(abName, type, std::move(cb), finished));
  return finished;
}

engine::Routine ResourcesManager::OnLoadAssetBundle(std::string abName, LoadABType type,
                                                    std::function<void(const std::string&)> cb,
                                                    std::shared_ptr<Finished> finished) {
  const std::string location = FileUtil::GetWWWFixPath(platform_str + "/" + abName);
  // Marks the load as running, so that a bundle depending on this one does not start it a second
  // time.
  dependLoadRequests[abName] = true;
  if (auto deps = allDependenciesMap.find(abName); deps != allDependenciesMap.end()) {
    const std::vector<std::string> list = deps->second;  // clearInfo may run meanwhile
    for (const auto& dep : list) {
      if (auto loaded = mLoadedAssetBundles.find(dep); loaded != mLoadedAssetBundles.end()) {
        // The dependency has gained another taker, which delays its unloading.
        ++loaded->second.mReferencedCount;
      } else if (dependLoadRequests.count(dep)) {
        co_await engine::nextFrame();  // another routine loads it; not waited for
      } else {
        dependLoadRequests[dep] = true;
        auto depDone = startBundleLoad(dep, type, {});
        // Dependencies are loaded one after another, each with its own dependencies first.
        co_await depDone;
      }
    }
  }
  {
    auto req = engine::AssetBundleCreateRequest::start(location);
    co_await req;
    if (auto bundle = req->assetBundle()) {
      // Two routines can load the same bundle at once, for instance a preload and an asset
      // request. The first to finish makes the entry.
      if (!mLoadedAssetBundles.count(abName)) {
        // Starts at 0 because loading alone is no use of the bundle; OnLoadAsset adds the
        // references.
        mLoadedAssetBundles[abName] = AssetBundleInfo{bundle, 0};
      } else {
        bundle->unload(false);  // the entry already there stays
      }
    } else {
      engine::Log::error(req->error());
    }
  }
  dependLoadRequests.erase(abName);
  // Set on failure too, otherwise a routine waiting on it would never go on.
  finished->done = true;
  if (cb) cb(abName);
}

std::string ResourcesManager::GetRealAssetPath(const std::string& name) const {
  // An unknown name is returned unchanged. The manifest bundle needs this, as it is loaded before
  // the table is filled.
  auto it = allABNameMap.find(name);
  return it == allABNameMap.end() ? name : it->second;
}

// The pointer leads into the map and is valid until that entry is erased, so do not keep it across
// a release or a co_await.
AssetBundleInfo* ResourcesManager::GetLoadedAssetBundle(const std::string& name) {
  auto it = mLoadedAssetBundles.find(name);
  if (it == mLoadedAssetBundles.end()) return nullptr;
  if (auto deps = allDependenciesMap.find(name); deps != allDependenciesMap.end()) {
    for (const auto& d : deps->second)
      if (!mLoadedAssetBundles.count(d)) return nullptr;
  }
  return &it->second;
}

bool ResourcesManager::UnloadAssetBundle(const std::string& name, bool isThorough) {
  const std::string real = GetRealAssetPath(name);
  std::vector<std::string> deps;
  if (auto it = allDependenciesMap.find(real); it != allDependenciesMap.end()) deps = it->second;
  // The bundle goes before its dependencies: once one of those is gone, GetLoadedAssetBundle
  // returns null for it and it could no longer be released.
  const bool unloaded = releaseOne(real, isThorough);
  for (const auto& d : deps) releaseOne(d, isThorough);
  return unloaded;
}

bool ResourcesManager::releaseOne(const std::string& name, bool isThorough) {
  AssetBundleInfo* info = GetLoadedAssetBundle(name);
  if (!info) return false;
  --info->mReferencedCount;
  // A count of 2 falls to 1 and the bundle stays; 1 falls to 0 and it goes. A bundle that was
  // merely preloaded has 0, falls to -1 and goes as well.
  if (info->mReferencedCount > 0) return false;
  // Waiting requests keep the bundle loaded, though the count has already been lowered.
  if (mLoadRequests.count(name)) return false;
  info->mAssetBundle->unload(isThorough);
  mLoadedAssetBundles.erase(name);
  return true;
}

// Empties the manifest tables and nothing else: loaded bundles, their counts and waiting requests
// remain. Until the next Initialize, names resolve to themselves and no dependencies are known.
void ResourcesManager::clearInfo() {
  allDependenciesMap = {};
  allABNameMap = {};
}

}  // namespace Core::Resource
