/*
 * Passes file operations on to FileUtil and drops its true or false, so the caller is not told
 * whether a copy or delete took place. Only createDir does work of its own, with the same name
 * check in front.
 */
#include "resource/FileWarper.h"

#include <filesystem>

#include "engine/Log.h"
#include "resource/FileUtil.h"

using Core::Resource::FileUtil;

std::string FileWarper::getWritePath(std::string_view filePath) {
  return FileUtil::GetWritePath(filePath);
}

void FileWarper::copyFile(std::string_view filePath, std::string_view destPath) {
  FileUtil::Copy(filePath, destPath);
}

void FileWarper::createDir(std::string_view dirPath) {
  if (!FileUtil::checkWritableName("FileWarper.createDir", dirPath)) return;
  const std::filesystem::path dir(FileUtil::GetWritePath(dirPath));
  try {
    // A directory that already exists is left as it is and counts as success.
    if (!std::filesystem::is_directory(dir)) std::filesystem::create_directories(dir);
  } catch (const std::exception& e) {
    engine::Log::warning(e.what());
  }
}

void FileWarper::deleteFile(std::string_view filePath) { FileUtil::Fremove(filePath); }

// Errors met while deleting are not caught here; filesystem_error passes on to the caller.
void FileWarper::deleteDir(std::string_view dirPath) { FileUtil::deleteDirs(dirPath); }
