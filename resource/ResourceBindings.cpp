/*
 * Registers the root-directory enum and the file operations with the script runtime. Each script
 * function is a thin lambda that forwards to a static FileWarper call, so nothing about the paths
 * is checked at this level.
 */
#include "resource/ResourceBindings.h"

#include <string>

#include "resource/DirectoryType.h"
#include "resource/FileWarper.h"
#include "script/Class.h"

void publishResource(script::Runtime& rt) {
  using Core::Resource::DirectoryType;
  script::Enum<DirectoryType>(rt, "Core.Resource.DirectoryType",
                              "Which root a relative file name is taken from.")
      .value("ReadPath", DirectoryType::ReadPath, "The packaged, read-only files.")
      .value("WritePath", DirectoryType::WritePath, "The writable directory.")
      .value("FixPath", DirectoryType::FixPath,
             "The writable copy if there is one, else the packaged file.");

  // The lambdas take their strings by value, so each call owns its text. Apart from getWritePath
  // they return nothing, so a script gets no result from a copy, creation or deletion. The
  // argument names in braces must follow the order of the lambda's parameters.
  script::Class<FileWarper>(rt, "FileWarper",
                            "File operations on names relative to the writable directory.")
      .function("getWritePath", [](std::string path) { return FileWarper::getWritePath(path); },
                {"The full path of a name in the writable directory.", {"filePath"}})
      .function("copyFile",
                [](std::string from, std::string to) { FileWarper::copyFile(from, to); },
                {"Copies a file inside the writable directory.", {"filePath", "destPath"}})
      .function("createDir", [](std::string dir) { FileWarper::createDir(dir); },
                {"Creates a directory with all missing levels.", {"dirPath"}})
      .function("deleteFile", [](std::string path) { FileWarper::deleteFile(path); },
                {"Deletes a file of the writable directory.", {"filePath"}})
      .function(
          "deleteDir", [](std::string dir) { FileWarper::deleteDir(dir); },
          {"Deletes a directory of the writable directory with everything below it.", {"dirPath"}});
}
