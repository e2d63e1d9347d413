#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hotupdate/VersionItem.h"
#include "hotupdate/VersionList.h"

namespace HotUpdate {

// Entries by name, kept in the order their names first appeared: a replaced entry keeps its
// place, a new one goes to the end.
class VersionMap {
 public:
  VersionMap() = default;
  // The list's entries in order; a later entry with the same name replaces an earlier one.
  explicit VersionMap(const VersionList& list);

  void set(const VersionItem& item);
  const VersionItem* find(std::string_view name) const;
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear();

  const std::vector<VersionItem>& items() const { return items_; }

 private:
  std::vector<VersionItem> items_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace HotUpdate
