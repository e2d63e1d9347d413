#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/SdkThread.h"
#include "platform/ads/AdSdk.h"

namespace platform::ads {

// The ad SDK of a desktop run. It keeps the state a real one keeps (which placements hold a
// loaded ad, which banners show where) and reports on threads of its own after the latency
// the settings give, so the hand-over to the main thread runs as on a phone. Every call is
// written to the platform trace.
//
// Settings (the "ads" object of the app settings; every key optional):
//   loadLatencyMs   time from a load to its result (300)
//   showLatencyMs   time an ad plays before it closes (1000)
//   placements      per placement id, overriding these defaults:
//     fill          a load fills (true); false reports a load failure
//     errorCode     the code of a failed load ("2001")
//     errorMessage  its message ("no fill")
//     reward        a rewarded video that plays to the end earns its reward (true)
//     click         the player clicks the ad while it plays (false)
//     play          how a shown ad plays: "end" (to its end), "close" (the player closes it
//                   half-way: no end, no reward) or "fail" (it fails half-way: no close)
//     loadLatencyMs, showLatencyMs   as above, for this placement
// fill, errorCode and errorMessage may be lists that the placement's successive loads take in
// turn, and reward, click and play lists for its successive shows; the last entry repeats.
class SimulatedAdSdk : public AdSdk {
 public:
  // What one load or show of a placement does.
  struct Placement {
    bool fill = true;
    std::string errorCode = "2001";
    std::string errorMessage = "no fill";
    bool reward = true;
    bool click = false;
    std::string play = "end";
    std::chrono::milliseconds loadLatency{300};
    std::chrono::milliseconds showLatency{1000};
  };
  // A placement's settings: one entry per load or show, the last repeating.
  struct Scenario {
    std::vector<bool> fill{true};
    std::vector<std::string> errorCode{"2001"};
    std::vector<std::string> errorMessage{"no fill"};
    std::vector<bool> reward{true};
    std::vector<bool> click{false};
    std::vector<std::string> play{"end"};
    std::chrono::milliseconds loadLatency{300};
    std::chrono::milliseconds showLatency{1000};
  };

  explicit SimulatedAdSdk(const nlohmann::json& settings = nlohmann::json::object());
  ~SimulatedAdSdk() override = default;

  void setLogDebug(bool debug) override;
  void setChannel(const std::string& channel) override;
  void initSDK(const std::string& appId, const std::string& appKey) override;

  void addRewardedVideoEvents(ATRewardedVideoEvents events) override;
  void loadVideoAd(const std::string& unitId,
                   const std::map<std::string, std::string>& extra) override;
  bool hasAdReady(const std::string& unitId) override;
  void showAd(const std::string& unitId) override;
  void showAd(const std::string& unitId, const std::map<std::string, std::string>& extra) override;

  void setInterstitialListener(std::shared_ptr<ATInterstitialAdListener> listener) override;
  void loadInterstitialAd(const std::string& unitId, const nlohmann::json& extra) override;
  bool hasInterstitialAdReady(const std::string& unitId) override;
  void showInterstitialAd(const std::string& unitId) override;

  void setBannerListener(std::shared_ptr<ATBannerAdListener> listener) override;
  void loadBannerAd(const std::string& unitId, const std::map<std::string, ATSize>& extra) override;
  void showBannerAd(const std::string& unitId, ATBannerAdShowingPosition position) override;
  void showBannerAd(const std::string& unitId) override;
  void hideBannerAd(const std::string& unitId) override;
  void cleanBannerAd(const std::string& unitId) override;

  // What the next load and the next show of `unitId` do.
  Placement placement(const std::string& unitId) const;
  // Where the banner of `unitId` shows ("top", "bottom"), or "" when it does not.
  std::string bannerPosition(const std::string& unitId) const;
  bool initialized() const;
  // Waits until every report due so far has been made (latencies included).
  void drain();

 private:
  void reportVideo(const std::function<void(const ATRewardedVideoEvents&)>& report);
  void startShow(const std::string& unitId, const std::map<std::string, std::string>* extra);

  const Scenario& scenario(const std::string& unitId) const;
  // The placement of the next load (or show) of `unitId`, counting it.
  Placement takeLoad(const std::string& unitId);
  Placement takeShow(const std::string& unitId);
  Placement at(const std::string& unitId, std::size_t load, std::size_t show) const;

  Scenario defaults_;
  std::map<std::string, Scenario> placements_;
  std::map<std::string, std::size_t> loads_;  // per placement, under mutex_
  std::map<std::string, std::size_t> shows_;

  mutable std::mutex mutex_;
  bool inited_ = false;
  std::vector<ATRewardedVideoEvents> videoEvents_;
  std::shared_ptr<ATInterstitialAdListener> interListener_;
  std::shared_ptr<ATBannerAdListener> bannerListener_;
  std::set<std::string> videoReady_;
  std::set<std::string> interReady_;
  std::set<std::string> bannerLoaded_;
  std::map<std::string, std::string> bannerShown_;
  std::map<std::string, ATBannerAdShowingPosition> bannerLastPosition_;

  // Last, so their threads stop before the state they report on goes away.
  SdkThread videoThread_;
  SdkThread interThread_;
  SdkThread bannerThread_;
};

}  // namespace platform::ads
