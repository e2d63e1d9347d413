/*
 * Sorts arguments in one left-to-right pass into positionals and a multimap of options, which the
 * lookups then query by name. Flags are stored in the same map, so one presence test serves both
 * kinds.
 */
#include "app/CommandLine.h"

bool CommandLine::parse(const std::vector<std::string>& args, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "--" is an ordinary positional and does not end the options; so is a single-dash word
    // such as -x.
    if (a.rfind("--", 0) != 0 || a == "--") {
      positionals_.push_back(a);
      continue;
    }
    std::string name = a.substr(2);
    std::optional<std::string> inlineValue;
    if (auto eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (flags_.count(name)) {
      if (inlineValue) {
        *error = "option --" + name + " takes no value";
        return false;
      }
      values_.emplace(name, "");
    } else if (valued_.count(name)) {
      if (inlineValue) {
        values_.emplace(name, *inlineValue);
      } else if (i + 1 < args.size()) {
        // The next argument is consumed whatever it looks like: --out --help gives out the value
        // --help.
        values_.emplace(name, args[++i]);
      } else {
        *error = "option --" + name + " needs a value";
        return false;
      }
    } else {
      *error = "unknown option --" + name;
      return false;
    }
  }
  return true;
}

std::optional<std::string> CommandLine::value(const std::string& name) const {
  auto range = values_.equal_range(name);
  if (range.first == range.second) return std::nullopt;
  return std::prev(range.second)->second;  // the last one given wins
}

std::vector<std::string> CommandLine::values(const std::string& name) const {
  std::vector<std::string> out;
  auto range = values_.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
  return out;
}
