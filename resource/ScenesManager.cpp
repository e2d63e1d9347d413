/*
 * Runs a scene change in two stages: the scene's bundle is loaded through ResourcesManager, then a
 * coroutine waits for the engine to load the scene itself. The isLoadingScene flag spans both
 * stages, turns away further requests and switches the per-frame progress on; success and failure
 * each have to clear it.
 */
#include "resource/ScenesManager.h"

#include <algorithm>
#include <cctype>

#include "engine/AssetBundle.h"
#include "host/XDebug.h"
#include "resource/ResourcesManager.h"

namespace Core::Resource {

void ScenesManager::CreateScene(const std::string& abName, const std::string& sceneName,
                                std::function<void(const Params&)> loadedCallback,
                                std::function<void(double)> progressCallback, Params actionParams) {
  if (isLoadingScene) {
    XDebug::LogWarning("正在加载其他场景!");
    return;
  }
  isLoadingScene = true;
  progressStarted_ = false;
  // Unused assets: the stand-in engine keeps nothing that is not referenced.
  std::string bundle = abName;
  // "Maps" becomes "maps.ab". The unsigned char parameter matters, since std::tolower is undefined
  // for negative values.
  std::transform(bundle.begin(), bundle.end(), bundle.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  bundle += ".ab";
  onloaded = std::move(loadedCallback);
  onProgress = std::move(progressCallback);
  ActionParams = std::move(actionParams);
  auto self = std::static_pointer_cast<ScenesManager>(shared_from_this());
  // The callbacks hold a weak pointer, so a pending bundle load does not keep this component
  // alive.
  std::weak_ptr<ScenesManager> weak = self;
  ResourcesManager::Instance()->LoadPrefab(
      bundle, sceneName,
      [weak, sceneName](const AssetList&) {
        if (auto me = weak.lock()) me->startRoutine(me->loadScene(sceneName));
      },
      true,
      // Without this a bundle that cannot be loaded would refuse every later scene load.
      [weak, bundle] {
        if (auto me = weak.lock()) me->fail("scene bundle could not be loaded: " + bundle);
      });
}

// Ends the load without calling onloaded; the caller's callback is reserved for success.
void ScenesManager::fail(const std::string& why) {
  XDebug::LogError(why);
  async_operation.reset();
  isLoadingScene = false;
}

engine::Routine ScenesManager::loadScene(std::string sceneName) {
  auto index = engine::AssetBundle::sceneBuildIndex(sceneName);
  if (!index) {
    fail("scene not found in its bundle: " + sceneName);
    co_return;
  }
  async_operation = engine::SceneManager::loadSceneAsync(*index);
  // The local copy keeps the operation alive during the wait, even if the member is reset.
  auto op = async_operation;
  co_await op;
  async_operation.reset();
  // Cleared before onloaded runs, so update sends no progress after the completion.
  isLoadingScene = false;
  if (onloaded) onloaded(ActionParams);
}

void ScenesManager::update() {
  if (!isLoadingScene || !onProgress) return;
  // Every frame of the load: 0 first and while the bundle loads, then the scene's own progress.
  const double progress = progressStarted_ && async_operation ? async_operation->progress() : 0.0;
  // Set after the value is computed, so the first report is 0 even if the operation already
  // exists.
  progressStarted_ = true;
  onProgress(progress);
}

}  // namespace Core::Resource
