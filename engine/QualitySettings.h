#pragma once

#include <string>
#include <vector>

namespace engine {

class Settings;

// The project's quality levels ("quality.names" in the settings; six by default, "Very Low" to
// "Ultra") and the one in use ("quality.level", 0 at first). What a level changes is project
// content; the engine only keeps the choice.
class QualitySettings {
 public:
  static const std::vector<std::string>& names();
  static int level();
  // Kept within the names; a level outside them is ignored.
  static void setQualityLevel(int level, bool applyExpensiveChanges = true);

 private:
  friend class Application;
  static void configure(const Settings& settings);
};

}  // namespace engine
