#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Splits a sub-command's arguments into options and positionals. Options are
// "--name VALUE" (or "--name=VALUE") for those declared as taking a value, and
// bare "--flag" otherwise; options may repeat.
class CommandLine {
 public:
  CommandLine(std::set<std::string> valued, std::set<std::string> flags)
      : valued_(std::move(valued)), flags_(std::move(flags)) {}

  // False with `error` set on an unknown option or a missing value.
  bool parse(const std::vector<std::string>& args, std::string* error);

  bool has(const std::string& name) const { return values_.count(name) > 0; }
  std::optional<std::string> value(const std::string& name) const;
  std::vector<std::string> values(const std::string& name) const;
  const std::vector<std::string>& positionals() const { return positionals_; }

 private:
  std::set<std::string> valued_;
  std::set<std::string> flags_;
  std::multimap<std::string, std::string> values_;
  std::vector<std::string> positionals_;
};
