/*
 * Passes a store channel's ad requests to CallNativeUtil and brings the answers back as queued
 * script callbacks. adInit starts the ad SDK, and its completion sets the flag that adLoad and
 * adShow check first; nothing here clears it again.
 */
#include "platform/store/StoreChannelAds.h"

#include "engine/Log.h"
#include "host/XCallbackLuaManager.h"
#include "platform/CallNativeUtil.h"

StoreChannelAds::StoreChannelAds(bool initiallyReady)
    : inited_(std::make_shared<std::atomic<bool>>(initiallyReady)) {}

void StoreChannelAds::adInit(const std::string& state) {
  // Captures the shared flag rather than this, so an answer that comes after the object is gone
  // still writes to live memory.
  platform::CallNativeUtil::Instance()->ovmAdInit(state, [flag = inited_] { *flag = true; });
}

void StoreChannelAds::adLoad(const std::string& adTagId, const std::string& userId,
                             const std::string& loadedCallback,
                             const std::string& loadFailCallback) {
  if (!*inited_) {
    engine::Log::info(" 没有初始化");
    return;
  }
  // Taken here, on the main thread; the native threads only add to it.
  auto queue = XCallbackLuaManager::Instance();
  platform::CallNativeUtil::Instance()->ovmAdLoad(
      adTagId, userId,
      [queue, loadedCallback](const std::string& adid) {
        // The callback path is copied into the lambda because the answer can come after adLoad has
        // returned and its reference arguments have ended.
        queue->addCallbackLua(loadedCallback, adid);
      },
      [queue, loadFailCallback](const std::string& adid, const std::string& code) {
        queue->addCallbackLua(loadFailCallback, adid, code);
      });
}

void StoreChannelAds::adShow(const std::string& adTagId, const std::string& rewardCallback,
                             const std::string& closeCallback, const std::string& clickCallback) {
  // Tests only that the ad SDK is ready, not that a video has been loaded; adIsReady answers that.
  if (!*inited_) {
    engine::Log::info(" 没有初始化");
    return;
  }
  auto queue = XCallbackLuaManager::Instance();
  platform::CallNativeUtil::Instance()->ovmAdShow(
      adTagId,
      [queue, rewardCallback](const std::string& adid) {
        queue->addCallbackLua(rewardCallback, adid);
      },
      [queue, closeCallback](const std::string& adid, const std::string& isReward) {
        // isReward is handed on as the text the native side gave.
        queue->addCallbackLua(closeCallback, adid, isReward);
      },
      [queue, clickCallback](const std::string& adid) {
        queue->addCallbackLua(clickCallback, adid);
      });
}

bool StoreChannelAds::adIsReady() { return platform::CallNativeUtil::Instance()->ovmAdIsReady(); }
