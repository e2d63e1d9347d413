/*
 * Turns relative names into full paths under two static root directories and carries out file
 * operations on them. Paths are made by plain joining, so the roots must be set before a name is
 * resolved. Saving, copying and deleting by name go through checkWritableName before a path is
 * built, whereas Rename and the directory listings take full paths. Most operations catch errors,
 * log them and answer false; the directory deletes and GetDirs let filesystem_error reach the
 * caller.
 */
#include "resource/FileUtil.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/Log.h"
#include "resource/FileStream.h"
#include "resource/MemoryStream.h"
#include "resource/RelativeName.h"

namespace fs = std::filesystem;

namespace Core::Resource {

std::string FileUtil::readOnlyDirectory_;
std::string FileUtil::writeDirectory_;
// The transparent std::less<> lets FileExist look up a string_view without building a string. An
// optional without a value means there is no list at all, which counts as "not found".
std::optional<std::set<std::string, std::less<>>> FileUtil::fileSet_;

namespace {

// Gives a root the trailing slash that GetReadOnlyPath and GetWritePath rely on: "data\game"
// becomes "data/game/". An empty root stays empty, so names are then taken relative to the working
// directory instead of the file system root.
std::string normaliseDirectory(std::string_view dir) {
  std::string out(dir);
  std::replace(out.begin(), out.end(), '\\', '/');
  if (!out.empty() && out.back() != '/') out.push_back('/');
  return out;
}

// A file in the sense of "not a directory", following symbolic links.
bool isFile(const std::string& path) {
  // The error_code form keeps a missing or unreachable path from throwing; it just answers false.
  std::error_code ec;
  const auto status = fs::status(path, ec);
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

// Directories of one level, in byte order of their names; symbolic links count as
// files so that nothing outside the tree is entered.
void listDirectory(const fs::path& dir, std::vector<fs::directory_entry>* dirs,
                   std::vector<fs::directory_entry>* files) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    // is_directory follows links, so the link test has to come with it; without it a link to a
    // parent directory could send the recursive callers round in circles.
    const bool realDir = !entry.is_symlink() && entry.is_directory();
    if (realDir) {
      // A null list means the caller does not want that kind of entry, and it is skipped.
      if (dirs) dirs->push_back(entry);
    } else if (files) {
      files->push_back(entry);
    }
  }
  // directory_iterator promises no order, so sorting is what makes the listings repeatable.
  const auto byName = [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename().native() < b.path().filename().native();
  };
  if (dirs) std::sort(dirs->begin(), dirs->end(), byName);
  if (files) std::sort(files->begin(), files->end(), byName);
}

// Makes null characters visible, so that a refused name can be read whole in the log line.
std::string printable(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '\0')
      out += "\\0";
    else
      out.push_back(c);
  }
  return out;
}

// Parents come before their children: with a, a/x and b on disk the result is a, a/x, b.
void collectDirs(const fs::path& dir, std::vector<std::string>& out) {
  std::vector<fs::directory_entry> dirs;
  listDirectory(dir, &dirs, nullptr);
  for (const auto& sub : dirs) {
    out.push_back(sub.path().string());
    collectDirs(sub.path(), out);
  }
}

}  // namespace

void FileUtil::SetReadOnlyDirectory(std::string_view dir) {
  readOnlyDirectory_ = normaliseDirectory(dir);
}

void FileUtil::SetWriteDirectory(std::string_view dir) {
  writeDirectory_ = normaliseDirectory(dir);
}

const std::string& FileUtil::readOnlyDirectory() { return readOnlyDirectory_; }

const std::string& FileUtil::writeDirectory() { return writeDirectory_; }

void FileUtil::InitAndroidFileSet() {}

std::string FileUtil::GetReadOnlyPath(std::string_view name) {
  return readOnlyDirectory_ + std::string(name);
}

std::string FileUtil::GetWritePath(std::string_view name) {
  return writeDirectory_ + std::string(name);
}

std::string FileUtil::GetWWWReadOnlyPath(std::string_view name) { return GetReadOnlyPath(name); }

std::string FileUtil::GetWWWWritePath(std::string_view name) {
  return "file:///" + GetWritePath(name);
}

// The packaged path is the fallback without being checked, so a result does not prove that the
// file exists. Only the writable form carries the file scheme.
std::string FileUtil::GetWWWFixPath(std::string_view name) {
  if (FileExist(name, DirectoryType::WritePath)) return GetWWWWritePath(name);
  return GetReadOnlyPath(name);
}

bool FileUtil::FileExist(std::string_view name, DirectoryType type) {
  if (name.empty()) return false;
  switch (type) {
    case DirectoryType::ReadPath:
      // The packaged side is answered from the set alone; the disk is not asked.
      return fileSet_.has_value() && fileSet_->find(name) != fileSet_->end();
    case DirectoryType::WritePath:
      return isFile(GetWritePath(name));
    default:
      return false;
  }
}

bool FileUtil::FileExist(std::string_view name, std::string& fullPath) {
  if (name.empty()) return false;
  if (FileExist(name, DirectoryType::WritePath)) {
    fullPath = GetWritePath(name);
    return true;
  }
  if (FileExist(name, DirectoryType::ReadPath)) {
    fullPath = GetReadOnlyPath(name);
    return true;
  }
  return false;
}

bool FileUtil::FileExist(std::string_view name) {
  std::string ignored;
  return FileExist(name, ignored);
}

// Only builds the path, without asking whether the file exists. An empty name or another directory
// type gives an empty string.
std::string FileUtil::FilePath(std::string_view name, DirectoryType type) {
  if (name.empty()) return {};
  switch (type) {
    case DirectoryType::ReadPath:
      return GetReadOnlyPath(name);
    case DirectoryType::WritePath:
      return GetWritePath(name);
    default:
      return {};
  }
}

// Callers must stop on false; they ask before calling GetWritePath, so a refused name never
// becomes a path they act on.
bool FileUtil::checkWritableName(std::string_view operation, std::string_view name) {
  if (RelativeName::staysInside(name)) return true;
  engine::Log::error(std::string(operation) +
                     " refused a name outside the writable directory: " + printable(name));
  return false;
}

// Common end of both Save overloads: check the name, make the folders, then replace the file.
bool FileUtil::saveBytes(const std::uint8_t* data, std::size_t size, std::string_view name) {
  if (!checkWritableName("FileUtil.Save", name)) return false;
  const std::string full = GetWritePath(name);
  if (!CreateFolderByFile(full)) return false;
  try {
    // If the name is a link to a file, this removes the link itself, so the new bytes go into a
    // fresh file and not into the link's target.
    if (isFile(full)) fs::remove(full);
    FileStream out(full, FileStream::Mode::Write);
    out.write({data, size});
    out.flush();
    // Closed explicitly because FileStream::close throws on an error, which the destructor would
    // pass over in silence; that error must turn the answer into false.
    out.close();
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return false;
  }
  return true;
}

bool FileUtil::Save(const MemoryStream* stream, std::string_view name) {
  if (!stream) return false;
  const auto& bytes = stream->buffer();
  // The position may lie past the end, so it is capped. With 10 bytes held, position 4 saves 6
  // bytes and position 12 saves none, which leaves an empty file.
  const auto from =
      std::min<std::size_t>(static_cast<std::size_t>(stream->position()), bytes.size());
  return saveBytes(bytes.data() + from, bytes.size() - from, name);
}

bool FileUtil::Save(std::optional<std::string_view> text, std::string_view name) {
  // No text is a failure, but an empty text is valid and creates an empty file.
  if (!text) return false;
  return saveBytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size(), name);
}

// Creates whatever stands before the last slash: "/data/a/b.txt" makes "/data/a", and "/data/a/"
// makes "/data/a" too. The last part is taken as a file name and is not created.
bool FileUtil::CreateFolderByFile(std::string_view fullPath) {
  const auto slash = fullPath.rfind('/');
  if (slash == std::string_view::npos) {
    engine::Log::warning("CreateFolderByFile failed. not find '/'. filepath:" +
                         std::string(fullPath));
    return false;
  }
  const std::string dir(fullPath.substr(0, slash));
  if (dir.empty()) return true;  // directly under the file system root
  try {
    if (!fs::is_directory(dir)) fs::create_directories(dir);
  } catch (const std::exception& e) {
    engine::Log::warning(e.what());
    return false;
  }
  return true;
}

bool FileUtil::Fremove(std::string_view name) {
  if (!checkWritableName("FileUtil.Fremove", name)) return false;
  const std::string full = GetWritePath(name);
  // fs::remove would also delete an empty directory; this test limits the method to files. A
  // missing file answers false as well.
  if (!isFile(full)) return false;
  try {
    fs::remove(full);
  } catch (const std::exception& e) {
    engine::Log::warning(e.what());
    return false;
  }
  return true;
}

// Compares what the paths lead to, not their spelling, so links to one file count as the same. A
// target that does not exist yet answers false, and the caller goes on normally.
bool FileUtil::sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

bool FileUtil::Copy(std::string_view source, std::string_view destination) {
  if (!checkWritableName("FileUtil.Copy", source) ||
      !checkWritableName("FileUtil.Copy", destination))
    return false;
  const std::string from = GetWritePath(source);
  const std::string to = GetWritePath(destination);
  // The destination folder is made before the source is looked at, so it can remain even when the
  // answer is false.
  if (!CreateFolderByFile(to) || !isFile(from)) return false;
  // Deleting the destination first would lose a file copied onto itself.
  if (sameFile(from, to)) return true;
  try {
    // copy_file without options fails on an existing destination, so the old file has to go first.
    if (isFile(to)) fs::remove(to);
    fs::copy_file(from, to);
  } catch (const std::exception& e) {
    engine::Log::warning(e.what());
    return false;
  }
  return true;
}

bool FileUtil::Rename(std::string_view from, std::string_view to) {
  const std::string source(from);
  const std::string target(to);
  if (!isFile(source)) return false;
  // Must come before the removal below, which could otherwise delete the only copy. Nothing is
  // moved in this case.
  if (sameFile(source, target)) return true;
  try {
    if (isFile(target)) fs::remove(target);
    std::error_code ec;
    fs::rename(source, target, ec);
    // A rename cannot cross file systems, so the file is copied instead. copy_file throws on
    // failure, so the source is removed only after the copy has succeeded.
    if (ec == std::errc::cross_device_link) {
      fs::copy_file(source, target);
      fs::remove(source);
    } else if (ec) {
      // Thrown so that every other rename error ends in the same log line and false answer below.
      throw fs::filesystem_error("cannot rename", source, target, ec);
    }
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return false;
  }
  return true;
}

void FileUtil::deleteDirs(std::string_view name) {
  if (!checkWritableName("FileUtil.deleteDirs", name)) return;
  const fs::path dir(GetWritePath(name));
  std::error_code ec;
  // A symbolic link is not followed: what it points to is not ours to delete.
  if (!fs::is_directory(fs::symlink_status(dir, ec))) return;
  deleteDirs(fs::directory_entry(dir));
}

// Works from the bottom up, since fs::remove takes a directory only when it is empty. Both lists
// are complete before the first delete, so no iterator runs over a changing directory. Links
// arrive among the files, and removing one leaves its target alone.
void FileUtil::deleteDirs(const fs::directory_entry& dir) {
  std::vector<fs::directory_entry> dirs;
  std::vector<fs::directory_entry> files;
  listDirectory(dir.path(), &dirs, &files);
  for (const auto& sub : dirs) deleteDirs(sub);
  for (const auto& file : files) {
    engine::Log::info("删除文件:" + file.path().string() + "__over");
    fs::remove(file.path());
  }
  engine::Log::info("删除文件夹:" + dir.path().string() + "__over");
  fs::remove(dir.path());
}

std::vector<std::string> FileUtil::GetFileName(std::string_view fullDir) {
  std::vector<std::string> out;
  const fs::path dir{std::string(fullDir)};
  try {
    if (fullDir.empty() || !fs::is_directory(dir)) return out;
    std::vector<fs::directory_entry> files;
    listDirectory(dir, nullptr, &files);
    for (const auto& file : files) {
      std::error_code ec;
      // This test follows links, unlike the sorting in listDirectory, and so drops links to
      // directories; a broken link is still listed.
      if (!file.is_directory(ec))
        out.push_back(file.path().string());  // links to directories are neither
    }
  } catch (const std::exception& e) {
    engine::Log::warning(e.what());
    // The caller gets the full listing or nothing, not a part of it.
    out.clear();
  }
  return out;
}

std::vector<std::string> FileUtil::GetDirs(std::string_view fullDir) {
  std::vector<std::string> out;
  collectDirs(fs::path(std::string(fullDir)), out);
  return out;
}

// The root's own files come first, then those of each directory in GetDirs order. GetFileName
// accepts a missing root but GetDirs does not, so a missing root throws here.
std::vector<std::string> FileUtil::GetAllFileName(std::string_view fullRoot) {
  std::vector<std::string> out = GetFileName(fullRoot);
  for (const auto& dir : GetDirs(fullRoot)) {
    auto files = GetFileName(dir);
    out.insert(out.end(), files.begin(), files.end());
  }
  return out;
}

// From here on the answers are fixed: lookups find nothing and writes are dropped, so a value that
// was set is not read back. getStorageFloat answers 0, which cannot be told from a stored 0.
bool FileUtil::hasWXBytesFile(std::string_view) { return false; }

std::optional<std::vector<std::uint8_t>> FileUtil::readWXBytesFile(std::string_view) {
  return std::nullopt;
}

void FileUtil::saveWXBytesFile(std::string_view, const std::vector<std::uint8_t>&) {}

bool FileUtil::hasStorageKey(std::string_view) { return false; }

void FileUtil::deleteStorageKey(std::string_view) {}

std::optional<std::string> FileUtil::getStorageString(std::string_view) { return std::nullopt; }

void FileUtil::setStorageString(std::string_view, std::string_view) {}

float FileUtil::getStorageFloat(std::string_view) { return 0.0f; }

void FileUtil::setStorageFloat(std::string_view, float) {}

}  // namespace Core::Resource
