#include "host/SettingKeys.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/EngineSettingKeys.h"
#include "engine/NearestName.h"
#include "host/Subsystems.h"

namespace {

// The engine's keys, then each linked record's, once: the records are all declared before
// main runs.
const std::vector<engine::SettingKey>& schema() {
  static const std::vector<engine::SettingKey> all = [] {
    std::vector<engine::SettingKey> out(engine::keys::all().begin(), engine::keys::all().end());
    const auto records = Subsystems::linked().settings();
    out.insert(out.end(), records.begin(), records.end());
    return out;
  }();
  return all;
}

const std::vector<std::string_view>& names() {
  static const std::vector<std::string_view> all = [] {
    std::vector<std::string_view> out;
    for (const auto& k : schema()) out.push_back(k.name);
    return out;
  }();
  return all;
}

// Every prefix of every known key, each a pattern a settings node can stand at: "ads",
// "ads.placements", "ads.placements.*", ..., "taptap.anti", "taptap.anti[]", ...
const std::set<std::string, std::less<>>& patterns() {
  static const std::set<std::string, std::less<>> all = [] {
    std::set<std::string, std::less<>> out;
    for (std::string_view key : names()) {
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
  std::vector<std::string> named;
  for (const auto& s : siblings)
    if (s != "*") named.push_back(s);
  std::optional<std::string> best;
  if (std::string n = engine::nearestName(name, named); !n.empty()) best = below(shownParent, n);
  if (best) return best;
  // The right name in the wrong place: "loadLatencyMs" at the top belongs under "ads".
  for (std::string_view key : names()) {
    const auto cut = key.find_last_of(".]");
    const std::string_view last = cut == std::string_view::npos ? key : key.substr(cut + 1);
    if (last == name) return readable(key);
  }
  return std::nullopt;
}

class Walk {
 public:
  explicit Walk(std::size_t suggested) : suggested_(suggested) {}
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
  std::size_t suggested_;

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
        // A suggestion compares the name with every sibling: only for the ones shown.
        found.push_back({below(shown, name), found.size() < suggested_
                                                 ? nearest(shown, segment, known)
                                                 : std::nullopt});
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

// "taptap.anti[].code" as "taptap", "anti", "[]", "code".
std::vector<std::string_view> segments(std::string_view name) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '.' && name[i] != '[') continue;
    if (i > start) out.push_back(name.substr(start, i - start));
    if (i < name.size() && name[i] == '[') {
      out.push_back("[]");
      ++i;  // the ']'
    }
    start = i + 1;
  }
  return out;
}

std::string fault(const std::string& shown, const std::string& wanted, const nlohmann::json& v) {
  return "the setting \"" + shown + "\" must be " + wanted + ", not " + engine::shownValue(v);
}

// Checks every value of `key` below `node`, which stands at segs[0..i); false with `error` at
// the first that does not fit. A null counts as missing.
bool checkBelow(const nlohmann::json& node, const engine::SettingKey& key,
                const std::vector<std::string_view>& segs, std::size_t i, const std::string& shown,
                std::string* error) {
  if (i == segs.size()) {
    if (key.fits(node)) return true;
    *error = fault(shown, key.wanted(), node);
    return false;
  }
  if (node.is_null()) return true;
  if (segs[i] == "[]") {
    if (!node.is_array()) {
      *error = fault(shown, "a list", node);
      return false;
    }
    std::size_t n = 0;
    for (const auto& e : node)
      if (!checkBelow(e, key, segs, i + 1, shown + "[" + std::to_string(n++) + "]", error))
        return false;
    return true;
  }
  if (!node.is_object()) {
    *error = fault(shown, "an object", node);
    return false;
  }
  // A dotted member name is a path of its own: it takes as many segments as it has parts.
  auto visit = [&](std::string_view name, const nlohmann::json& child) {
    std::size_t j = i;
    std::string_view rest = name;
    bool matches = true;
    for (;;) {
      const auto dot = rest.find('.');
      const std::string_view part = rest.substr(0, dot);
      if (j >= segs.size() || segs[j] == "[]" || (segs[j] != "*" && segs[j] != part)) {
        matches = false;
        break;
      }
      ++j;
      if (dot == std::string_view::npos) break;
      rest.remove_prefix(dot + 1);
    }
    return !matches || checkBelow(child, key, segs, j, below(shown, name), error);
  };
  const auto& members = node.get_ref<const nlohmann::json::object_t&>();
  if (segs[i] == "*") {
    for (const auto& [name, child] : members)
      if (!visit(name, child)) return false;
    return true;
  }
  // Only the members named `segment` or "segment.…": a sorted range, however large the object.
  const std::string segment(segs[i]);
  for (auto it = members.lower_bound(segment);
       it != members.end() && std::string_view(it->first).starts_with(segment); ++it) {
    if (it->first.size() != segment.size() && it->first[segment.size()] != '.') continue;
    if (!visit(it->first, it->second)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> SettingKeys::check(const nlohmann::json& settings) {
  std::string error;
  for (const auto& key : schema())
    if (!checkBelow(settings, key, segments(key.name), 0, "", &error)) return error;
  return std::nullopt;
}

std::string SettingKeys::table() {
  std::string out = "| Key | Type | Default | Meaning |\n|---|---|---|---|\n";
  for (const auto& key : schema()) {
    const std::string fallback = key.shownFallback();
    // A list's or an object's default is told in words, not written out.
    const bool words =
        key.type == engine::SettingType::Texts || key.type == engine::SettingType::List ||
        key.type == engine::SettingType::Object || key.type == engine::SettingType::Table;
    out += "| `" + std::string(key.name) + "` | " + key.wanted() + " | " +
           (fallback.empty() ? std::string("none")
            : words          ? fallback
                             : "`" + fallback + "`") +
           " | " + std::string(key.description) + " |\n";
  }
  return out;
}

std::span<const std::string_view> SettingKeys::known() { return names(); }

std::span<const engine::SettingKey> SettingKeys::schema() { return ::schema(); }

std::vector<SettingKeys::Unknown> SettingKeys::unknown(const nlohmann::json& settings,
                                                       std::size_t suggested) {
  Walk walk(suggested);
  walk.node(settings, "", "", 0);
  return std::move(walk.found);
}
