/*
 * Makes bundles, assets, scenes and object pools usable from scripts. Functions whose signatures
 * suit the script layer are registered directly; the others go through lambdas that fill in
 * optional arguments or convert object handles. Game objects and the pool manager cross the border
 * as weak pointers, so a script never owns them and a handle may have expired by the time it comes
 * back.
 */
#include "resource/ResourceWaperBindings.h"

#include <optional>

#include "engine/AssetBundle.h"
#include "resource/EzResourceManager.h"
#include "resource/LoadABType.h"
#include "resource/ResourceWaper.h"
#include "script/Class.h"

void publishResourceBundles(script::Runtime& rt) {
  using Core::Resource::LoadABType;
  // Scripts see these values by name, so renaming a string here breaks scripts that use it.
  script::Enum<LoadABType>(rt, "Core.Resource.LoadABType", "Kinds of asset request.")
      .value("GameObj", LoadABType::GameObj)
      .value("Scene", LoadABType::Scene)
      .value("AssetBundle", LoadABType::AssetBundle)
      .value("Obj", LoadABType::Obj)
      .value("Manifest", LoadABType::Manifest);

  // Read-only view of an asset: there are getters and no setters. The JSON text is built anew on
  // each read of "properties", so a script that needs it often should keep the result.
  script::Class<engine::Asset>(rt, "Engine.Asset", "An asset taken from a bundle.")
      .property(
          "name", [](const engine::Asset& a) { return a.name(); }, "Its name in the bundle.")
      .property(
          "kind", [](const engine::Asset& a) { return std::string(a.kindName()); },
          "Its kind, as the bundle's index names it.")
      .property(
          "text", [](const engine::Asset& a) { return a.data(); }, "Its bytes.")
      .property(
          "properties", [](const engine::Asset& a) { return a.json().dump(); },
          "Its properties as JSON text.");

  script::Class<ResourceWaper>(rt, "ResourceWaper", "Bundles, assets and scenes.")
      .function("init", &ResourceWaper::init,
                {"Loads the bundle manifest; calls the named global with its name.",
                 {"platform", "mfName", "onInitStr"}})
      .function("UnloadAssetBundle", &ResourceWaper::UnloadAssetBundle,
                {"Releases one reference of a bundle and its dependencies; true when unloaded.",
                 {"abName", "isThorough"}})
      .function(
          "Instantiate",
          [](std::string ab, std::string asset, std::string fn, std::optional<script::Value> arg) {
            // A script may leave out argParam; its callback then receives a default value in that
            // place, and the order (object, argParam, abName) stays the same.
            ResourceWaper::Instantiate(ab, asset, fn, arg.value_or(script::Value()));
          },
          {"Takes an asset (a template is instantiated); calls the named global with "
           "(object, argParam, abName).",
           {"abName", "assetName", "onInstantiateStr", "argParam"}})
      .function("InstantiateScene",
                [](std::string ab, std::string scene, std::string fn,
                   std::optional<std::string> progress) {
                  // The progress name is optional for scripts, but InstantiateScene wants a
                  // string, so a default stands in for it.
                  ResourceWaper::InstantiateScene(ab, scene, fn, progress.value_or(""));
                },
                {"Loads the bundle '<abName lower case>.ab' and switches to the scene; progress "
                 "(0 to 1) goes to the second named global.",
                 {"abName", "sceneName", "onInstantiateStr", "onProgressStr"}})
      .function("PreLoadAB", &ResourceWaper::PreLoadAB,
                {"Loads a bundle; calls the named global with its name when it reports.",
                 {"abName", "onCallbackStr"}});

  // Instance hands out a weak pointer, so a script that stores it does not prolong the manager's
  // life.
  script::Class<EzResourceManager>(rt, "EzResourceManager", "Named object pools.")
      .staticProperty(
          "Instance",
          [] { return std::weak_ptr<EzResourceManager>(EzResourceManager::Instance()); },
          "The manager, made on first use on an object kept across scene loads.")
      .method("GetObjectFromPool",
              [](EzResourceManager& m, std::string pool,
                 std::optional<std::weak_ptr<engine::GameObject>> templ, bool autoActive,
                 int autoCreate) {
                // A template that was left out and one whose object is already gone both reach the
                // pool as null. The returned object is wrapped as a weak handle again, so
                // ownership stays on the native side.
                return std::weak_ptr<engine::GameObject>(m.GetObjectFromPool(
                    pool, templ ? templ->lock() : nullptr, autoActive, autoCreate));
              },
              {"An object of the pool (made with autoCreate copies when missing).",
               {"poolName", "template", "autoActive", "autoCreate"}})
      .method("ReturnObjectToPool",
              [](EzResourceManager& m, std::weak_ptr<engine::GameObject> go) {
                // The temporary shared pointer from lock() lives until the call ends, so the
                // object cannot vanish during it. An expired handle is passed on as null.
                m.ReturnObjectToPool(go.lock().get());
              },
              {"Hands a pooled object back.", {"go"}})
      .method("CheckAndDestroyPool",
              [](EzResourceManager& m, std::weak_ptr<engine::GameObject> go) {
                // Uses the same locking as above; the result goes back to the script.
                return m.CheckAndDestroyPool(go.lock().get());
              },
              {"Destroys the object's pool when nothing of it is in use.", {"obj"}});
}
