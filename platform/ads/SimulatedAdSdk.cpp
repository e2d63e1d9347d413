/*
 * Plays ad loads and shows from configured scenarios instead of fetching ads. A load takes its
 * outcome from the scenario at the moment of the call, then posts a report to the video,
 * interstitial or banner thread. A filled load marks the placement ready before its handlers hear
 * of it, and a show of a video or interstitial uses that mark up, so each needs a load first.
 * Banners stay loaded until cleaned. The mutex guards the counters, ready sets and listeners
 * shared by callers and report threads, and it is released before a handler runs.
 */
#include "platform/ads/SimulatedAdSdk.h"

#include <utility>

#include "engine/Log.h"
#include "platform/PlatformSettingKeys.h"
#include "platform/PlatformTrace.h"
#include "platform/StandInSettings.h"

namespace platform::ads {

namespace {

constexpr const char* kSdk = "ads";

// `p` arrives holding the values to fall back on, since a missing key leaves its field untouched.
// A placement therefore inherits a whole top-level list, while an entry of the wrong kind in its
// own list takes the first inherited entry.
void readScenario(const StandInSettings& s, SimulatedAdSdk::Scenario& p, bool placement) {
  s.readSteps("fill", p.fill);
  s.readSteps("errorCode", p.errorCode);
  s.readSteps("errorMessage", p.errorMessage);
  s.readSteps("reward", p.reward);
  s.readSteps("click", p.click);
  s.readSteps("play", p.play);
  // Afterwards each entry is one of the three words the show methods test for. For example,
  // ["close", "stop"] logs one warning and becomes ["close", "end"].
  for (auto& play : p.play) {
    if (play == "end" || play == "close" || play == "fail") continue;
    engine::Log::warning(s.owner() +
                         ": setting play is not \"end\", \"close\" or \"fail\", ignored");
    play = "end";
  }
  // The allowed range belongs to the declared key, so a placement's latencies are checked against
  // different keys from the top-level ones.
  s.read(placement ? keys::kPlacementLoadLatencyMs : keys::kAdsLoadLatencyMs, p.loadLatency);
  s.read(placement ? keys::kPlacementShowLatencyMs : keys::kAdsShowLatencyMs, p.showLatency);
}

ATCallbackInfo infoFor(const std::string& unitId) {
  ATCallbackInfo info;
  info.adunit_id = unitId;
  info.network_firm_id = "0";
  info.adsource_id = "simulated";
  return info;
}

ATAdEventArgs eventFor(const std::string& unitId) { return {unitId, infoFor(unitId)}; }

const char* positionName(ATBannerAdShowingPosition p) {
  return p == ATBannerAdShowingPosition::kATBannerAdShowingPisitionTop ? "top" : "bottom";
}

}  // namespace

SimulatedAdSdk::SimulatedAdSdk(const nlohmann::json& settings) {
  StandInSettings s(settings, "ads");
  // The defaults must be complete before the loop below, which copies them as the starting point
  // of each placement.
  readScenario(s, defaults_, false);
  // Kept in a named variable because items() refers to the JSON this object owns, which has to
  // outlive the loop.
  const StandInSettings all = s.child("placements");
  for (const auto& [id, value] : all.json().items()) {
    Scenario p = defaults_;
    // The longer owner name makes a logged warning point at the placement whose setting was
    // ignored.
    readScenario(StandInSettings(value, "ads.placements." + id), p, true);
    placements_[id] = p;
  }
}

// The returned reference stays valid because the defaults and the placement map are filled in the
// constructor and not changed afterwards. An id without settings gets the defaults.
const SimulatedAdSdk::Scenario& SimulatedAdSdk::scenario(const std::string& unitId) const {
  auto it = placements_.find(unitId);
  return it == placements_.end() ? defaults_ : it->second;
}

// Load fields and show fields step separately, each by its own count, while the latencies do not
// step. With fill [false, true], load 0 fails, load 1 fills, and load 5 is held to index 1 and
// fills too. The lists must not be empty, which holds because they start with one entry and
// readSteps refuses an empty list.
SimulatedAdSdk::Placement SimulatedAdSdk::at(const std::string& unitId, std::size_t load,
                                             std::size_t show) const {
  const Scenario& sc = scenario(unitId);
  Placement p;
  p.fill = StandInSettings::step(sc.fill, load);
  p.errorCode = StandInSettings::step(sc.errorCode, load);
  p.errorMessage = StandInSettings::step(sc.errorMessage, load);
  p.reward = StandInSettings::step(sc.reward, show);
  p.click = StandInSettings::step(sc.click, show);
  p.play = StandInSettings::step(sc.play, show);
  p.loadLatency = sc.loadLatency;
  p.showLatency = sc.showLatency;
  return p;
}

SimulatedAdSdk::Placement SimulatedAdSdk::placement(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  // Looks the counts up without adding or advancing them, so asking does not change what the next
  // load or show does. A placement not used yet counts as 0.
  auto l = loads_.find(unitId);
  auto sh = shows_.find(unitId);
  return at(unitId, l == loads_.end() ? 0 : l->second, sh == shows_.end() ? 0 : sh->second);
}

SimulatedAdSdk::Placement SimulatedAdSdk::takeLoad(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  auto& sh = shows_[unitId];
  // The count is passed before it is raised, so the first load gets entry 0. The show fields in
  // the result are those of the coming show.
  return at(unitId, loads_[unitId]++, sh);
}

SimulatedAdSdk::Placement SimulatedAdSdk::takeShow(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  auto& l = loads_[unitId];
  return at(unitId, l, shows_[unitId]++);
}

void SimulatedAdSdk::setLogDebug(bool debug) {
  PlatformTrace::record(kSdk, "setLogDebug", {{"debug", debug}});
}

void SimulatedAdSdk::setChannel(const std::string& channel) {
  PlatformTrace::record(kSdk, "setChannel", {{"channel", channel}});
}

// The key is a credential: the trace only says whether one was given.
void SimulatedAdSdk::initSDK(const std::string& appId, const std::string& appKey) {
  PlatformTrace::record(kSdk, "initSDK", {{"appId", appId}, {"appKeyGiven", !appKey.empty()}});
  std::lock_guard lock(mutex_);
  // Read back by initialized() alone; loads and shows do not depend on it.
  inited_ = true;
}

bool SimulatedAdSdk::initialized() const {
  std::lock_guard lock(mutex_);
  return inited_;
}

void SimulatedAdSdk::addRewardedVideoEvents(ATRewardedVideoEvents events) {
  std::lock_guard lock(mutex_);
  videoEvents_.push_back(std::move(events));
}

// Runs `report` for every registered set of handlers, outside the lock.
void SimulatedAdSdk::reportVideo(const std::function<void(const ATRewardedVideoEvents&)>& report) {
  // The handlers run from a copy because one may call back into this class, which would lock the
  // same non-recursive mutex again. A set added during a report is first heard at the next one.
  std::vector<ATRewardedVideoEvents> handlers;
  {
    std::lock_guard lock(mutex_);
    handlers = videoEvents_;
  }
  for (const auto& h : handlers) report(h);
}

void SimulatedAdSdk::loadVideoAd(const std::string& unitId,
                                 const std::map<std::string, std::string>& extra) {
  PlatformTrace::record(kSdk, "loadVideoAd", {{"placement", unitId}, {"extra", extra}});
  // Taken now rather than when the report runs, so overlapping loads use the scenario's entries in
  // the order they were called.
  Placement p = takeLoad(unitId);
  videoThread_.post(p.loadLatency, [this, unitId, p] {
    if (!p.fill) {
      ATAdErrorEventArgs e{unitId, infoFor(unitId), p.errorCode, p.errorMessage};
      reportVideo([&](const ATRewardedVideoEvents& h) {
        // A handler may be left unset, and calling an empty std::function throws.
        if (h.onAdLoadFailureEvent) h.onAdLoadFailureEvent(e);
      });
      return;
    }
    {
      std::lock_guard lock(mutex_);
      // Marked before the report, so a handler that shows the ad straight from its load event
      // finds it ready. The set holds one mark per placement: two filled loads in a row still
      // allow one show.
      videoReady_.insert(unitId);
    }
    reportVideo([&](const ATRewardedVideoEvents& h) {
      if (h.onAdLoadEvent) h.onAdLoadEvent(eventFor(unitId));
    });
  });
}

bool SimulatedAdSdk::hasAdReady(const std::string& unitId) {
  bool ready;
  {
    std::lock_guard lock(mutex_);
    ready = videoReady_.count(unitId) > 0;
  }
  PlatformTrace::record(kSdk, "hasAdReady", {{"placement", unitId}, {"ready", ready}});
  return ready;
}

void SimulatedAdSdk::showAd(const std::string& unitId) { startShow(unitId, nullptr); }

void SimulatedAdSdk::showAd(const std::string& unitId,
                            const std::map<std::string, std::string>& extra) {
  startShow(unitId, &extra);
}

void SimulatedAdSdk::startShow(const std::string& unitId,
                               const std::map<std::string, std::string>* extra) {
  bool ready;
  {
    std::lock_guard lock(mutex_);
    // Erasing tests and uses up the ad in one locked step, so two shows after a single load cannot
    // both succeed.
    ready = videoReady_.erase(unitId) > 0;
  }
  nlohmann::json line = {{"placement", unitId}, {"ready", ready}};
  // An empty map is still traced; the entry is missing only when the caller used the overload
  // without one.
  if (extra) line["extra"] = *extra;
  PlatformTrace::record(kSdk, "showAd", std::move(line));
  if (!ready) {
    videoThread_.post([this, unitId] {
      ATAdErrorEventArgs e{unitId, infoFor(unitId), "-1", "no ad is ready to show"};
      reportVideo([&](const ATRewardedVideoEvents& h) {
        if (h.onAdVideoFailureEvent) h.onAdVideoFailureEvent(e);
      });
    });
    return;
  }
  // Builds a report for any of the events that take ATAdEventArgs, chosen by member pointer. The
  // closure holds its own copies of the id and the member, since it runs after this call may have
  // returned.
  auto ev = [this, unitId](auto member) {
    return [this, unitId, member] {
      reportVideo([&](const ATRewardedVideoEvents& h) {
        if (h.*member) (h.*member)(eventFor(unitId));
      });
    };
  };
  // Counted only once an ad was ready, so a refused show does not use up a scenario entry. With a
  // showLatency of 1000 ms, the start goes out at 0, a click at 500, and the end, reward and close
  // at 1000.
  const Placement p = takeShow(unitId);
  // Start at once, a click half-way, then end, reward and close together when it finishes.
  // Closed early, it closes half-way with no end and no reward; failing, it reports the
  // failure half-way and never closes.
  const auto half = p.showLatency / 2;
  videoThread_.post(ev(&ATRewardedVideoEvents::onAdVideoStartEvent));
  if (p.click) videoThread_.post(half, ev(&ATRewardedVideoEvents::onAdClickEvent));
  if (p.play == "fail") {
    videoThread_.post(half, [this, unitId] {
      ATAdErrorEventArgs e{unitId, infoFor(unitId), "-2", "the video failed to play"};
      reportVideo([&](const ATRewardedVideoEvents& h) {
        if (h.onAdVideoFailureEvent) h.onAdVideoFailureEvent(e);
      });
    });
    return;
  }
  if (p.play == "close") {
    videoThread_.post(half, ev(&ATRewardedVideoEvents::onAdVideoCloseEvent));
    return;
  }
  // These three carry the same delay, so the order of the posts is what puts the reward ahead of
  // the close.
  videoThread_.post(p.showLatency, ev(&ATRewardedVideoEvents::onAdVideoEndEvent));
  if (p.reward) videoThread_.post(p.showLatency, ev(&ATRewardedVideoEvents::onRewardEvent));
  videoThread_.post(p.showLatency, ev(&ATRewardedVideoEvents::onAdVideoCloseEvent));
}

void SimulatedAdSdk::setInterstitialListener(std::shared_ptr<ATInterstitialAdListener> listener) {
  std::lock_guard lock(mutex_);
  // Replaces the previous listener, unlike the video handlers, which add up. A null one silences
  // the reports without stopping loads or shows.
  interListener_ = std::move(listener);
}

void SimulatedAdSdk::loadInterstitialAd(const std::string& unitId, const nlohmann::json& extra) {
  PlatformTrace::record(kSdk, "loadInterstitialAd", {{"placement", unitId}, {"extra", extra}});
  Placement p = takeLoad(unitId);
  interThread_.post(p.loadLatency, [this, unitId, p] {
    std::shared_ptr<ATInterstitialAdListener> l;
    {
      std::lock_guard lock(mutex_);
      // The copied pointer keeps the listener alive through the reports below even if another
      // replaces it meanwhile. The ad becomes ready whether or not anyone listens.
      l = interListener_;
      if (p.fill) interReady_.insert(unitId);
    }
    if (!l) return;
    auto info = infoFor(unitId);
    // The source's start is reported together with its result, after the load latency, not when
    // the load is requested.
    l->startLoadingADSource(unitId, info);
    if (p.fill) {
      l->finishLoadingADSource(unitId, info);
      l->onInterstitialAdLoad(unitId);
    } else {
      l->failToLoadADSource(unitId, info, p.errorCode, p.errorMessage);
      l->onInterstitialAdLoadFail(unitId, p.errorCode, p.errorMessage);
    }
  });
}

bool SimulatedAdSdk::hasInterstitialAdReady(const std::string& unitId) {
  bool ready;
  {
    std::lock_guard lock(mutex_);
    ready = interReady_.count(unitId) > 0;
  }
  PlatformTrace::record(kSdk, "hasInterstitialAdReady", {{"placement", unitId}, {"ready", ready}});
  return ready;
}

void SimulatedAdSdk::showInterstitialAd(const std::string& unitId) {
  bool ready;
  {
    std::lock_guard lock(mutex_);
    ready = interReady_.erase(unitId) > 0;
  }
  PlatformTrace::record(kSdk, "showInterstitialAd", {{"placement", unitId}, {"ready", ready}});
  // Looked up when each report runs, so a listener set during a show receives the rest of that
  // show's reports.
  auto listener = [this] {
    std::lock_guard lock(mutex_);
    return interListener_;
  };
  if (!ready) {
    interThread_.post([unitId, listener] {
      if (auto l = listener()) l->onInterstitialAdFailedToShow(unitId);
    });
    return;
  }
  const Placement p = takeShow(unitId);
  const auto half = p.showLatency / 2;
  interThread_.post([unitId, listener] {
    if (auto l = listener()) l->onInterstitialAdShow(unitId, infoFor(unitId));
  });
  if (p.click)
    interThread_.post(half, [unitId, listener] {
      if (auto l = listener()) l->onInterstitialAdClick(unitId, infoFor(unitId));
    });
  // A failed play ends the sequence here with no close, though a configured click is still
  // reported.
  if (p.play == "fail") {
    interThread_.post(half, [unitId, listener] {
      if (auto l = listener())
        l->onInterstitialAdFailedToPlayVideo(unitId, "-2", "the video failed to play");
    });
    return;
  }
  // With a showLatency of 1000 ms, "close" reports the close at 500 and "end" at 1000.
  interThread_.post(p.play == "close" ? half : p.showLatency, [unitId, listener] {
    if (auto l = listener()) l->onInterstitialAdClose(unitId, infoFor(unitId));
  });
}

void SimulatedAdSdk::setBannerListener(std::shared_ptr<ATBannerAdListener> listener) {
  std::lock_guard lock(mutex_);
  bannerListener_ = std::move(listener);
}

void SimulatedAdSdk::loadBannerAd(const std::string& unitId,
                                  const std::map<std::string, ATSize>& extra) {
  nlohmann::json line = {{"placement", unitId}};
  if (auto it = extra.find(kATBannerAdLoadingExtraBannerAdSizeStruct); it != extra.end()) {
    line["width"] = it->second.width;
    line["height"] = it->second.height;
    line["usesPixel"] = it->second.usesPixel;
  }
  PlatformTrace::record(kSdk, "loadBannerAd", std::move(line));
  Placement p = takeLoad(unitId);
  bannerThread_.post(p.loadLatency, [this, unitId, p] {
    std::shared_ptr<ATBannerAdListener> l;
    {
      std::lock_guard lock(mutex_);
      l = bannerListener_;
      if (p.fill) bannerLoaded_.insert(unitId);
    }
    if (!l) return;
    if (p.fill)
      l->onAdLoad(unitId);
    else
      l->onAdLoadFail(unitId, p.errorCode, p.errorMessage);
  });
}

void SimulatedAdSdk::showBannerAd(const std::string& unitId, ATBannerAdShowingPosition position) {
  PlatformTrace::record(kSdk, "showBannerAd",
                        {{"placement", unitId}, {"position", positionName(position)}});
  bool loaded;
  {
    std::lock_guard lock(mutex_);
    loaded = bannerLoaded_.count(unitId) > 0;
    // Remembered even when nothing is loaded yet: a refused show at the top, then a load and a
    // show without a position, puts the banner at the top.
    bannerLastPosition_[unitId] = position;
    if (loaded) bannerShown_[unitId] = positionName(position);
  }
  if (!loaded) return;
  bannerThread_.post([this, unitId] {
    std::shared_ptr<ATBannerAdListener> l;
    {
      std::lock_guard lock(mutex_);
      l = bannerListener_;
    }
    if (l) l->onAdImpress(unitId, infoFor(unitId));
  });
}

// Shown again where it last was; a banner never placed goes to the bottom.
void SimulatedAdSdk::showBannerAd(const std::string& unitId) {
  PlatformTrace::record(kSdk, "showBannerAd", {{"placement", unitId}, {"position", nullptr}});
  std::lock_guard lock(mutex_);
  // Unlike the overload with a position, this one reports no impression.
  if (bannerLoaded_.count(unitId) == 0) return;
  auto it = bannerLastPosition_.find(unitId);
  bannerShown_[unitId] = positionName(
      it == bannerLastPosition_.end() ? ATBannerAdShowingPosition::kATBannerAdShowingPisitionBottom
                                      : it->second);
}

void SimulatedAdSdk::hideBannerAd(const std::string& unitId) {
  PlatformTrace::record(kSdk, "hideBannerAd", {{"placement", unitId}});
  std::lock_guard lock(mutex_);
  // The loaded mark and last position remain, so the banner can be shown again without a new load.
  bannerShown_.erase(unitId);
}

void SimulatedAdSdk::cleanBannerAd(const std::string& unitId) {
  PlatformTrace::record(kSdk, "cleanBannerAd", {{"placement", unitId}});
  std::lock_guard lock(mutex_);
  // Forgets the position as well, so a new load is needed and a show without a position then goes
  // to the bottom. The load and show counts stay, so the scenario continues rather than
  // restarting.
  bannerShown_.erase(unitId);
  bannerLoaded_.erase(unitId);
  bannerLastPosition_.erase(unitId);
}

std::string SimulatedAdSdk::bannerPosition(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  auto it = bannerShown_.find(unitId);
  return it == bannerShown_.end() ? std::string() : it->second;
}

void SimulatedAdSdk::drain() {
  // Must run without the mutex held, because the awaited reports lock it themselves. The threads
  // are drained in turn, so a video load started by a banner handler during the last drain is not
  // waited for.
  videoThread_.drain();
  interThread_.drain();
  bannerThread_.drain();
}

}  // namespace platform::ads
