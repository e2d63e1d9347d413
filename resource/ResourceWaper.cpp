/*
 * Carries script requests for bundles, assets and scenes to the resource and scene managers and
 * turns the results into script values. Callbacks arrive as names of global functions. Most are
 * looked up only when the load completes, so the runtime current at that moment answers;
 * InstantiateScene looks its two up before loading. A name that yields no function is skipped
 * without a log line, and the load itself still runs.
 */
#include "resource/ResourceWaper.h"

#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "host/LuaEnvSingleton.h"
#include "resource/ResourcesManager.h"
#include "resource/ScenesManager.h"

namespace {

// The global function `name` of the current runtime; empty when there is none.
script::FunctionRef scriptFunction(const std::string& name) {
  if (name.empty()) return {};
  script::Runtime* rt = LuaEnvSingleton::current();
  if (!rt) return {};
  return rt->globalFunction(name);
}

// What a script gets for a bundle asset: sprites and images as Engine.Sprite, sounds as
// Engine.AudioClip (ready for image.sprite and source.clip), the rest as the asset itself.
script::Value assetValue(const std::shared_ptr<engine::Asset>& asset) {
  using Kind = engine::Asset::Kind;
  // A failed conversion is logged and gives an empty value, not the raw asset, so a script never
  // receives an undrawable image as if it were a sprite.
  if (asset->kind() == Kind::Sprite || asset->kind() == Kind::Image) {
    if (auto sprite = engine::Sprite::fromAsset(*asset)) return script::Value::object(sprite);
    engine::Log::error("ResourceWaper: asset " + asset->name() + " is not a drawable sprite");
    return {};
  }
  if (asset->kind() == Kind::Audio) {
    std::string error;
    if (auto clip = engine::AudioClip::fromAsset(*asset, &error))
      return script::Value::object(clip);
    engine::Log::error("ResourceWaper: " + error);
    return {};
  }
  return script::Value::object(asset);
}

}  // namespace

void ResourceWaper::init(const std::string& platform, const std::string& mfName,
                         const std::string& onInitStr) {
  Core::Resource::ResourcesManager::Instance()->Initialize(platform, mfName,
                                                           [onInitStr](const std::string& name) {
                                                             if (auto f = scriptFunction(onInitStr))
                                                               f.call(name);
                                                           });
}

bool ResourceWaper::UnloadAssetBundle(const std::string& abName, bool isThorough) {
  // True only when this call unloaded the bundle itself: with a count of 2, the first call answers
  // false and the second true.
  return Core::Resource::ResourcesManager::Instance()->UnloadAssetBundle(abName, isThorough);
}

void ResourceWaper::Instantiate(const std::string& abName, const std::string& assetName,
                                const std::string& onInstantiateStr, script::Value argParam) {
  Core::Resource::ResourcesManager::Instance()->LoadPrefab(
      abName, std::vector<std::string>{assetName},
      [abName, onInstantiateStr, argParam](const Core::Resource::AssetList& assets) {
        // An empty list ends here without calling the script, while a null first asset still calls
        // it, with an empty object.
        if (assets.empty()) return;
        script::Value object;
        const auto& asset = assets[0];
        if (asset && asset->isTemplate()) {
          auto go = engine::instantiateAsset(*asset);
          // Only a weak pointer is handed over, so this gives the script no ownership of the new
          // object.
          if (go) object = script::Value::object(std::weak_ptr<engine::GameObject>(go));
        } else if (asset) {
          object = assetValue(asset);
        }
        // argParam comes back unchanged, which lets one script function tell several pending
        // requests apart.
        if (auto f = scriptFunction(onInstantiateStr)) f.call(object, argParam, abName);
      });
}

void ResourceWaper::InstantiateScene(const std::string& abName, const std::string& sceneName,
                                     const std::string& onInstantiateStr,
                                     const std::string& onProgressStr) {
  // Both references are captured by the callbacks below, so they stay tied to the runtime that was
  // current when the scene was requested.
  auto done = scriptFunction(onInstantiateStr);
  auto progress = scriptFunction(onProgressStr);
  std::function<void(double)> onProgress;
  // Without a progress function, onProgress stays an empty std::function and the scene manager
  // receives it that way.
  if (progress) onProgress = [progress](double p) { progress.call(p); };
  Core::Resource::ScenesManager::Instance()->CreateScene(
      abName, sceneName,
      [done](const Core::Resource::ScenesManager::Params&) {
        if (done) done.call();
      },
      std::move(onProgress), {});
}

void ResourceWaper::PreLoadAB(const std::string& abName, const std::string& onCallbackStr) {
  Core::Resource::ResourcesManager::Instance()->PreLoadAssetsBundle(
      abName,
      [onCallbackStr](const std::string& name) {
        if (auto f = scriptFunction(onCallbackStr)) f.call(name);
      },
      Core::Resource::LoadABType::GameObj);
}
