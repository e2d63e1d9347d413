#include "engine/QualitySettings.h"

#include "engine/EngineSettingKeys.h"
#include "engine/Settings.h"

namespace engine {

namespace {

struct State {
  std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int level = 0;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() { return state().names; }
int QualitySettings::level() { return state().level; }

void QualitySettings::setQualityLevel(int level, bool /*applyExpensiveChanges*/) {
  if (level >= 0 && level < static_cast<int>(state().names.size())) state().level = level;
}

void QualitySettings::configure(const Settings& settings) {
  State& s = state();
  s = State{};
  const nlohmann::json names = settings.get(keys::kQualityNames.name);
  if (names.is_array() && !names.empty() && names.size() <= 64) {
    std::vector<std::string> list;
    for (const auto& n : names)
      if (n.is_string()) list.push_back(n.get<std::string>());
    if (list.size() == names.size()) s.names = std::move(list);
  }
  setQualityLevel(static_cast<int>(settings.whole(keys::kQualityLevel)));
}

}  // namespace engine
