/*
 * Pairs a vector, which keeps the order, with an index from name to position in it; both must
 * change together.
 */
#include "hotupdate/VersionMap.h"

namespace HotUpdate {

VersionMap::VersionMap(const VersionList& list) {
  items_.reserve(list.version_list.size());
  for (const auto& item : list.version_list) set(item);
}

void VersionMap::set(const VersionItem& item) {
  // The size before the push is the new entry's position. An existing name keeps its old one.
  const auto [it, inserted] = index_.try_emplace(item.n, items_.size());
  if (inserted)
    items_.push_back(item);
  else
    items_[it->second] = item;
}

const VersionItem* VersionMap::find(std::string_view name) const {
  const auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &items_[it->second];
}

void VersionMap::clear() {
  items_.clear();
  index_.clear();
}

}  // namespace HotUpdate
