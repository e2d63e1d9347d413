/*
 * Reads files for scripts through web requests, without blocking the caller. The public methods
 * choose a root and a result kind, beginRead starts the routine, and readF checks the name, waits
 * for the request and hands the outcome to the callback through deliver. A failure also reaches
 * the callback, as an empty string or a zero count, so a caller cannot tell it from an empty file.
 */
#include "resource/FileHandleSample.h"

#include <exception>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "resource/FileUtil.h"
#include "resource/RelativeName.h"

using Core::Resource::DirectoryType;
using Core::Resource::FileUtil;

namespace {

// Names come from scripts and server lists: keep them below their root, so that neither
// "../" nor an absolute name reads a file of somebody else.
bool staysInRoot(std::string_view name) {
  return name.find("://") == std::string_view::npos &&
         Core::Resource::RelativeName::staysInside(name);
}

std::string webLocation(const std::string& name, DirectoryType type) {
  switch (type) {
    case DirectoryType::WritePath:
      return FileUtil::GetWWWWritePath(name);
    case DirectoryType::ReadPath:
      return FileUtil::GetWWWReadOnlyPath(name);
    // Covers FixPath and any value outside the enum.
    default:
      return FileUtil::GetWWWFixPath(name);
  }
}

// The failed result has the same type as a successful one of that kind, so scripts need not handle
// a different type.
script::Value failedResult(std::int32_t kind) {
  if (kind == FileHandleSample::ByteCount) return script::Value(std::uint64_t{0});
  return script::Value(std::string());
}

void deliver(const FileHandleSample::Callback& callback, script::Value result) {
  if (!callback) return;
  // A standard exception from the callback is logged here and does not escape into the routine
  // that delivers the result.
  try {
    callback(std::move(result));
  } catch (const std::exception& e) {
    engine::Log::error(std::string("FileHandleSample callback failed: ") + e.what());
  }
}

}  // namespace

void FileHandleSample::readFileString(const std::string& name, Callback callback) {
  beginRead(name, Text, DirectoryType::FixPath, std::move(callback));
}

// Despite the name, the callback receives the number of bytes, not the bytes themselves.
void FileHandleSample::readFileBytes(const std::string& name, Callback callback) {
  beginRead(name, ByteCount, DirectoryType::FixPath, std::move(callback));
}

void FileHandleSample::readFileStringAboutReadOnly(const std::string& name, Callback callback) {
  beginRead(name, Text, DirectoryType::ReadPath, std::move(callback));
}

void FileHandleSample::readFileStringAboutWrite(const std::string& name, Callback callback) {
  beginRead(name, Text, DirectoryType::WritePath, std::move(callback));
}

void FileHandleSample::beginRead(const std::string& name, std::int32_t kind, DirectoryType type,
                                 Callback callback) {
  startRoutine(readF(name, kind, type, std::move(callback)));
}

// Name and callback are taken by value because the routine continues after the caller has
// returned, when references to the caller's arguments could be dangling.
engine::Routine FileHandleSample::readF(std::string name, std::int32_t kind, DirectoryType type,
                                        Callback callback) {
  if (!staysInRoot(name)) {
    engine::Log::error("FileHandleSample refused a name outside its directory: " + name);
    // Still a frame later, as every other result.
    co_await engine::nextFrame();
    deliver(callback, failedResult(kind));
    co_return;
  }
  auto www = engine::WebRequest::get(webLocation(name, type));
  www->send();
  co_await www;
  // The result is only meaningful after the wait above; anything but success is logged with its
  // location and delivered as the failed value.
  if (www->result() != engine::WebRequest::Result::Success) {
    engine::Log::warning("FileHandleSample read failed: " + www->url() + " " + www->error());
    deliver(callback, failedResult(kind));
    co_return;
  }
  if (kind == ByteCount)
    deliver(callback, script::Value(static_cast<std::uint64_t>(www->bytes().size())));
  else
    deliver(callback, script::Value(www->text()));
}
