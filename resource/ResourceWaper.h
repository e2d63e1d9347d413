#pragma once

#include <string>

#include "script/Value.h"

// Bundles, assets and scenes for scripts. Completions call global script functions named by
// the script, looked up in the current runtime when they are needed.
class ResourceWaper {
 public:
  static void init(const std::string& platform, const std::string& mfName,
                   const std::string& onInitStr);
  static bool UnloadAssetBundle(const std::string& abName, bool isThorough);
  // The script function gets (object, argParam, abName); a template asset is instantiated
  // first and the new object passed instead.
  static void Instantiate(const std::string& abName, const std::string& assetName,
                          const std::string& onInstantiateStr, script::Value argParam);
  static void InstantiateScene(const std::string& abName, const std::string& sceneName,
                               const std::string& onInstantiateStr,
                               const std::string& onProgressStr);
  static void PreLoadAB(const std::string& abName, const std::string& onCallbackStr);
};
