/*
 * Loads zip bundles in two stages and hands out their assets. read() inflates and checks the index
 * and the entries it names, touching no shared state, so it may run on a worker; create() then
 * turns the Contents into a bundle, registers its scenes and lists it among the live bundles.
 * loadAsset() makes each asset on first take and keeps it in taken_, while assetScope() extends
 * the search by name to live dependencies. AssetBundleCreateRequest runs the first stage on a
 * thread and the second in a LocalCompletion callback. The scene registry and the live map have no
 * lock, so whatever uses them stays on the main thread.
 */
#include "engine/AssetBundle.h"

#include <zip.h>

#include <set>

#include "engine/Application.h"
#include "engine/BoundedJson.h"
#include "engine/ComponentRegistry.h"
#include "engine/EngineSettingKeys.h"
#include "engine/LocalCompletion.h"
#include "engine/SceneManager.h"
#include "engine/WebRequest.h"
#include "engine/render/ImageHeader.h"

namespace engine {

namespace {

// A damaged size field must not make us allocate without bound.
constexpr zip_uint64_t kMaxEntryBytes = 256u << 20;

// Closes the archive without writing anything back, on whichever path read() returns. It also
// frees the zip source, which the archive owns once it has opened.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Returns false so that callers can report and leave in one statement. A null `error` is allowed
// and drops the text.
bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Whole MiB, with any fraction cut off: 536870912 bytes gives "512 MiB".
std::string budgetText(std::uint64_t bytes) {
  return std::to_string(bytes >> 20) + " MiB (setting " + AssetBundle::kInflateLimitSetting + ")";
}

// The whole entry, checked against its stored CRC by libzip as it is read. `budget` is what
// the bundle may still inflate; the entry's bytes are taken from it.
bool readEntry(zip_t* z, const std::string& entry, std::string* out, std::uint64_t* budget,
               std::uint64_t limit, std::string* error) {
  zip_int64_t idx = zip_name_locate(z, entry.c_str(), 0);
  if (idx < 0) return fail(error, "bundle entry missing: " + entry);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, static_cast<zip_uint64_t>(idx), 0, &st) != 0)
    return fail(error, "bundle entry unreadable: " + entry);
  // Turned away on the stored size before any memory is set aside for it. The limit is 268435456
  // bytes, and an entry of exactly that size passes.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxEntryBytes)
    return fail(error, "bundle entry too large: " + entry);
  // Made only on failure: building it for every entry cost more than reading a small one.
  const auto overBudget = [&] {
    return "bundle inflates beyond " + budgetText(limit) + " at " + entry;
  };
  if ((st.valid & ZIP_STAT_SIZE) && st.size > *budget) return fail(error, overBudget());
  zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(idx), 0);
  if (!f) return fail(error, "bundle entry unreadable: " + entry + ": " + zip_strerror(z));
  out->clear();
  bool ok = true;
  const auto check = [&] {
    if (out->size() > kMaxEntryBytes) return fail(error, "bundle entry too large: " + entry);
    // The stored size may lie: the budget holds for the bytes actually inflated.
    if (out->size() > *budget) return fail(error, overBudget());
    return true;
  };
  // The stored size read in place; whatever follows (a size that lied) in slices.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > 0) {
    // Sized for one large read, then trimmed to what arrived. This read cannot pass either limit,
    // because the stored size was held against both above.
    out->resize(static_cast<std::size_t>(st.size));
    const zip_int64_t n = zip_fread(f, out->data(), out->size());
    out->resize(static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0) ok = fail(error, "bundle entry damaged: " + entry + ": " + zip_file_strerror(f));
  }
  char buf[16384];
  // Has to run until a read returns 0, even when the stored size is already filled: libzip
  // compares the CRC on reaching the end of the entry, so stopping early would skip that check.
  while (ok) {
    zip_int64_t n = zip_fread(f, buf, sizeof buf);
    if (n < 0) {
      ok = fail(error, "bundle entry damaged: " + entry + ": " + zip_file_strerror(f));
      break;
    }
    if (n == 0) break;
    out->append(buf, static_cast<std::size_t>(n));
    // Checked after each slice, so an entry that lies about its size overshoots a limit by at most
    // 16384 bytes before it is refused.
    ok = check();
  }
  zip_fclose(f);
  // Cannot wrap below zero, since a successful read is never larger than the budget that was left.
  if (ok) *budget -= out->size();
  return ok;
}

struct SceneRegistry {
  std::map<std::string, int> byName;
};

// Allocated once and not freed, so it can still be used while other statics are destroyed at exit.
SceneRegistry& scenes() {
  static SceneRegistry* r = new SceneRegistry();
  return *r;
}

// A remembered index counts only while the build list still reaches it and its slot there is
// empty. Otherwise the list has changed since, and the index may now belong to another scene.
bool stillRegistered(int index) {
  const auto& list = SceneManager::buildList();
  return index >= 0 && index < static_cast<int>(list.size()) && list[index].empty();
}

// Bundles alive now, by name: the dependencies a template's asset names are looked up in.
std::map<std::string, std::weak_ptr<AssetBundle>>& liveBundles() {
  static std::map<std::string, std::weak_ptr<AssetBundle>> live;
  return live;
}

void registerScene(const std::string& name, nlohmann::json scene, AssetScope scope) {
  // `scene` is this function's own copy, so filling in the name leaves the bundle's text as it
  // was.
  if (!scene.contains("name") || !scene["name"].is_string()) scene["name"] = name;
  auto& reg = scenes().byName;
  auto it = reg.find(name);
  // A name that is still registered keeps its index, so loading a bundle again replaces the scene
  // instead of adding one. With 3 scenes in the list, a new name gets index 3, and gets 3 again on
  // the next load. Two bundles with a scene of the same name share the slot, and the later one
  // wins.
  int index = (it != reg.end() && stillRegistered(it->second))
                  ? it->second
                  : SceneManager::sceneCountInBuildSettings();
  SceneManager::registerBuiltinScene(index, scene.dump(), std::move(scope));
  reg[name] = index;
}

}  // namespace

Asset::Asset(std::string name, Kind kind, std::string data, nlohmann::json properties)
    : Asset(std::move(name), kind, std::make_shared<const std::string>(std::move(data)),
            std::make_shared<const nlohmann::json>(std::move(properties))) {}

// Null pointers become an empty string and a null JSON value, so data() and json() can dereference
// without a check. The other constructor delegates here and gets the same guarantee.
Asset::Asset(std::string name, Kind kind, std::shared_ptr<const std::string> data,
             std::shared_ptr<const nlohmann::json> json)
    : Object(std::move(name)),
      kind_(kind),
      data_(data ? std::move(data) : std::make_shared<const std::string>()),
      json_(json ? std::move(json) : std::make_shared<const nlohmann::json>()) {}

// Swaps in empty content rather than null pointers, so holders of the asset can still call its
// accessors. Other assets sharing the bytes keep them. A reference taken earlier from data() or
// json() must not be used afterwards, as this may have dropped the last owner.
void Asset::release() {
  released_ = true;
  data_ = std::make_shared<const std::string>();
  json_ = std::make_shared<const nlohmann::json>();
}

// All or nothing: one malformed entry rejects the whole manifest. A bundle without a
// "dependencies" key is accepted and has none. read() calls this only to check the text, and
// loadAsset() calls it again to build the asset.
std::shared_ptr<AssetBundleManifest> AssetBundleManifest::parse(const std::string& text,
                                                                std::string* error) {
  std::string why;
  auto j = BoundedJson::parse(text, &why);
  if (j.is_discarded()) {
    fail(error, "manifest is not JSON: " + why);
    return nullptr;
  }
  if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_array()) {
    fail(error, "manifest has no bundle list");
    return nullptr;
  }
  std::vector<Bundle> bundles;
  for (const auto& b : j["bundles"]) {
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
      fail(error, "manifest entry has no name");
      return nullptr;
    }
    Bundle out{b["name"].get<std::string>(), {}};
    if (b.contains("dependencies")) {
      if (!b["dependencies"].is_array()) {
        fail(error, "manifest dependencies of " + out.name + " are not a list");
        return nullptr;
      }
      for (const auto& d : b["dependencies"]) {
        if (!d.is_string()) {
          fail(error, "manifest dependency of " + out.name + " is not a name");
          return nullptr;
        }
        out.dependencies.push_back(d.get<std::string>());
      }
    }
    bundles.push_back(std::move(out));
  }
  return std::make_shared<AssetBundleManifest>(text, std::move(bundles));
}

AssetBundleManifest::AssetBundleManifest(std::string text, std::vector<Bundle> bundles)
    : Asset(kAssetName, Kind::Manifest, std::move(text), nlohmann::json::object()),
      bundles_(std::move(bundles)) {}

std::vector<std::string> AssetBundleManifest::getAllAssetBundles() const {
  std::vector<std::string> out;
  for (const auto& b : bundles_) out.push_back(b.name);
  return out;
}

// An unknown bundle gives the same empty list as one without dependencies; look in
// getAllAssetBundles() to tell them apart.
std::vector<std::string> AssetBundleManifest::getAllDependencies(const std::string& bundle) const {
  for (const auto& b : bundles_)
    if (b.name == bundle) return b.dependencies;
  return {};
}

std::string AssetBundleManifest::toJsonText(const std::vector<Bundle>& bundles) {
  // Starts as an array so that an empty manifest is written with "bundles": [], which parse()
  // accepts; a null there would be refused.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& b : bundles)
    list.push_back({{"name", b.name}, {"dependencies", b.dependencies}});
  return nlohmann::json{{"bundles", list}}.dump(1);
}

// Ties the setting's fallback to the header constant, so read() called with its default limit and
// inflateLimit() without a setting agree.
static_assert(keys::kBundleMaxInflatedMiB.fallback ==
              static_cast<double>(AssetBundle::kDefaultInflateMiB));

std::uint64_t AssetBundle::inflateLimit() {
  const long long mib = Application::settings().whole(keys::kBundleMaxInflatedMiB);
  return static_cast<std::uint64_t>(mib) << 20;
}

std::optional<AssetBundle::Contents> AssetBundle::read(const std::string& archive,
                                                       std::string* error,
                                                       std::uint64_t inflateLimit) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The 0 makes libzip borrow the bytes instead of owning them, so `archive` must outlive the zip
  // handle. It does, as the handle is local to this call.
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &zerr);
  if (!src) {
    fail(error, std::string("bundle unreadable: ") + zip_error_strerror(&zerr));
    zip_error_fini(&zerr);
    return std::nullopt;
  }
  ZipPtr z(zip_open_from_source(src, ZIP_RDONLY, &zerr));
  if (!z) {
    fail(error, std::string("bundle is not a readable archive: ") + zip_error_strerror(&zerr));
    // A failed open leaves the source with the caller; after a successful one it belongs to the
    // archive and must not be freed here.
    zip_source_free(src);
    zip_error_fini(&zerr);
    return std::nullopt;
  }
  zip_error_fini(&zerr);
  // One budget for the whole archive, and the index entry draws on it as well.
  std::uint64_t budget = inflateLimit;
  std::string indexText;
  if (!readEntry(z.get(), AssetBundleIndex::kEntryName, &indexText, &budget, inflateLimit, error))
    return std::nullopt;
  std::string indexError;
  auto index = AssetBundleIndex::parse(indexText, &indexError);
  if (!index) {
    fail(error, indexError);
    return std::nullopt;
  }
  Contents c{std::move(*index), {}};
  // Assets naming the same entry share one copy of its bytes, inflated once.
  std::map<std::string, std::shared_ptr<const std::string>> byEntry;
  for (const auto& a : c.index.assets) {
    // An asset without an entry consists of its index record alone; loadAsset() gives it empty
    // bytes.
    if (a.entry.empty()) continue;
    std::shared_ptr<const std::string>& shared = byEntry[a.entry];
    if (!shared) {
      std::string bytes;
      if (!readEntry(z.get(), a.entry, &bytes, &budget, inflateLimit, error)) return std::nullopt;
      shared = std::make_shared<const std::string>(std::move(bytes));
    }
    const std::string& bytes = *shared;
    // byEntry holds one reference and each earlier asset naming this entry adds another, so a
    // count above 1 means the bytes were already charged once. Two scenes naming one 10 MiB entry
    // therefore take 20 MiB from the budget.
    if (a.kind == Asset::Kind::Scene && shared.use_count() > 1) {
      // Every scene is registered as its own text: a further scene naming this entry holds
      // another copy, and pays for it.
      if (bytes.size() > budget) {
        fail(error, "bundle inflates beyond " + budgetText(inflateLimit) + " at " + a.entry);
        return std::nullopt;
      }
      budget -= bytes.size();
    }
    // Checked here because create() and loadAsset() parse the same bytes later without reporting
    // an error; this is the last point where bad JSON can fail the load with a reason.
    if (a.kind == Asset::Kind::Template || a.kind == Asset::Kind::Scene) {
      if (std::string why; !BoundedJson::accept(bytes, &why)) {
        fail(error, "bundle asset " + a.name + " is not JSON: " + why);
        return std::nullopt;
      }
    } else if (a.kind == Asset::Kind::Manifest) {
      std::string why;
      if (!AssetBundleManifest::parse(bytes, &why)) {
        fail(error, "bundle asset " + a.name + ": " + why);
        return std::nullopt;
      }
    } else if (a.kind == Asset::Kind::Image && !ImageHeader::read(bytes)) {
      fail(error, "bundle asset " + a.name + " is not a PNG or JPEG image");
      return std::nullopt;
    }
    c.entries[a.name] = shared;
  }
  return c;
}

std::optional<AssetBundle::Contents> AssetBundle::readFile(const std::string& location,
                                                           std::string* error,
                                                           std::uint64_t inflateLimit) {
  auto bytes = readPackagedBlocking(location);
  if (!bytes) {
    fail(error, "Cannot read file: " + location);
    return std::nullopt;
  }
  // The Contents hold their own inflated copies, so the archive bytes can go when this returns.
  return read(*bytes, error, inflateLimit);
}

std::shared_ptr<AssetBundle> AssetBundle::create(Contents contents) {
  // Uses new because the constructor is private and out of reach for make_shared. The shared_ptr
  // has to exist before the loop below, since assetScope() calls weak_from_this(), which would be
  // empty without an owner.
  std::shared_ptr<AssetBundle> b(new AssetBundle(std::move(contents)));
  for (const auto& a : b->contents_.index.assets) {
    if (a.kind != Asset::Kind::Scene) continue;
    auto entry = b->contents_.entries.find(a.name);
    if (entry == b->contents_.entries.end()) continue;
    auto j = BoundedJson::parse(*entry->second);
    // A scene whose JSON is not an object is left unregistered, though it can still be taken as an
    // asset.
    if (j.is_object()) registerScene(a.name, std::move(j), b->assetScope());
  }
  auto& live = liveBundles();
  // The map holds weak pointers and keeps no bundle alive, so entries of bundles that are gone are
  // swept here. A bundle of the same name as a live one takes its place, and dependents then find
  // the newer one.
  std::erase_if(live, [](const auto& e) { return e.second.expired(); });
  live[b->name()] = b;
  return b;
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromFile(const std::string& location,
                                                       std::string* error) {
  auto c = readFile(location, error, inflateLimit());
  if (!c) return nullptr;
  return create(std::move(*c));
}

std::vector<std::string> AssetBundle::getAllAssetNames() const {
  std::vector<std::string> out;
  for (const auto& a : contents_.index.assets) out.push_back(a.name);
  return out;
}

std::vector<std::string> AssetBundle::getAllScenePaths() const {
  std::vector<std::string> out;
  for (const auto& a : contents_.index.assets)
    if (a.kind == Asset::Kind::Scene) out.push_back(a.name);
  return out;
}

// Positions rather than pointers; they stay right because the index is not changed after this, not
// even by unload().
AssetBundle::AssetBundle(Contents contents) : contents_(std::move(contents)) {
  for (std::size_t i = 0; i < contents_.index.assets.size(); ++i)
    byName_.emplace(contents_.index.assets[i].name, i);
}

// Answers from the index, so it stays true after unload() although loadAsset() then returns null.
bool AssetBundle::contains(const std::string& name) const { return byName_.count(name) > 0; }

// The first take builds the asset and stores it in taken_, so until unload() later takes return
// the same object.
std::shared_ptr<Asset> AssetBundle::loadAsset(const std::string& name) {
  if (unloaded_) return nullptr;
  if (auto it = taken_.find(name); it != taken_.end()) return it->second;
  auto pos = byName_.find(name);
  if (pos == byName_.end()) return nullptr;
  const AssetBundleIndex::Entry& a = contents_.index.assets[pos->second];
  // The asset takes over its share of the entry's bytes: it is handed out again from taken_.
  std::shared_ptr<const std::string> data;
  if (auto entry = contents_.entries.find(name); entry != contents_.entries.end()) {
    data = std::move(entry->second);
    contents_.entries.erase(entry);
  }
  // Assets without an entry arrive here with no bytes, and the cases below dereference `data`.
  if (!data) data = std::make_shared<const std::string>();
  std::shared_ptr<Asset> asset;
  switch (a.kind) {
    case Asset::Kind::Manifest:
      asset = AssetBundleManifest::parse(*data, nullptr);
      break;
    case Asset::Kind::Template:
    case Asset::Kind::Scene: {
      // Held weakly, so the document lives only as long as some asset uses it. Two templates
      // naming one entry get the same parsed JSON instead of a copy each.
      std::weak_ptr<const nlohmann::json>& cached = parsed_[a.entry];
      auto j = cached.lock();
      if (!j) {
        j = std::make_shared<const nlohmann::json>(BoundedJson::parse(*data));
        cached = j;
      }
      asset = std::make_shared<Asset>(a.name, a.kind, std::move(data), std::move(j));
      break;
    }
    case Asset::Kind::Text:
    case Asset::Kind::Bytes:
      asset = std::make_shared<Asset>(a.name, a.kind, std::move(data), nullptr);
      break;
    case Asset::Kind::Sprite: {
      // A sprite cut from an image of this bundle carries the image's bytes.
      auto image = a.properties.find("image");
      // Only an asset of kind Image, and not the sprite itself, is followed. Images load through
      // the default case, which loads nothing further, so the recursion is one level deep. The
      // bytes are shared, not copied; if no such image exists, the sprite keeps its own.
      if (image != a.properties.end() && image->is_string() &&
          image->get_ref<const std::string&>() != name) {
        auto found = byName_.find(image->get_ref<const std::string&>());
        if (found != byName_.end() &&
            contents_.index.assets[found->second].kind == Asset::Kind::Image)
          if (auto bytes = loadAsset(found->first)) data = bytes->sharedData();
      }
      asset = std::make_shared<Asset>(a.name, a.kind, std::move(data),
                                      std::make_shared<const nlohmann::json>(a.properties));
      break;
    }
    default:
      asset = std::make_shared<Asset>(a.name, a.kind, std::move(data),
                                      std::make_shared<const nlohmann::json>(a.properties));
  }
  if (asset) {
    // The asset refers back weakly while taken_ owns it, so the two form no cycle and a held asset
    // does not keep its bundle alive.
    asset->setBundle(weak_from_this());
    taken_[name] = asset;
  }
  return asset;
}

AssetScope AssetBundle::assetScope() const {
  // The scope is handed to SceneManager with each scene; a strong pointer here would keep the
  // bundle alive for as long as the scope is kept. Once the bundle is gone, lookups return null.
  std::weak_ptr<const AssetBundle> self = weak_from_this();
  return {[self](std::string_view name) -> std::shared_ptr<Asset> {
            auto first = std::const_pointer_cast<AssetBundle>(self.lock());
            if (!first) return nullptr;
            std::vector<std::shared_ptr<AssetBundle>> todo{first};
            std::set<std::string> seen{first->name()};
            for (std::size_t i = 0; i < todo.size(); ++i) {
              if (auto a = todo[i]->loadAsset(std::string(name))) return a;
              for (const auto& dep : todo[i]->dependencies()) {
                if (!seen.insert(dep).second) continue;
                auto it = liveBundles().find(dep);
                if (it == liveBundles().end()) continue;
                if (auto b = it->second.lock()) todo.push_back(std::move(b));
              }
            }
            return nullptr;
          },
          "bundle " + name() + (dependencies().empty() ? "" : " or its dependencies")};
}

std::vector<std::shared_ptr<Asset>> AssetBundle::loadAllAssets() {
  std::vector<std::shared_ptr<Asset>> out;
  if (unloaded_) return out;
  for (const auto& a : contents_.index.assets)
    if (auto asset = loadAsset(a.name)) out.push_back(std::move(asset));
  return out;
}

void AssetBundle::unload(bool unloadAllLoadedObjects) {
  // Must come before taken_ is cleared, as that map is the only record of what was handed out.
  // Without the flag, taken assets go on working, because they own their share of the bytes.
  if (unloadAllLoadedObjects)
    for (auto& [name, asset] : taken_) asset->release();
  taken_.clear();
  parsed_.clear();
  contents_.entries.clear();
  // From here loadAsset() returns null. The index stays readable, and scenes registered by
  // create() stay registered.
  unloaded_ = true;
}

std::optional<int> AssetBundle::sceneBuildIndex(const std::string& sceneName) {
  auto& reg = scenes().byName;
  auto it = reg.find(sceneName);
  // Names are not removed from the registry when their slot goes, so a stale index has to be ruled
  // out here.
  if (it == reg.end() || !stillRegistered(it->second)) return std::nullopt;
  return it->second;
}

// Kept apart from the request because the worker and its completion callback hold it too: the
// result has somewhere to go even if the request is dropped before the callback runs.
struct AssetBundleCreateRequest::Shared {
  bool done = false;  // main thread only
  std::shared_ptr<AssetBundle> bundle;
  std::string error;
};

std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::start(std::string location) {
  std::shared_ptr<AssetBundleCreateRequest> req(new AssetBundleCreateRequest(std::move(location)));
  req->shared_ = std::make_shared<Shared>();
  auto completion = LocalCompletion::expect();
  const std::uint64_t limit = AssetBundle::inflateLimit();  // settings are main-thread state
  // Captures copies and not `req`. If the thread owned the request, it could end up running the
  // destructor that joins it.
  req->worker_ = std::thread([shared = req->shared_, location = req->location_, completion, limit] {
    // On the heap because the callback below can run after this thread's stack is gone.
    auto contents = std::make_shared<std::optional<AssetBundle::Contents>>();
    auto error = std::make_shared<std::string>();
    *contents = AssetBundle::readFile(location, error.get(), limit);
    completion->finish([shared, contents, error] {
      if (*contents) {
        shared->bundle = AssetBundle::create(std::move(**contents));
      } else {
        shared->error = *error;
      }
      // Set last, so whoever sees isDone() return true also finds the bundle or the error in
      // place.
      shared->done = true;
    });
  });
  return req;
}

AssetBundleCreateRequest::~AssetBundleCreateRequest() {
  // Destroying a std::thread that is still joinable ends the process, so this waits, blocking the
  // caller until the file has been read.
  if (worker_.joinable()) worker_.join();
}

bool AssetBundleCreateRequest::isDone() const { return shared_->done; }
// Null both before completion and after a failure, so check isDone() first.
std::shared_ptr<AssetBundle> AssetBundleCreateRequest::assetBundle() const {
  return shared_->bundle;
}
std::string AssetBundleCreateRequest::error() const { return shared_->error; }

}  // namespace engine
