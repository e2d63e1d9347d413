#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "resource/DirectoryType.h"

namespace Core::Resource {

class MemoryStream;

// Directory roots and file operations. Names are relative to a root and use "/";
// full names are the root and the name joined with nothing in between. Writes,
// copies and deletes stay inside the writable directory: a name that could leave
// it is refused.
class FileUtil {
 public:
  FileUtil() = delete;

  static void SetReadOnlyDirectory(std::string_view dir);
  static void SetWriteDirectory(std::string_view dir);
  static const std::string& readOnlyDirectory();
  static const std::string& writeDirectory();
  // The packaged file set is never filled: read-only existence checks answer false.
  static void InitAndroidFileSet();

  static std::string GetReadOnlyPath(std::string_view name);
  static std::string GetWritePath(std::string_view name);
  static std::string GetWWWReadOnlyPath(std::string_view name);
  static std::string GetWWWWritePath(std::string_view name);
  static std::string GetWWWFixPath(std::string_view name);

  static bool FileExist(std::string_view name, DirectoryType type);
  // Writable copy first, then the packaged one; fullPath is left alone on false.
  static bool FileExist(std::string_view name, std::string& fullPath);
  static bool FileExist(std::string_view name);
  static std::string FilePath(std::string_view name, DirectoryType type);

  // Writes the stream's bytes from its position to its end; the position stays.
  static bool Save(const MemoryStream* stream, std::string_view name);
  // Writes the text as it is (UTF-8, no byte-order mark).
  static bool Save(std::optional<std::string_view> text, std::string_view name);
  static bool CreateFolderByFile(std::string_view fullPath);
  static bool Fremove(std::string_view name);
  static bool Copy(std::string_view source, std::string_view destination);
  // Full paths, not confined to a root.
  static bool Rename(std::string_view from, std::string_view to);

  // Deletes a directory of the writable directory with everything below it.
  // Input/output errors throw std::filesystem::filesystem_error.
  static void deleteDirs(std::string_view name);
  static void deleteDirs(const std::filesystem::directory_entry& dir);

  // Files directly inside; empty if the directory does not exist. Names are
  // listed in byte order; a link to a directory is neither file nor directory.
  static std::vector<std::string> GetFileName(std::string_view fullDir);
  // Every directory below, each followed at once by its own; the directory must
  // exist (std::filesystem::filesystem_error otherwise). Symbolic links are not
  // followed.
  static std::vector<std::string> GetDirs(std::string_view fullDir);
  static std::vector<std::string> GetAllFileName(std::string_view fullRoot);

  // Key-value storage entry points that this host does not provide.
  static bool hasWXBytesFile(std::string_view name);
  static std::optional<std::vector<std::uint8_t>> readWXBytesFile(std::string_view name);
  static void saveWXBytesFile(std::string_view name, const std::vector<std::uint8_t>& bytes);
  static bool hasStorageKey(std::string_view key);
  static void deleteStorageKey(std::string_view key);
  static std::optional<std::string> getStorageString(std::string_view key);
  static void setStorageString(std::string_view key, std::string_view value);
  static float getStorageFloat(std::string_view key);
  static void setStorageFloat(std::string_view key, float value);

  // True when `name` stays inside the writable directory; otherwise logs one
  // error line naming `operation` and answers false.
  static bool checkWritableName(std::string_view operation, std::string_view name);

 private:
  static bool saveBytes(const std::uint8_t* data, std::size_t size, std::string_view name);
  static bool sameFile(const std::string& a, const std::string& b);

  static std::string readOnlyDirectory_;
  static std::string writeDirectory_;
  static std::optional<std::set<std::string, std::less<>>> fileSet_;
};

}  // namespace Core::Resource
