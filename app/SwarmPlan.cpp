#include "app/SwarmPlan.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "util/IntegerText.h"

std::vector<int> SwarmPlan::members() const {
  std::vector<int> out;
  for (int i = shard; i < bots; i += shards) out.push_back(i);
  return out;
}

std::string SwarmPlan::botName(int i) const {
  int width = 4;
  for (int n = bots - 1; n >= 10000; n /= 10) ++width;
  char buf[32];
  std::snprintf(buf, sizeof buf, "bot-%0*d", width, i);
  return buf;
}

std::string SwarmPlan::expand(const std::string& text, int i) const {
  const std::pair<std::string, std::string> marks[] = {{"{i}", std::to_string(i)},
                                                       {"{n}", std::to_string(bots)},
                                                       {"{shard}", std::to_string(shard)},
                                                       {"{bot}", botName(i)}};
  std::string out;
  for (std::size_t p = 0; p < text.size();) {
    bool replaced = false;
    for (const auto& [mark, value] : marks) {
      if (text.compare(p, mark.size(), mark) == 0) {
        out += value;
        p += mark.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[p++];
  }
  return out;
}

std::string SwarmPlan::dataDir(int i) const {
  return (std::filesystem::path(dataRoot) / botName(i)).string();
}

std::string SwarmPlan::logPath(int i, const char* stream) const {
  return (std::filesystem::path(dataRoot) / "logs" / (botName(i) + "." + stream)).string();
}

std::string SwarmPlan::statsPath(int i) const {
  return (std::filesystem::path(dataRoot) / "logs" / (botName(i) + ".stats.json")).string();
}

std::vector<std::string> SwarmPlan::runArguments(int i) const {
  std::vector<std::string> a = {"run",      app,         "--data",
                                dataDir(i), "--set",     "deviceId=\"" + botName(i) + "\"",
                                "--stats",  statsPath(i)};
  for (const auto& s : eachSet) {
    a.push_back("--set");
    a.push_back(expand(s, i));
  }
  if (!eachInput.empty()) {
    a.push_back("--input");
    a.push_back(expand(eachInput, i));
  }
  for (const auto& o : runOptions) a.push_back(expand(o, i));
  return a;
}

bool SwarmPlan::parseShard(const std::string& text, int* k, int* m) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return false;
  const auto a = Core::Util::IntegerText::read<std::int32_t>(text.substr(0, slash));
  const auto b = Core::Util::IntegerText::read<std::int32_t>(text.substr(slash + 1));
  if (!a || !b || *b < 1 || *a < 0 || *a >= *b) return false;
  *k = *a;
  *m = *b;
  return true;
}

std::string SwarmPlan::checkRunOptions() const {
  for (std::size_t j = 0; j < runOptions.size(); ++j) {
    std::string name = runOptions[j];
    if (const auto eq = name.find('='); eq != std::string::npos) name.resize(eq);
    if (name == "--data" || name == "--stats")
      return "the swarm gives each bot its own " + name + "; leave it out";
    if (name == "--input" && !eachInput.empty())
      return "--input and --each-input do not go together";
    if (name == "--snapshot" || name == "--audio-out") {
      const std::string value = runOptions[j].size() > name.size()
                                    ? runOptions[j].substr(name.size() + 1)
                                    : (j + 1 < runOptions.size() ? runOptions[j + 1] : "");
      if (value.find("{i}") == std::string::npos && value.find("{bot}") == std::string::npos)
        return name + " needs {i} or {bot} in its path, or every bot writes the same files";
    }
  }
  return "";
}
