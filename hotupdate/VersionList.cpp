/*
 * Converts version lists to compact JSON and back. Writing assembles the text by hand and leaves
 * only strings that need escaping to the JSON library. Reading fails as a whole only when the
 * outer structure is wrong; each entry then goes through readEntry for its types and hasSafeName
 * for its name, and a bad one is skipped while the rest are kept in order.
 */
#include "hotupdate/VersionList.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace HotUpdate {

namespace {

void appendQuoted(std::string& out, const std::string& text) {
  // Bytes of 0x80 and above fail this test whether char is signed or not, so non-ASCII names take
  // the library path.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
  });
  if (plain) {  // names and digests: nothing to escape
    out.push_back('"');
    out += text;
    out.push_back('"');
    return;
  }
  // Replacement keeps a stray byte from throwing.
  out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A short, printable form of outside text for a log line.
std::string shown(std::string_view text) {
  constexpr std::size_t kMax = 160;
  std::string out;
  for (char c : text.substr(0, kMax)) {
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u < 0x20 || u >= 0x7F ? '?' : c);
  }
  if (text.size() > kMax) out += "...";
  return out;
}

// An absent member keeps its default (empty text or 0); a present one of the wrong type rejects
// the entry.
std::optional<VersionItem> readEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  VersionItem item;
  if (auto it = entry.find("n"); it != entry.end()) {
    if (!it->is_string()) return std::nullopt;
    item.n = it->get<std::string>();
  }
  if (auto it = entry.find("m"); it != entry.end()) {
    if (!it->is_string()) return std::nullopt;
    item.m = it->get<std::string>();
  }
  if (auto it = entry.find("s"); it != entry.end()) {
    // Tested first because is_number_integer() is also true for unsigned values. Read as signed,
    // 18446744073709551615 would become -1 and pass the range check; here anything above
    // 2147483647 is rejected.
    if (it->is_number_unsigned()) {
      const auto v = it->get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
      item.s = static_cast<std::int32_t>(v);
    } else if (it->is_number_integer()) {
      const auto v = it->get<std::int64_t>();
      if (v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      item.s = static_cast<std::int32_t>(v);
    } else {
      // Fractions end here too: 1.0 is stored as a floating-point number and is refused.
      return std::nullopt;
    }
  }
  return item;
}

}  // namespace

std::string VersionList::toJson() const { return toJson(version_list); }

std::string VersionList::toJson(std::span<const VersionItem> items) {
  std::string out = "{\"version_list\":[";
  std::size_t size = out.size() + 2;
  // The 40 covers an entry's fixed part: 21 characters of punctuation and keys, comma included,
  // plus at most 11 for the size. Escaped names may need more, which only costs a reallocation.
  for (const auto& item : items) size += item.n.size() + item.m.size() + 40;
  out.reserve(size);
  bool first = true;
  for (const auto& item : items) {
    if (!first) out.push_back(',');
    first = false;
    out += "{\"n\":";
    appendQuoted(out, item.n);
    out += ",\"m\":";
    appendQuoted(out, item.m);
    out += ",\"s\":";
    out += std::to_string(item.s);
    out.push_back('}');
  }
  out += "]}";
  return out;
}

std::optional<VersionList> VersionList::fromJson(std::string_view json,
                                                 std::vector<VersionItem>* refused) {
  // With exceptions turned off, a syntax error yields a discarded value, which the next line
  // tests.
  const auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  VersionList list;
  const auto entries = doc.find("version_list");
  // A missing or null list is a valid empty one, distinct from the nullopt of a malformed
  // document.
  if (entries == doc.end() || entries->is_null()) return list;
  if (!entries->is_array()) return std::nullopt;
  list.version_list.reserve(entries->size());
  std::size_t index = 0;
  for (const auto& entry : *entries) {
    auto item = readEntry(entry);
    // Counted before any skip, so logged positions start at 1 and refer to the input, not to the
    // resulting list.
    ++index;
    if (!item) {
      // Only the place and kind: printing outside JSON back could nest without bound.
      engine::Log::warning("vjbin entry " + std::to_string(index) + " malformed (" +
                           entry.type_name() + "), skipped");
      continue;
    }
    if (!item->hasSafeName()) {
      engine::Log::error("vjbin entry names a file outside the writable directory, skipped: " +
                         shown(item->n));
      // Moved only after the log line has read the name. Entries are appended; what the caller's
      // vector already held stays.
      if (refused) refused->push_back(std::move(*item));
      continue;
    }
    list.version_list.push_back(std::move(*item));
  }
  return list;
}

}  // namespace HotUpdate
