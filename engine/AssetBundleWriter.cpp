/*
 * Builds a zip archive from an index and a map of entry bytes. The index is serialized into a copy
 * of the map, the entries are queued in libzip, and zip_close() then produces the file. An error
 * on the way discards the archive handle and returns false with the reason.
 */
#include "engine/AssetBundleWriter.h"

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <vector>

namespace engine {

namespace {

// 2000-01-01 00:00:00 UTC; zip keeps local DOS time, so the same value everywhere.
constexpr time_t kFixedTime = 946684800;

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

bool AssetBundleWriter::write(const std::string& path, const AssetBundleIndex& index,
                              const std::map<std::string, std::string>& entries,
                              std::string* error) {
  std::map<std::string, std::string> all = entries;
  // Replaces an entry of the same name passed by the caller, so the stored index comes from
  // `index`.
  all[AssetBundleIndex::kEntryName] = index.toJson().dump(1) + "\n";
  std::remove(path.c_str());
  int zerr = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, zerr);
    std::string why = zip_error_strerror(&e);
    zip_error_fini(&e);
    return fail(error, "cannot create " + path + ": " + why);
  }
  for (const auto& [name, bytes] : all) {  // std::map: sorted by name
    // The last argument 0 leaves the buffer with the caller: libzip reads it during zip_close(),
    // so `all` must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    zip_int64_t idx = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      // A successful zip_file_add() takes over the source; only after a failed one is it still
      // ours to free.
      if (src) zip_source_free(src);
      std::string why = zip_strerror(z);
      zip_discard(z);
      return fail(error, "cannot add " + name + ": " + why);
    }
    zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), kFixedTime, 0);
  }
  if (zip_close(z) != 0) {
    // A failed close leaves the handle open, so it still has to be discarded, and the message is
    // copied first because it belongs to the handle.
    std::string why = zip_strerror(z);
    zip_discard(z);
    return fail(error, "cannot write " + path + ": " + why);
  }
  return true;
}

}  // namespace engine
