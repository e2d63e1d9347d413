/*
 * Publishes a content directory as files named by their digest, a list of them and a manifest that
 * names the list. publish() checks the options, reads and hashes the files into memory, builds
 * both texts, and only then starts writing. The digests form a chain: each list item holds the MD5
 * of its file, and the manifest holds the MD5 of the encoded list. Helpers report trouble by
 * throwing, and publish() turns that into a message and a return code.
 */
#include "hotupdate/ContentPublisher.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "hotupdate/ByteText.h"
#include "hotupdate/UpdateMgr.h"
#include "hotupdate/VersionItem.h"
#include "hotupdate/VersionList.h"
#include "hotupdate/VersionManifest.h"
#include "resource/Utils.h"

namespace fs = std::filesystem;

namespace HotUpdate {

namespace {

// Carries a message meant for the caller; publish() catches it together with the library's own
// exceptions.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure("cannot read " + file.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal; bad() is set only when reading itself went wrong.
  if (in.bad()) throw Failure("cannot read " + file.string());
  return bytes;
}

// Replaces `file` through a temporary in the same directory, so a reader sees the old or the
// new file, never a part. An identical file is left alone.
void writeFile(const fs::path& file, const std::string& bytes) {
  std::error_code ec;
  // The size is compared first, so the old file is read only when it could be identical.
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == bytes.size() && !ec &&
      readFile(file) == bytes)
    return;
  fs::create_directories(file.parent_path(), ec);
  if (ec) throw Failure("cannot create " + file.parent_path().string() + ": " + ec.message());
  // The process id keeps two publishers running at once from writing to the same temporary.
  const fs::path part = file.string() + ".part" + std::to_string(::getpid());
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because buffered bytes may fail only when they are flushed.
    out.close();
    if (!out) {
      fs::remove(part, ec);
      throw Failure("cannot write " + file.string());
    }
  }
  fs::rename(part, file, ec);
  if (ec) {
    // A separate code, so that removing the temporary does not overwrite the rename error reported
    // below.
    std::error_code ignored;
    fs::remove(part, ignored);
    throw Failure("cannot write " + file.string() + ": " + ec.message());
  }
}

// Characters a name may hold: it is part of a request address and is written on the device
// as it is.
bool publishableName(const std::string& name) {
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Refuses control characters, the space, DEL and everything outside ASCII.
    if (u <= 0x20 || u >= 0x7F) return false;
    if (c == '?' || c == '#' || c == '%' || c == '\\' || c == '"') return false;
  }
  return VersionItem{name, "", 0}.hasSafeName();
}

// Up to four dot-separated whole numbers; the service codes are such numbers too.
bool validMinVersion(const std::string& text) {
  std::size_t pieces = 1;
  bool digitSeen = false;
  for (char c : text) {
    if (c == '.') {
      // A dot needs a digit before it, so ".1" and "1..2" fail here, while "1." and the empty text
      // fail at the final return.
      if (!digitSeen) return false;
      ++pieces;
      digitSeen = false;
    } else if (c >= '0' && c <= '9') {
      digitSeen = true;
    } else {
      return false;
    }
  }
  return digitSeen && pieces <= 4;
}

bool isInside(const fs::path& inner, const fs::path& outer) {
  // weakly_canonical resolves links and dots and also accepts a path that does not exist yet, as
  // an output directory may not.
  const auto a = fs::weakly_canonical(inner);
  const auto b = fs::weakly_canonical(outer);
  auto ai = a.begin();
  // Compares whole path components, so /a/bc is not inside /a/b; a directory does count as inside
  // itself.
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;  // trailing separator
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

std::vector<std::pair<std::string, fs::path>> contentFiles(const fs::path& root) {
  std::vector<std::pair<std::string, fs::path>> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    // Links to directories are not entered (the iterator does not follow them); links to
    // files publish the file.
    std::error_code ec;
    if (it->is_directory(ec) || !it->is_regular_file(ec)) continue;
    // Names are relative to the root and use "/" on every platform.
    files.emplace_back(fs::relative(it->path(), root).generic_string(), it->path());
  }
  // Directory iteration has no fixed order; sorting by name keeps the list, and so its digest,
  // from depending on it.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return files;
}

void check(const PublishOptions& o) {
  std::error_code ec;
  if (!fs::is_directory(o.content, ec))
    throw Failure("content is not a directory: " + o.content.string());
  if (o.out.empty()) throw Failure("no output directory");
  // Otherwise the next run would pick up this run's output as content.
  if (isInside(o.out, o.content))
    throw Failure("output directory is inside the content: " + o.out.string());
  if (o.app && isInside(*o.app, o.content))
    throw Failure("app directory is inside the content: " + o.app->string());
  if (!validMinVersion(o.minVersion))
    throw Failure("minimum version must be up to four dot-separated numbers: " + o.minVersion);
  if (o.game.empty() || o.game.find('|') != std::string::npos ||
      std::any_of(o.game.begin(), o.game.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x7F || c < 0x20; }))
    throw Failure("game identifier must be printable ASCII without '|': " + o.game);
}

}  // namespace

int ContentPublisher::publish(const PublishOptions& options, std::ostream& log,
                              std::string* error) {
  try {
    check(options);
    if (options.game != VersionManifest::kGame)
      log << "warning: devices accept only the game identifier " << VersionManifest::kGame
          << ", not " << options.game << "\n";

    VersionList list;
    std::vector<std::string> bodies;
    std::uint64_t total = 0;
    for (const auto& [name, path] : contentFiles(options.content)) {
      if (!publishableName(name)) throw Failure("file name not publishable: " + name);
      std::string bytes = readFile(path);
      // The item stores the size as a signed 32-bit number, so 2147483647 bytes is the largest
      // size that fits.
      if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw Failure("file larger than 2 GiB: " + name);
      total += bytes.size();
      list.version_list.push_back(VersionItem{name, Core::Resource::Utils::Md5(bytes),
                                              static_cast<std::int32_t>(bytes.size())});
      // Added in step with version_list, so the same index later finds the item and its bytes.
      bodies.push_back(std::move(bytes));
    }

    const std::string listText = ByteText::encode(list.toJson());
    VersionManifest manifest;
    manifest.miniVersion = options.minVersion;
    manifest.version = options.version;
    // Hashes the encoded text, exactly the bytes written to the list file, not the JSON behind it.
    manifest.digest = Core::Resource::Utils::Md5(listText);
    manifest.game = options.game;
    manifest.visiSize = options.visiSize;
    manifest.visiNum = options.visiNum;
    // The two values go together: if only visiNum is given, visiSize becomes 1; if only visiSize
    // is given, visiNum becomes 15. With neither, both stay unset.
    if (manifest.visiSize || manifest.visiNum) {
      manifest.visiSize = manifest.visiSize.value_or(1);
      manifest.visiNum = manifest.visiNum.value_or(15);
    }
    const std::string manifestText = ByteText::encode(manifest.payload());
    // Checked before the first write, so a refused manifest leaves the output directory untouched.
    if (manifestText.size() > VersionManifest::kMaxEncodedLength)
      throw Failure("manifest longer than " + std::to_string(VersionManifest::kMaxEncodedLength) +
                    " characters; devices would refuse it");

    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const auto& item = list.version_list[i];
      // The digest is part of the file name, so changed content gets a new name and the file that
      // an older list refers to stays as it is.
      writeFile(options.out / (item.n + item.m), bodies[i]);
    }
    writeFile(options.out / (std::string(UpdateMgr::kListName) + manifest.digest), listText);
    if (options.app) {
      // The app directory gets the list under its plain name, without the digest.
      writeFile(*options.app / std::string(UpdateMgr::kListName), listText);
      writeFile(*options.app / std::string(UpdateMgr::kManifestName), manifestText);
    }
    // Written last: whoever reads the new manifest here finds its list and files already in place.
    // If an earlier write fails, the old manifest stays and still names the old list.
    writeFile(options.out / std::string(UpdateMgr::kManifestName), manifestText);

    log << "published version " << options.version << ": " << list.version_list.size() << " files, "
        << total << " bytes, list " << UpdateMgr::kListName << manifest.digest << "\n";
    return 0;
  } catch (const std::exception& e) {
    // The caller may pass null when only the return code matters.
    if (error) *error = e.what();
    return 1;
  }
}

}  // namespace HotUpdate
