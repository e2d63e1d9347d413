#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Script functions the advertising notifications are delivered to.
using XToponCallback = std::function<void(std::string id)>;
using XToponCallback_2 = std::function<void(std::string id, std::string code)>;
using XToponRewardCloseCallback = std::function<void(std::string id, bool isReward)>;

// One queued ad notification. `type` picks the call: 1 callback(placementId),
// 2 callback_2(placementId, code), 3 rewardCloseCallback(placementId, haveReward).
struct XToponCallbackObj {
  std::string placementId;
  std::int32_t type = 1;
  std::string code = "0";
  bool haveReward = false;
  XToponCallback callback;
  XToponCallback_2 callback_2;
  XToponRewardCloseCallback rewardCloseCallback;
};
