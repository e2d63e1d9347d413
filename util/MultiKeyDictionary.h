#pragma once

#include <unordered_map>

namespace Core::Util {

// A dictionary of dictionaries. The inherited operator[] creates a missing inner
// dictionary, so reading by the first key never fails.
template <typename K1, typename K2, typename V>
class MultiKeyDictionary : public std::unordered_map<K1, std::unordered_map<K2, V>> {
 public:
  using Inner = std::unordered_map<K2, V>;

  // Looks without creating anything.
  bool ContainsKey(const K1& key1, const K2& key2) const {
    const auto it = this->find(key1);
    return it != this->end() && it->second.contains(key2);
  }
};

}  // namespace Core::Util
