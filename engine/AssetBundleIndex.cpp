/*
 * Turns the text of a bundle index into checked entries and back into JSON. parse checks the
 * document from the outside in (syntax, format, name, dependencies, assets) and hands each asset
 * to readEntry, stopping at the first problem with its reason in the error text. The kind table
 * serves both directions, and hasEntry decides which kinds must name an archive entry. toJson
 * checks nothing itself and leaves out empty parts, which parse reads back as defaults.
 */
#include "engine/AssetBundleIndex.h"

#include <set>

#include "engine/BoundedJson.h"

namespace engine {

namespace {

// Read in both directions by kindName and kindFromName. A Kind left out here would be written as
// "text" and its own name refused on reading.
constexpr std::pair<AssetBundleIndex::Kind, const char*> kKinds[] = {
    {AssetBundleIndex::Kind::Text, "text"},         {AssetBundleIndex::Kind::Bytes, "bytes"},
    {AssetBundleIndex::Kind::Template, "template"}, {AssetBundleIndex::Kind::Scene, "scene"},
    {AssetBundleIndex::Kind::Manifest, "manifest"}, {AssetBundleIndex::Kind::Sprite, "sprite"},
    {AssetBundleIndex::Kind::Audio, "audio"},       {AssetBundleIndex::Kind::Material, "material"},
    {AssetBundleIndex::Kind::Image, "image"},
};

// Returns false so that readEntry can report and leave in one statement; a null `error` drops the
// text.
bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Takes the entry's texts and properties out of `j`, which the caller drops afterwards.
bool readEntry(nlohmann::json& j, std::size_t i, AssetBundleIndex::Entry* out, std::string* error) {
  // Named only on failure: building the text for every entry cost more than reading it.
  const auto where = [i] { return "asset " + std::to_string(i); };
  if (!j.is_object()) return fail(error, where() + " is not an object");
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
    return fail(error, where() + " has no name");
  // Moving through the non-const reference empties the string inside `j`, so nothing may read the
  // name from there afterwards.
  out->name = std::move(name->get_ref<std::string&>());
  auto type = j.find("type");
  if (type == j.end() || !type->is_string()) return fail(error, where() + " has no type");
  auto kind = AssetBundleIndex::kindFromName(type->get_ref<const std::string&>());
  if (!kind) return fail(error, where() + " has unknown type " + type->get<std::string>());
  out->kind = *kind;
  // A sprite or material falls through both branches: an "entry" in its record is ignored, not
  // refused, and toJson will not write it again.
  if (AssetBundleIndex::hasEntry(*kind)) {
    auto entry = j.find("entry");
    if (entry == j.end() || !entry->is_string() || entry->get_ref<const std::string&>().empty())
      return fail(error, where() + " has no entry");
    out->entry = std::move(entry->get_ref<std::string&>());
  } else if (*kind == AssetBundleIndex::Kind::Audio) {
    // A sound file of the bundle (WAV, Ogg); a record without one names a file of the app.
    if (auto entry = j.find("entry"); entry != j.end()) {
      if (!entry->is_string() || entry->get_ref<const std::string&>().empty())
        return fail(error, where() + " has an entry that is not a name");
      out->entry = std::move(entry->get_ref<std::string&>());
    }
  }
  // Without "properties" the entry keeps its default empty object; an explicit null is refused,
  // since it is not an object.
  if (auto props = j.find("properties"); props != j.end()) {
    if (!props->is_object()) return fail(error, where() + " has properties that are not an object");
    out->properties = std::move(*props);
  }
  return true;
}

}  // namespace

const char* AssetBundleIndex::kindName(Kind kind) {
  for (const auto& [k, n] : kKinds)
    if (k == kind) return n;
  return "text";
}

// The match is exact and case-sensitive: "text" gives Kind::Text, "Text" gives nullopt.
std::optional<AssetBundleIndex::Kind> AssetBundleIndex::kindFromName(std::string_view name) {
  for (const auto& [k, n] : kKinds)
    if (name == n) return k;
  return std::nullopt;
}

// Audio is absent because its entry is optional; readEntry handles it in a branch of its own.
bool AssetBundleIndex::hasEntry(Kind kind) {
  return kind == Kind::Text || kind == Kind::Bytes || kind == Kind::Template ||
         kind == Kind::Scene || kind == Kind::Manifest || kind == Kind::Image;
}

std::optional<AssetBundleIndex> AssetBundleIndex::parse(std::string_view text, std::string* error) {
  std::string why;
  auto j = BoundedJson::parse(text, &why);
  if (j.is_discarded()) {
    fail(error, "bundle index is not JSON: " + why);
    return std::nullopt;
  }
  if (!j.is_object()) {
    fail(error, "bundle index is not a JSON object");
    return std::nullopt;
  }
  auto format = j.find("format");
  // The type test comes first, so 1.0 is refused although it equals kFormat; only an integer
  // passes.
  if (format == j.end() || !format->is_number_integer() || format->get<long long>() != kFormat) {
    fail(error, "bundle index has an unsupported format");
    return std::nullopt;
  }
  AssetBundleIndex index;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    fail(error, "bundle index has no name");
    return std::nullopt;
  }
  index.name = name->get<std::string>();
  // Optional: without it the list stays empty. File order and repeated names are kept.
  if (auto deps = j.find("dependencies"); deps != j.end()) {
    if (!deps->is_array()) {
      fail(error, "bundle index dependencies are not a list");
      return std::nullopt;
    }
    for (const auto& d : *deps) {
      if (!d.is_string()) {
        fail(error, "bundle index dependency is not a name");
        return std::nullopt;
      }
      index.dependencies.push_back(d.get<std::string>());
    }
  }
  auto assets = j.find("assets");
  if (assets == j.end() || !assets->is_array()) {
    fail(error, "bundle index has no asset list");
    return std::nullopt;
  }
  // One set for all kinds, so a text and a sprite both named "Icon" clash.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < assets->size(); ++i) {
    Entry e;
    if (!readEntry((*assets)[i], i, &e, error)) return std::nullopt;
    // The set takes a copy of the name, which leaves e.name intact for the message and for the
    // move into the index below.
    if (!seen.insert(e.name).second) {
      fail(error, "bundle index names asset " + e.name + " twice");
      return std::nullopt;
    }
    index.assets.push_back(std::move(e));
  }
  return index;
}

nlohmann::json AssetBundleIndex::toJson() const {
  nlohmann::json j = {{"format", kFormat}, {"name", name}, {"dependencies", dependencies}};
  // Made an array explicitly: a default JSON value is null, and with no assets parse would then
  // refuse the output for lacking a list.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& a : assets) {
    nlohmann::json e = {{"name", a.name}, {"type", kindName(a.kind)}};
    if (!a.entry.empty()) e["entry"] = a.entry;
    if (!a.properties.empty()) e["properties"] = a.properties;
    list.push_back(std::move(e));
  }
  j["assets"] = std::move(list);
  return j;
}

}  // namespace engine
