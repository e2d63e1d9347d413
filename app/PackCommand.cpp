#include "app/PackCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "engine/AssetBundle.h"
#include "engine/AssetBundleWriter.h"

namespace fs = std::filesystem;

const char* const kPackHelp =
    "usage: luahost pack --src DIR --out DIR [--manifest NAME]\n"
    "       luahost pack --list BUNDLE\n"
    "  Builds one bundle per folder of DIR that holds a bundle.json:\n"
    "    {\"name\": \"ui.ab\", \"dependencies\": [\"common.ab\"]}\n"
    "  (name defaults to FOLDER.ab). Every other file below the folder is an asset, by suffix:\n"
    "    .prefab.json template, .scene.json scene, .sprite.json / .audio.json /\n"
    "    .material.json a record of those properties, .bytes bytes, anything else text.\n"
    "  The asset name is the path below the folder without that suffix (for text, without\n"
    "  its last extension). The manifest bundle NAME (default main.mfest) lists every\n"
    "  bundle with all its dependencies, deepest first. Output is sorted and time-stamped\n"
    "  with a fixed date, so the same sources give the same files.\n"
    "  --list prints a bundle's index and its entries.\n";

namespace {

struct Source {
  std::string folder;
  std::string name;
  std::vector<std::string> dependencies;
  engine::AssetBundleIndex index;
  std::map<std::string, std::string> entries;
};

bool readFile(const fs::path& p, std::string* out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Kind and asset name of a file at `rel` (with "/" separators) below its bundle folder.
std::pair<engine::AssetBundleIndex::Kind, std::string> classify(const std::string& rel) {
  using K = engine::AssetBundleIndex::Kind;
  static const std::pair<const char*, K> kSuffixes[] = {
      {".prefab.json", K::Template}, {".scene.json", K::Scene},       {".sprite.json", K::Sprite},
      {".audio.json", K::Audio},     {".material.json", K::Material}, {".bytes", K::Bytes},
  };
  for (const auto& [suffix, kind] : kSuffixes)
    if (endsWith(rel, suffix))
      return {kind, rel.substr(0, rel.size() - std::string(suffix).size())};
  const auto slash = rel.rfind('/');
  const auto dot = rel.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
    return {K::Text, rel.substr(0, dot)};
  return {K::Text, rel};
}

bool loadSource(const fs::path& folder, Source* src, std::string* error) {
  std::string text;
  readFile(folder / "bundle.json", &text);
  auto decl = nlohmann::json::parse(text, nullptr, false);
  if (!decl.is_object()) {
    *error = (folder / "bundle.json").string() + ": not a JSON object";
    return false;
  }
  src->folder = folder.filename().string();
  src->name = decl.value("name", src->folder + ".ab");
  if (decl.contains("dependencies")) {
    if (!decl["dependencies"].is_array()) {
      *error = (folder / "bundle.json").string() + ": dependencies are not a list";
      return false;
    }
    for (const auto& d : decl["dependencies"]) {
      if (!d.is_string()) {
        *error = (folder / "bundle.json").string() + ": a dependency is not a name";
        return false;
      }
      src->dependencies.push_back(d.get<std::string>());
    }
  }
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), folder).generic_string();
    if (rel == "bundle.json") continue;
    files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  src->index.name = src->name;
  std::set<std::string> names;
  for (const auto& rel : files) {
    auto [kind, name] = classify(rel);
    if (!names.insert(name).second) {
      *error = src->folder + ": two files give the asset name " + name;
      return false;
    }
    std::string bytes;
    if (!readFile(folder / rel, &bytes)) {
      *error = (folder / rel).string() + ": cannot read";
      return false;
    }
    engine::AssetBundleIndex::Entry entry;
    entry.name = name;
    entry.kind = kind;
    if (engine::AssetBundleIndex::hasEntry(kind)) {
      if (kind != engine::AssetBundleIndex::Kind::Text &&
          kind != engine::AssetBundleIndex::Kind::Bytes && !nlohmann::json::accept(bytes)) {
        *error = (folder / rel).string() + ": not JSON";
        return false;
      }
      entry.entry = "assets/" + rel;
      src->entries[entry.entry] = std::move(bytes);
    } else {
      auto props = nlohmann::json::parse(bytes, nullptr, false);
      if (!props.is_object()) {
        *error = (folder / rel).string() + ": not a JSON object";
        return false;
      }
      entry.properties = std::move(props);
    }
    src->index.assets.push_back(std::move(entry));
  }
  return true;
}

// All dependencies of each bundle, deepest first; false on an unknown name or a cycle.
bool resolveDependencies(const std::map<std::string, Source>& sources,
                         std::map<std::string, std::vector<std::string>>* all, std::string* error) {
  std::function<bool(const std::string&, std::vector<std::string>&, std::set<std::string>&,
                     std::vector<std::string>&)>
      walk = [&](const std::string& name, std::vector<std::string>& out,
                 std::set<std::string>& seen, std::vector<std::string>& path) -> bool {
    for (const auto& dep : sources.at(name).dependencies) {
      if (!sources.count(dep)) {
        *error = name + " depends on unknown bundle " + dep;
        return false;
      }
      if (std::find(path.begin(), path.end(), dep) != path.end() || dep == path.front()) {
        *error = "dependency cycle through " + dep;
        return false;
      }
      path.push_back(dep);
      if (!walk(dep, out, seen, path)) return false;
      path.pop_back();
      if (seen.insert(dep).second) out.push_back(dep);
    }
    return true;
  };
  for (const auto& [name, src] : sources) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    std::vector<std::string> path{name};
    if (!walk(name, out, seen, path)) return false;
    (*all)[name] = std::move(out);
  }
  return true;
}

int list(const std::string& path) {
  std::string error;
  auto contents = engine::AssetBundle::readFile(path, &error);
  if (!contents) {
    std::cerr << "luahost pack: " << path << ": " << error << "\n";
    return 1;
  }
  std::cout << contents->index.toJson().dump(2) << "\n";
  for (const auto& [name, bytes] : contents->entries)
    std::cout << name << "\t" << bytes.size() << " bytes\n";
  return 0;
}

}  // namespace

int runPack(const std::vector<std::string>& args) {
  CommandLine cl({"src", "out", "manifest", "list"}, {"help"});
  std::string error;
  if (!cl.parse(args, &error) || cl.has("help") ||
      (!cl.value("list") && (!cl.value("src") || !cl.value("out"))) || !cl.positionals().empty()) {
    if (!error.empty()) std::cerr << "luahost pack: " << error << "\n";
    std::cerr << kPackHelp;
    return cl.has("help") ? 0 : 2;
  }
  if (auto path = cl.value("list")) return list(*path);

  const fs::path srcDir = *cl.value("src");
  const fs::path outDir = *cl.value("out");
  const std::string manifestName = cl.value("manifest").value_or("main.mfest");
  std::error_code ec;
  if (!fs::is_directory(srcDir, ec)) {
    std::cerr << "luahost pack: " << srcDir.string() << ": not a directory\n";
    return 1;
  }
  std::vector<fs::path> folders;
  for (const auto& e : fs::directory_iterator(srcDir))
    if (e.is_directory() && fs::exists(e.path() / "bundle.json")) folders.push_back(e.path());
  std::sort(folders.begin(), folders.end());

  std::map<std::string, Source> sources;
  for (const auto& folder : folders) {
    Source src;
    if (!loadSource(folder, &src, &error)) {
      std::cerr << "luahost pack: " << error << "\n";
      return 1;
    }
    if (src.name == manifestName || sources.count(src.name)) {
      std::cerr << "luahost pack: bundle name " << src.name << " is used twice\n";
      return 1;
    }
    sources[src.name] = std::move(src);
  }
  std::map<std::string, std::vector<std::string>> all;
  if (!resolveDependencies(sources, &all, &error)) {
    std::cerr << "luahost pack: " << error << "\n";
    return 1;
  }
  std::vector<engine::AssetBundleManifest::Bundle> manifest;
  for (auto& [name, src] : sources) {
    src.index.dependencies = src.dependencies;
    const fs::path out = outDir / name;
    fs::create_directories(out.parent_path(), ec);
    if (!engine::AssetBundleWriter::write(out.string(), src.index, src.entries, &error)) {
      std::cerr << "luahost pack: " << error << "\n";
      return 1;
    }
    std::cout << name << "\t" << src.index.assets.size() << " assets\n";
    manifest.push_back({name, all[name]});
  }
  engine::AssetBundleIndex mf;
  mf.name = manifestName;
  engine::AssetBundleIndex::Entry entry;
  entry.name = engine::AssetBundleManifest::kAssetName;
  entry.kind = engine::AssetBundleIndex::Kind::Manifest;
  entry.entry = "AssetBundleManifest.json";
  mf.assets.push_back(entry);
  fs::create_directories((outDir / manifestName).parent_path(), ec);
  if (!engine::AssetBundleWriter::write(
          (outDir / manifestName).string(), mf,
          {{entry.entry, engine::AssetBundleManifest::toJsonText(manifest)}}, &error)) {
    std::cerr << "luahost pack: " << error << "\n";
    return 1;
  }
  std::cout << manifestName << "\t" << manifest.size() << " bundles\n";
  return 0;
}
