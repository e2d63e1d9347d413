#include "app/SwarmReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/BoundedJson.h"
#include "engine/FileText.h"

namespace {

constexpr std::size_t kMaxStatsBytes = 1 << 20;

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto rank = std::size_t(std::ceil(p / 100.0 * double(sorted.size())));
  return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

nlohmann::json spread(std::vector<double> v) {
  if (v.empty()) return nullptr;
  std::sort(v.begin(), v.end());
  return {{"min", v.front()},
          {"p50", percentile(v, 50)},
          {"p90", percentile(v, 90)},
          {"p99", percentile(v, 99)},
          {"max", v.back()}};
}

template <typename T>
nlohmann::json optional(const std::optional<T>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

template <typename T>
std::optional<T> readOptional(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null() || !it->is_number()) return std::nullopt;
  return it->get<T>();
}

std::string xmlEscape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML 1.0 allows no other control characters.
        if (c < 0x20 && c != '\t' && c != '\n')
          out += ' ';
        else
          out += char(c);
    }
  }
  return out;
}

}  // namespace

void SwarmReport::readStats(const std::string& path, BotResult* r) {
  std::string error;
  const auto text = engine::FileText::read(path, kMaxStatsBytes, &error);
  if (!text) return;
  const nlohmann::json j = engine::BoundedJson::parse(*text, &error);
  if (!error.empty() || !j.is_object()) return;
  r->frames = readOptional<long long>(j, "frames");
  r->lateFrames = readOptional<long long>(j, "lateFrames");
  r->longestFrameMs = readOptional<double>(j, "longestFrameMs");
  r->scriptErrors = readOptional<long long>(j, "scriptErrors");
  if (auto rss = readOptional<long>(j, "peakRssKiB")) r->peakRssKiB = std::max(r->peakRssKiB, *rss);
  if (auto it = j.find("reason");
      it != j.end() && it->is_string() && !it->get<std::string>().empty())
    r->reason = it->get<std::string>();
}

std::string SwarmReport::lastLine(const std::string& path) {
  // The tail is enough: a reason is one line near the end.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (size <= 0) return "";
  const std::streamoff from = std::max<std::streamoff>(0, size - 4096);
  in.seekg(from);
  std::string tail(std::size_t(size - from), '\0');
  in.read(tail.data(), std::streamsize(tail.size()));
  // The host's own reason line wins over whatever the game printed after it.
  std::istringstream lines(tail);
  std::string line, last, own;
  while (std::getline(lines, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    last = line;
    if (line.rfind("luahost", 0) == 0) own = line;
  }
  if (!own.empty()) last = own;
  if (!last.empty() && last.back() == '\r') last.pop_back();
  if (last.size() > 300) last = last.substr(0, 300) + "...";
  return last;
}

nlohmann::json SwarmReport::toJson() const {
  nlohmann::json list = nlohmann::json::array();
  std::vector<double> wall, rss, longest;
  long long frames = 0, late = 0, errors = 0;
  for (const auto& r : results) {
    list.push_back({{"index", r.index},
                    {"bot", r.bot},
                    {"exitCode", optional(r.exitCode)},
                    {"passed", r.passed()},
                    {"reason", r.reason},
                    {"frames", optional(r.frames)},
                    {"lateFrames", optional(r.lateFrames)},
                    {"longestFrameMs", optional(r.longestFrameMs)},
                    {"scriptErrors", optional(r.scriptErrors)},
                    {"peakRssKiB", r.peakRssKiB},
                    {"wallSeconds", r.wallSeconds},
                    {"log", r.log}});
    if (!r.exitCode) continue;
    wall.push_back(r.wallSeconds);
    rss.push_back(double(r.peakRssKiB));
    if (r.longestFrameMs) longest.push_back(*r.longestFrameMs);
    frames += r.frames.value_or(0);
    late += r.lateFrames.value_or(0);
    errors += r.scriptErrors.value_or(0);
  }
  return {{"bots", bots},
          {"shards", shards},
          {"results", list},
          {"totals",
           {{"bots", results.size()},
            {"passed", results.size() - failed()},
            {"failed", failed()},
            {"missing", missing()},
            {"frames", frames},
            {"lateFrames", late},
            {"scriptErrors", errors},
            {"wallSeconds", spread(wall)},
            {"peakRssKiB", spread(rss)},
            {"longestFrameMs", spread(longest)}}}};
}

std::optional<SwarmReport> SwarmReport::fromJson(const nlohmann::json& j, std::string* error) {
  SwarmReport out;
  try {
    out.bots = j.at("bots").get<int>();
    out.shards = j.at("shards").get<std::vector<std::string>>();
    for (const auto& b : j.at("results")) {
      BotResult r;
      r.index = b.at("index").get<int>();
      r.bot = b.at("bot").get<std::string>();
      r.exitCode = readOptional<int>(b, "exitCode");
      r.reason = b.value("reason", "");
      r.frames = readOptional<long long>(b, "frames");
      r.lateFrames = readOptional<long long>(b, "lateFrames");
      r.longestFrameMs = readOptional<double>(b, "longestFrameMs");
      r.scriptErrors = readOptional<long long>(b, "scriptErrors");
      r.peakRssKiB = readOptional<long>(b, "peakRssKiB").value_or(0);
      r.wallSeconds = readOptional<double>(b, "wallSeconds").value_or(0);
      r.log = b.value("log", "");
      if (r.index < 0 || r.index >= out.bots) {
        *error = "bot " + r.bot + " has number " + std::to_string(r.index) + " of " +
                 std::to_string(out.bots);
        return std::nullopt;
      }
      out.results.push_back(std::move(r));
    }
  } catch (const nlohmann::json::exception& e) {
    *error = std::string("not a swarm report: ") + e.what();
    return std::nullopt;
  }
  return out;
}

std::string SwarmReport::toJUnit() const {
  std::ostringstream x;
  double total = 0;
  for (const auto& r : results) total += r.wallSeconds;
  const auto gone = missing();
  x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<testsuites>\n<testsuite name=\"luahost swarm\" tests=\"" << results.size() + gone.size()
    << "\" failures=\"" << failed() + gone.size() << "\" errors=\"0\" time=\"" << total << "\">\n";
  for (const auto& r : results) {
    x << "  <testcase classname=\"swarm\" name=\"" << xmlEscape(r.bot) << "\" time=\""
      << r.wallSeconds << "\"";
    if (r.passed()) {
      x << "/>\n";
      continue;
    }
    x << ">\n    <failure message=\"" << xmlEscape(r.reason) << "\">"
      << xmlEscape("exit code " + (r.exitCode ? std::to_string(*r.exitCode) : "none") +
                   (r.log.empty() ? "" : "; log " + r.log))
      << "</failure>\n  </testcase>\n";
  }
  for (int i : gone)
    x << "  <testcase classname=\"swarm\" name=\"bot " << i
      << "\"><failure message=\"no shard reported this bot\"/></testcase>\n";
  x << "</testsuite>\n</testsuites>\n";
  return x.str();
}

std::vector<int> SwarmReport::missing() const {
  std::vector<bool> seen(std::size_t(std::max(bots, 0)), false);
  for (const auto& r : results)
    if (r.index >= 0 && r.index < bots) seen[std::size_t(r.index)] = true;
  std::vector<int> out;
  for (int i = 0; i < bots; ++i)
    if (!seen[std::size_t(i)]) out.push_back(i);
  return out;
}

std::size_t SwarmReport::failed() const {
  return std::size_t(std::count_if(results.begin(), results.end(),
                                   [](const BotResult& r) { return !r.passed(); }));
}

bool SwarmReport::merge(const SwarmReport& other, std::string* error) {
  if (!results.empty() || !shards.empty()) {
    if (other.bots != bots) {
      *error = "reports of different swarms: " + std::to_string(bots) + " and " +
               std::to_string(other.bots) + " bots";
      return false;
    }
  }
  bots = other.bots;
  std::set<int> have;
  for (const auto& r : results) have.insert(r.index);
  for (const auto& r : other.results) {
    if (!have.insert(r.index).second) {
      *error = r.bot + " is in two reports";
      return false;
    }
    results.push_back(r);
  }
  shards.insert(shards.end(), other.shards.begin(), other.shards.end());
  std::sort(results.begin(), results.end(),
            [](const BotResult& a, const BotResult& b) { return a.index < b.index; });
  return true;
}
