#pragma once

#include <map>
#include <string>

#include "engine/AssetBundleIndex.h"

namespace engine {

// Writes a bundle archive: the index plus the entries it names, in name order, deflated, every
// entry stamped with the same fixed time, so equal inputs give byte-identical files.
class AssetBundleWriter {
 public:
  // `entries`: archive entry name -> bytes (the index entry is added from `index`).
  static bool write(const std::string& path, const AssetBundleIndex& index,
                    const std::map<std::string, std::string>& entries, std::string* error);
};

}  // namespace engine
