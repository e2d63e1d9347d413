/*
 * Gives a listener type its six per-source overrides once, so a derived class only has to write
 * the events of its own ad format. Each override hands its method name and the placement id to one
 * of the two log functions and drops the ATCallbackInfo. Listener must declare all six as virtual
 * with these signatures, or override stops the build.
 */
#pragma once

#include <string>

#include "platform/ads/AdSdk.h"

// "Developer callback" lines for SDK reports the host only logs.
void logDeveloperCallback(const char* method, const std::string& unitId);
// Given "onAdLoadFail", "b1", "2001" and "no fill", this logs "Developer callback onAdLoadFail
// :b1--code:2001--msg:no fill". The method pointer must not be null, as it is appended to a
// std::string.
void logDeveloperCallbackFailure(const char* method, const std::string& unitId,
                                 const std::string& code, const std::string& message);

// A format's listener whose ad-source reports (loading and bidding per source) are only logged.
template <class Listener>
class AdSourceLog : public Listener {
 public:
  using Info = platform::ads::ATCallbackInfo;

  void startLoadingADSource(const std::string& unitId, const Info&) override {
    logDeveloperCallback("startLoadingADSource", unitId);
  }
  void finishLoadingADSource(const std::string& unitId, const Info&) override {
    logDeveloperCallback("finishLoadingADSource", unitId);
  }
  void failToLoadADSource(const std::string& unitId, const Info&, const std::string& code,
                          const std::string& message) override {
    logDeveloperCallbackFailure("failToLoadADSource", unitId, code, message);
  }
  void startBiddingADSource(const std::string& unitId, const Info&) override {
    logDeveloperCallback("startBiddingADSource", unitId);
  }
  void finishBiddingADSource(const std::string& unitId, const Info&) override {
    logDeveloperCallback("finishBiddingADSource", unitId);
  }
  void failBiddingADSource(const std::string& unitId, const Info&, const std::string& code,
                           const std::string& message) override {
    logDeveloperCallbackFailure("failBiddingADSource", unitId, code, message);
  }
};
