// Feeds arbitrary bytes to the bundle index reader and the archive reader. Nothing may escape
// them; an index they accept must write back and read again as the same.
//
// Input: byte 0 picks the reader (even: index text, odd: whole archive), the rest is the data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/AssetBundle.h"
#include "engine/AssetBundleIndex.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void roundTrip(const engine::AssetBundleIndex& index) {
  std::string error;
  auto again = engine::AssetBundleIndex::parse(index.toJson().dump(), &error);
  check(again.has_value());
  check(again->name == index.name);
  check(again->dependencies == index.dependencies);
  check(again->assets.size() == index.assets.size());
  for (std::size_t i = 0; i < index.assets.size(); ++i) {
    check(again->assets[i].name == index.assets[i].name);
    check(again->assets[i].kind == index.assets[i].kind);
    check(again->assets[i].entry == index.assets[i].entry);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  if ((data[0] & 1) == 0) {
    auto index = engine::AssetBundleIndex::parse(body, &error);
    if (index) {
      roundTrip(*index);
    } else {
      check(!error.empty());
    }
  } else {
    auto contents = engine::AssetBundle::read(body, &error);
    if (contents) {
      roundTrip(contents->index);
      for (const auto& a : contents->index.assets)
        check(!engine::AssetBundleIndex::hasEntry(a.kind) || contents->entries.count(a.name));
    } else {
      check(!error.empty());
    }
  }
  return 0;
}
