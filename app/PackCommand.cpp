/*
 * Builds asset bundles and their manifest from folders of source files, or prints the contents of
 * a built bundle. Packing first loads every folder into memory, then resolves the dependencies
 * between all of them, and only then writes, so a bad source file or dependency stops it before
 * any output. The bundles are written in name order and the manifest, made from the resolved
 * lists, comes last. The helpers report failure by returning false with a message, which the
 * command prints before it exits with 1.
 */
#include "app/PackCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "app/CommandLine.h"
#include "engine/AssetBundle.h"
#include "engine/AssetBundleWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ImageHeader.h"
#include "snapshot/PictureModule.h"

namespace fs = std::filesystem;

const char* const kPackHelp =
    "usage: luahost pack --src DIR --out DIR [--manifest NAME]\n"
    "       luahost pack --list BUNDLE\n"
    "  Builds one bundle per folder of DIR that holds a bundle.json:\n"
    "    {\"name\": \"ui.ab\", \"dependencies\": [\"common.ab\"]}\n"
    "  (name defaults to FOLDER.ab). Every other file below the folder is an asset, by suffix:\n"
    "    .prefab.json template, .scene.json scene, .sprite.json / .audio.json /\n"
    "    .material.json a record of those properties, .bytes bytes, .png / .jpg / .jpeg an\n"
    "    image, .wav / .ogg a sound, anything else text. A sprite record's \"image\" names\n"
    "    an image of its bundle: {\"image\": \"icons/coin\", \"x\": 0, \"y\": 0, \"width\": 16,\n"
    "    \"height\": 16} cuts the sprite from icons/coin.png (the whole picture without a\n"
    "    width and height). Templates and scenes name these assets by {\"$asset\": NAME}.\n"
    "  The asset name is the path below the folder without that suffix (for text, without\n"
    "  its last extension). The manifest bundle NAME (default main.mfest) lists every\n"
    "  bundle with all its dependencies, deepest first. Output is sorted and time-stamped\n"
    "  with a fixed date, so the same sources give the same files.\n"
    "  --list prints a bundle's index and its entries (images with their format and size).\n";

namespace {

// One bundle folder held in memory until all folders have loaded. `entries` maps a path inside the
// bundle to its bytes, and an asset in `index` refers to it by that path. `dependencies` holds the
// declared, direct ones; they are copied into `index` just before writing.
struct Source {
  std::string folder;
  std::string name;
  std::vector<std::string> dependencies;
  engine::AssetBundleIndex index;
  std::map<std::string, std::string> entries;
};

// An empty file gives true and an empty string: inserting nothing marks `ss` as failed, but its
// text is still the right one.
bool readFile(const fs::path& p, std::string* out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

// The size is tested first because the unsigned subtraction would wrap for a string shorter than
// the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Kind and asset name of a file at `rel` (with "/" separators) below its bundle folder.
std::pair<engine::AssetBundleIndex::Kind, std::string> classify(const std::string& rel) {
  using K = engine::AssetBundleIndex::Kind;
  // No suffix here is the end of another, so their order does not matter. "icons/coin.png" becomes
  // the image "icons/coin". The match is case-sensitive, and a plain .json file is not listed, so
  // both "a.PNG" and "a.json" fall through to text.
  static const std::pair<const char*, K> kSuffixes[] = {
      {".prefab.json", K::Template},
      {".scene.json", K::Scene},
      {".sprite.json", K::Sprite},
      {".audio.json", K::Audio},
      {".material.json", K::Material},
      {".bytes", K::Bytes},
      {".png", K::Image},
      {".jpg", K::Image},
      {".jpeg", K::Image},
      {".wav", K::Audio},
      {".ogg", K::Audio},
  };
  for (const auto& [suffix, kind] : kSuffixes)
    if (endsWith(rel, suffix))
      return {kind, rel.substr(0, rel.size() - std::string(suffix).size())};
  // A dot in a folder name is no extension: "docs/readme.txt" gives "docs/readme", but
  // "v1.2/readme" stays whole because its last dot comes before the slash.
  const auto slash = rel.rfind('/');
  const auto dot = rel.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
    return {K::Text, rel.substr(0, dot)};
  return {K::Text, rel};
}

// A bundle name becomes a path below --out: relative, and made of plain parts only, so that
// no name reaches outside the output folder or names a folder instead of a file.
bool isPlainBundlePath(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  // Checks the parts between slashes one by one: "ui/common.ab" passes as "ui" and "common.ab",
  // while "ui/" and "a//b" fail on an empty part. For the last part `slash` is npos and the
  // oversized length is cut off at the end of the name.
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// The name and dependencies of bundle.json; false with a message naming the file and field.
bool readDeclaration(const fs::path& file, const std::string& folder, Source* src,
                     std::string* error) {
  const std::string where = file.string() + ": ";
  std::string text;
  if (!readFile(file, &text)) {
    *error = where + "cannot read";
    return false;
  }
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object
  // either, so one test catches both.
  const auto decl = nlohmann::json::parse(text, nullptr, false);
  if (!decl.is_object()) {
    *error = where + "not a JSON object";
    return false;
  }
  // The default, such as "ui.ab" for folder "ui", goes through the same path check as a declared
  // name.
  src->name = folder + ".ab";
  if (const auto it = decl.find("name"); it != decl.end()) {
    if (!it->is_string()) {
      *error = where + "name is not a text";
      return false;
    }
    src->name = it->get<std::string>();
  }
  if (!isPlainBundlePath(src->name)) {
    *error = where + "name \"" + src->name +
             "\" is not a relative path of plain parts (no \"..\", \".\", empty or absolute)";
    return false;
  }
  if (const auto it = decl.find("dependencies"); it != decl.end()) {
    if (!it->is_array()) {
      *error = where + "dependencies are not a list";
      return false;
    }
    // Only the form is checked here. Whether a named bundle exists can be told only when all
    // folders are loaded, which is left to resolveDependencies. The position in the message counts
    // from 0.
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& d = (*it)[i];
      if (!d.is_string() || d.get_ref<const std::string&>().empty()) {
        *error = where + "dependencies[" + std::to_string(i) + "] is not a bundle name";
        return false;
      }
      src->dependencies.push_back(d.get<std::string>());
    }
  }
  return true;
}

// A sprite's "image" must name an image of the same bundle, or the sprite would load without
// its picture.
bool checkSpriteImages(const Source& src, std::string* error) {
  using K = engine::AssetBundleIndex::Kind;
  // Image names are gathered first, since a sprite may come before its image in the index. A
  // sprite without an "image" passes.
  std::set<std::string> images;
  for (const auto& a : src.index.assets)
    if (a.kind == K::Image) images.insert(a.name);
  for (const auto& a : src.index.assets) {
    if (a.kind != K::Sprite) continue;
    const auto it = a.properties.find("image");
    if (it == a.properties.end()) continue;
    if (!it->is_string() || !images.count(it->get<std::string>())) {
      *error = src.folder + ": sprite " + a.name + " names image " + it->dump() +
               ", which is not an image of the bundle";
      return false;
    }
  }
  return true;
}

// Reads the declaration, then turns each other file into an index entry, with its bytes in
// `entries` or its record in the entry's properties. After a false return `src` is only partly
// filled and must be dropped.
bool loadSource(const fs::path& folder, Source* src, std::string* error) {
  src->folder = folder.filename().string();
  if (!readDeclaration(folder / "bundle.json", src->folder, src, error)) return false;
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), folder).generic_string();
    // Only the bundle.json at the top is the declaration. One in a subfolder is an ordinary text
    // asset, such as "sub/bundle".
    if (rel == "bundle.json") continue;
    files.push_back(rel);
  }
  // A directory is walked in no fixed order; sorting gives the index the same order on each run.
  std::sort(files.begin(), files.end());
  src->index.name = src->name;
  std::set<std::string> names;
  for (const auto& rel : files) {
    auto [kind, name] = classify(rel);
    // Names must be unique across kinds, not just within one: coin.png and coin.sprite.json would
    // both be "coin" and are refused.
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
    // The Audio kind covers both sound files and .audio.json records, so the file name has to tell
    // which of the two this is.
    const bool sound = kind == engine::AssetBundleIndex::Kind::Audio && !endsWith(rel, ".json");
    if (engine::AssetBundleIndex::hasEntry(kind) || sound) {
      if (sound) {
        // Decoded whole, as a load would.
        std::string why;
        if (!engine::AudioClip::loadBytes(bytes, name, &why)) {
          *error = (folder / rel).string() + ": not a sound: " + why;
          return false;
        }
      } else if (kind == engine::AssetBundleIndex::Kind::Image) {
        // Decoded whole, as a load would: a header that claims more than the data holds, or
        // more pixels than a load takes, is refused here rather than in the game.
        std::string why;
        // Opened only when an image turns up, so folders without pictures pack without this
        // module. If it does not open, packing stops.
        snapshot::PictureModule* pictures = snapshot::PictureModule::open(error);
        if (!pictures) return false;
        if (!pictures->decodesAsImage(bytes, &why)) {
          *error = (folder / rel).string() + ": " + why;
          return false;
        }
      } else if (kind != engine::AssetBundleIndex::Kind::Text &&
                 kind != engine::AssetBundleIndex::Kind::Bytes && !nlohmann::json::accept(bytes)) {
        *error = (folder / rel).string() + ": not JSON";
        return false;
      }
      // The path keeps its suffix, as in "assets/icons/coin.png", and is the link from the index
      // to the bytes.
      entry.entry = "assets/" + rel;
      src->entries[entry.entry] = std::move(bytes);
    } else {
      // What has no entry of its own is a record, stored directly in the index, so it must be an
      // object and not merely valid JSON.
      auto props = nlohmann::json::parse(bytes, nullptr, false);
      if (!props.is_object()) {
        *error = (folder / rel).string() + ": not a JSON object";
        return false;
      }
      entry.properties = std::move(props);
    }
    src->index.assets.push_back(std::move(entry));
  }
  return checkSpriteImages(*src, error);
}

// All dependencies of each bundle, direct and indirect, deepest first: a bundle's list is, for
// each of its dependencies in order, that dependency's list and then the dependency itself,
// without repeats. False on an unknown name or a cycle.
//
// One depth-first walk over every bundle and edge finds both faults and finishes each bundle
// after everything it depends on, so a bundle's list is joined from finished lists instead of
// walking shared dependencies again for every path that reaches them. The walk keeps its own
// stack: a long chain of bundles must not run out of the thread's.
bool resolveDependencies(const std::map<std::string, Source>& sources,
                         std::map<std::string, std::vector<std::string>>* all, std::string* error) {
  // Open means the bundle is on the current path, Done that its list is in `all`. A bundle without
  // a mark has not been reached yet.
  enum class Mark { Open, Done };
  std::map<std::string, Mark> marks;
  struct Step {
    const Source* bundle;
    std::size_t next;  // the next dependency to look at
  };
  for (const auto& [root, rootSource] : sources) {
    if (marks.count(root)) continue;
    std::vector<Step> path{{&rootSource, 0}};
    marks[root] = Mark::Open;
    while (!path.empty()) {
      Step& step = path.back();
      const auto& deps = step.bundle->dependencies;
      if (step.next < deps.size()) {
        // The position moves on before going down, so when this bundle is on top again it
        // continues with its next dependency.
        const std::string& dep = deps[step.next++];
        const auto found = sources.find(dep);
        if (found == sources.end()) {
          *error = step.bundle->name + " depends on unknown bundle " + dep;
          return false;
        }
        const auto mark = marks.find(dep);
        if (mark == marks.end()) {
          marks[dep] = Mark::Open;
          // Adding to `path` may move its steps in memory, so `step` must not be used after this;
          // the loop fetches it again.
          path.push_back({&found->second, 0});
        } else if (mark->second == Mark::Open) {
          // Meeting an Open bundle means the path has come back to itself. If a needs b, b needs c
          // and c needs b, the message is "b -> c -> b"; a is left out because it only leads to
          // the cycle.
          std::string cycle;
          bool inCycle = false;
          for (const auto& s : path) {
            inCycle = inCycle || s.bundle->name == dep;
            if (inCycle) cycle += s.bundle->name + " -> ";
          }
          *error = "dependency cycle: " + cycle + dep;
          return false;
        }
        continue;
      }
      std::vector<std::string> joined;
      // The views point at strings in `sources` and in the finished lists of `all`, which stay
      // put. Views into `joined` would break when it grows.
      std::set<std::string_view> seen;
      const auto add = [&](const std::string& name) {
        if (seen.insert(name).second) joined.push_back(name);
      };
      // Every dependency is Done by now, so `at` finds its list. If game needs ui and fx, and both
      // need common, game's list becomes common, ui, fx, with the second common dropped.
      for (const auto& dep : deps) {
        for (const auto& indirect : all->at(dep)) add(indirect);
        add(dep);
      }
      (*all)[step.bundle->name] = std::move(joined);
      marks[step.bundle->name] = Mark::Done;
      path.pop_back();
    }
  }
  return true;
}

// Prints the index as JSON, then one tab-separated line for each entry.
int list(const std::string& path) {
  std::string error;
  auto contents = engine::AssetBundle::readFile(path, &error);
  if (!contents) {
    std::cerr << "luahost pack: " << path << ": " << error << "\n";
    return 1;
  }
  std::cout << contents->index.toJson().dump(2) << "\n";
  for (const auto& [name, bytes] : contents->entries) {
    std::cout << name << "\t" << bytes->size() << " bytes";
    // Tried on every entry, since the bytes and not the name decide whether it is an image. Others
    // show only their size.
    if (const auto image = engine::ImageHeader::read(*bytes))
      std::cout << "\t" << engine::ImageHeader::formatName(image->format) << " " << image->width
                << "x" << image->height;
    std::cout << "\n";
  }
  return 0;
}

// Runs in three stages: load all folders, resolve dependencies, write. A write that fails midway
// leaves the bundles already written in place, but the manifest is not reached.
int pack(const CommandLine& cl) {
  std::string error;
  const fs::path srcDir = *cl.value("src");
  const fs::path outDir = *cl.value("out");
  const std::string manifestName = cl.value("manifest").value_or("main.mfest");
  std::error_code ec;
  if (!fs::is_directory(srcDir, ec)) {
    std::cerr << "luahost pack: " << srcDir.string() << ": not a directory\n";
    return 1;
  }
  std::vector<fs::path> folders;
  // Only direct subfolders count. Those without a bundle.json are passed over silently, and one
  // nested deeper does not become a bundle of its own.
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
    // The manifest goes into the same output folder, so a bundle bearing its name would be
    // overwritten by it.
    if (src.name == manifestName || sources.count(src.name)) {
      std::cerr << "luahost pack: bundle name " << src.name << " is used twice\n";
      return 1;
    }
    // The map copies the name as its key before the move empties `src`.
    sources[src.name] = std::move(src);
  }
  std::map<std::string, std::vector<std::string>> all;
  if (!resolveDependencies(sources, &all, &error)) {
    std::cerr << "luahost pack: " << error << "\n";
    return 1;
  }
  std::vector<engine::AssetBundleManifest::Bundle> manifest;
  // The map yields bundles by name, whatever their folders are called. Each bundle's own index
  // lists just the direct dependencies; the manifest gets the full list from `all`.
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

}  // namespace

int runPack(const std::vector<std::string>& args) {
  CommandLine cl({"src", "out", "manifest", "list"}, {"help"});
  std::string error;
  // --list stands alone; otherwise both --src and --out are required. When all are given, --list
  // wins and nothing is built.
  if (!cl.parse(args, &error) || cl.has("help") ||
      (!cl.value("list") && (!cl.value("src") || !cl.value("out"))) || !cl.positionals().empty()) {
    if (!error.empty()) std::cerr << "luahost pack: " << error << "\n";
    // Asked-for help is the output; help after a mistake goes with the error.
    (cl.has("help") && error.empty() ? std::cout : std::cerr) << kPackHelp;
    return cl.has("help") ? 0 : 2;
  }
  // Whatever the file system throws (a folder that cannot be read, a name it refuses) ends
  // the command like any other bad input.
  try {
    if (auto path = cl.value("list")) return list(*path);
    return pack(cl);
  } catch (const std::exception& e) {
    std::cerr << "luahost pack: " << e.what() << "\n";
    return 1;
  }
}
