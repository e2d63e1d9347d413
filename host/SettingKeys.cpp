#include "host/SettingKeys.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace std::string_view_literals;

// Grouped by who reads them. A reader of a new setting adds its key here.
constexpr std::string_view kKnown[] = {
    // The host: boot, signatures, the writable directory, bundles.
    "pk"sv,
    "appId"sv,
    "logDevices"sv,
    "appVersion"sv,
    "deviceId"sv,
    "systemLanguage"sv,
    "privacyUrl"sv,
    "platformTrace"sv,
    "bundle.maxInflatedMiB"sv,
    // The engine's facts about the device and the screen.
    "version"sv,
    "platform"sv,
    "deviceUniqueIdentifier"sv,
    "batteryLevel"sv,
    "internetReachability"sv,
    "targetFrameRate"sv,
    "persistentDataPath"sv,
    "streamingAssetsPath"sv,
    "screenWidth"sv,
    "screenHeight"sv,
    "safeArea"sv,
    "screen.width"sv,
    "screen.height"sv,
    "screen.dpi"sv,
    "screen.fullScreen"sv,
    "screen.safeArea"sv,
    "screen.orientation"sv,
    "quality.names"sv,
    "quality.level"sv,
    "layers"sv,
    "render.sortingLayers"sv,
    "render.shaders"sv,
    "systemInfo.deviceModel"sv,
    "systemInfo.deviceName"sv,
    "systemInfo.graphicsDeviceName"sv,
    "systemInfo.operatingSystem"sv,
    "systemInfo.supportsImageEffects"sv,
    "systemInfo.supportsRenderTextures"sv,
    "systemInfo.renderTextureFormats"sv,
    "systemInfo.graphicsMemorySize"sv,
    "systemInfo.systemMemorySize"sv,
    "systemInfo.processorCount"sv,
    "systemInfo.graphicsShaderLevel"sv,
    "audio.sampleRate"sv,
    "engine.localWorkFrames"sv,
    "engine.peerWorkFrames"sv,
    "engine.randomSeed"sv,
    // Rehearsal: the scenario names a run's trace starts with.
    "scenario"sv,
    "ads.scenario"sv,
    "taptap.scenario"sv,
    "gameCenter.scenario"sv,
    // HTTP, the hot update and game-server sockets.
    "http.maxResponseBytes"sv,
    "http.stallTimeout"sv,
    "http.postTimeoutMs"sv,
    "http.postReadWriteTimeoutMs"sv,
    "http.tickRate"sv,
    "hotupdate.maxListBytes"sv,
    "hotupdate.manifestRetryDelay"sv,
    "socket.queueBytes"sv,
    "socket.queuePackets"sv,
    "socket.frameBytes"sv,
    "socket.framePackets"sv,
    "socket.maxInflatedBytes"sv,
    "socket.replyWaitMs"sv,
    // The native side and the store channel's stand-in.
    "countryCode"sv,
    "languageCode"sv,
    "localeJson"sv,
    "bundleVersionCode"sv,
    "installedApps"sv,
    "rooted"sv,
    "toponAppId"sv,
    "toponAppKey"sv,
    "tapClientId"sv,
    "miUid"sv,
    "miSession"sv,
    "adLoadFails"sv,
    "adFailCode"sv,
    "adClicked"sv,
    // The ad stand-in.
    "ads.loadLatencyMs"sv,
    "ads.showLatencyMs"sv,
    "ads.placements.*.fill"sv,
    "ads.placements.*.errorCode"sv,
    "ads.placements.*.errorMessage"sv,
    "ads.placements.*.reward"sv,
    "ads.placements.*.click"sv,
    "ads.placements.*.play"sv,
    "ads.placements.*.loadLatencyMs"sv,
    "ads.placements.*.showLatencyMs"sv,
    // The login stand-in.
    "taptap.cachedLogin"sv,
    "taptap.profile.openid"sv,
    "taptap.profile.unionid"sv,
    "taptap.profile.name"sv,
    "taptap.profile.avatar"sv,
    "taptap.login"sv,
    "taptap.loginErrorCode"sv,
    "taptap.loginErrorMessage"sv,
    "taptap.anti[].code"sv,
    "taptap.anti[].message"sv,
    "taptap.anti[].on"sv,
    "taptap.anti[].delayMs"sv,
    "taptap.latencyMs"sv,
    // The game-center stand-in.
    "gameCenter.authenticated"sv,
    "gameCenter.authenticateSucceeds"sv,
    "gameCenter.user.id"sv,
    "gameCenter.user.userName"sv,
    "gameCenter.user.underage"sv,
    "gameCenter.achievements[].id"sv,
    "gameCenter.achievements[].percentCompleted"sv,
    "gameCenter.achievements[].completed"sv,
    "gameCenter.achievements[].hidden"sv,
    "gameCenter.leaderboards.*[].userId"sv,
    "gameCenter.leaderboards.*[].value"sv,
    "gameCenter.friends[].id"sv,
    "gameCenter.friends[].userName"sv,
    "gameCenter.friendsFail"sv,
    "gameCenter.reportsFail"sv,
    "gameCenter.verify"sv,
    "gameCenter.verifyText"sv,
    "gameCenter.latencyMs"sv,
};

// Every prefix of every known key, each a pattern a settings node can stand at: "ads",
// "ads.placements", "ads.placements.*", ..., "taptap.anti", "taptap.anti[]", ...
const std::set<std::string, std::less<>>& patterns() {
  static const std::set<std::string, std::less<>> all = [] {
    std::set<std::string, std::less<>> out;
    for (std::string_view key : kKnown) {
      for (std::size_t i = 0; i < key.size(); ++i)
        if (key[i] == '.' || key[i] == '[') out.emplace(key.substr(0, i));
      out.emplace(key);
    }
    return out;
  }();
  return all;
}

std::string below(std::string_view pattern, std::string_view segment) {
  return pattern.empty() ? std::string(segment) : std::string(pattern) + "." + std::string(segment);
}

// The named members a node at `pattern` may have ("*" among them when any name will do).
std::vector<std::string> membersOf(std::string_view pattern) {
  std::vector<std::string> out;
  const std::string prefix = pattern.empty() ? std::string() : std::string(pattern) + ".";
  const auto& all = patterns();
  for (auto it = all.lower_bound(prefix); it != all.end() && it->starts_with(prefix); ++it) {
    std::string_view rest = std::string_view(*it).substr(prefix.size());
    if (rest.find_first_of(".[") == std::string_view::npos) out.emplace_back(rest);
  }
  return out;
}

std::size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// A pattern as a reader would write it: "*" becomes "<id>".
std::string readable(std::string_view pattern) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*')
      out += "<id>";
    else
      out += pattern[i];
  }
  return out;
}

std::optional<std::string> nearest(std::string_view shownParent, std::string_view name,
                                   const std::vector<std::string>& siblings) {
  // No known name is this long: a suggestion would only cost time.
  constexpr std::size_t kLongestCompared = 64;
  if (name.size() > kLongestCompared) return std::nullopt;
  const std::size_t bound = std::max<std::size_t>(2, name.size() / 3);
  std::optional<std::string> best;
  std::size_t bestDistance = bound + 1;
  for (const auto& s : siblings) {
    if (s == "*") continue;
    const std::size_t d = distance(name, s);
    if (d < bestDistance) {
      bestDistance = d;
      best = below(shownParent, s);
    }
  }
  if (best) return best;
  // The right name in the wrong place: "loadLatencyMs" at the top belongs under "ads".
  for (std::string_view key : kKnown) {
    const auto cut = key.find_last_of(".]");
    const std::string_view last = cut == std::string_view::npos ? key : key.substr(cut + 1);
    if (last == name) return readable(key);
  }
  return std::nullopt;
}

class Walk {
 public:
  std::vector<SettingKeys::Unknown> found;

  void node(const nlohmann::json& value, const std::string& pattern, const std::string& shown,
            int depth) {
    if (depth > kMaxDepth) return;
    if (value.is_array()) {
      const std::string element = pattern + "[]";
      if (!patterns().count(element)) return;
      std::size_t i = 0;
      for (const auto& e : value)
        node(e, element, shown + "[" + std::to_string(i++) + "]", depth + 1);
      return;
    }
    if (!value.is_object()) return;
    if (members(pattern).empty()) return;  // a leaf: its reader looks inside
    for (const auto& [name, child] : value.items()) member(name, child, pattern, shown, depth);
  }

 private:
  // Settings nest no deeper than their parser allows; this only keeps the walk bounded.
  static constexpr int kMaxDepth = 512;

  // membersOf(), once per pattern: an object may have any number of members.
  const std::vector<std::string>& members(const std::string& pattern) {
    auto it = members_.find(pattern);
    if (it == members_.end()) it = members_.emplace(pattern, membersOf(pattern)).first;
    return it->second;
  }
  std::map<std::string, std::vector<std::string>, std::less<>> members_;

  void member(std::string_view name, const nlohmann::json& child, std::string pattern,
              std::string shown, int depth) {
    // A dotted member name is a path of its own.
    for (;;) {
      const auto dot = name.find('.');
      const std::string_view segment = name.substr(0, dot);
      const auto& known = members(pattern);
      if (known.empty()) return;  // inside a leaf
      const bool named = std::find(known.begin(), known.end(), segment) != known.end();
      const bool any = std::find(known.begin(), known.end(), "*") != known.end();
      if (!named && !any) {
        found.push_back({below(shown, name), nearest(shown, segment, known)});
        return;
      }
      pattern = below(pattern, named ? segment : std::string_view("*"));
      shown = below(shown, segment);
      if (dot == std::string_view::npos) break;
      name.remove_prefix(dot + 1);
    }
    node(child, pattern, shown, depth + 1);
  }
};

}  // namespace

std::span<const std::string_view> SettingKeys::known() { return kKnown; }

std::vector<SettingKeys::Unknown> SettingKeys::unknown(const nlohmann::json& settings) {
  Walk walk;
  walk.node(settings, "", "", 0);
  return std::move(walk.found);
}
