#pragma once

#include <atomic>
#include <memory>
#include <string>

// The rewarded-video requests of a store channel, through the activity: refused (one log
// line, no callback) until the channel's ad SDK has reported ready; every request carries its
// own callback paths, queued on the main-thread queue when the native side answers.
class StoreChannelAds {
 public:
  explicit StoreChannelAds(bool initiallyReady);

  bool inited() const { return *inited_; }

  void adInit(const std::string& state);
  void adLoad(const std::string& adTagId, const std::string& userId,
              const std::string& loadedCallback, const std::string& loadFailCallback);
  void adShow(const std::string& adTagId, const std::string& rewardCallback,
              const std::string& closeCallback, const std::string& clickCallback);
  bool adIsReady();

 private:
  // Shared with the native side's action, which only sets it.
  std::shared_ptr<std::atomic<bool>> inited_;
};
