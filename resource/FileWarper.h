#pragma once

#include <string>
#include <string_view>

// File operations offered to scripts; names are relative to the writable directory.
class FileWarper {
 public:
  FileWarper() = delete;

  static std::string getWritePath(std::string_view filePath);
  static void copyFile(std::string_view filePath, std::string_view destPath);
  // Creates the directory with all missing levels; failures are logged.
  static void createDir(std::string_view dirPath);
  static void deleteFile(std::string_view filePath);
  static void deleteDir(std::string_view dirPath);
};
