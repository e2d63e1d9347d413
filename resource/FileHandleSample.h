#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Routine.h"
#include "host/PersistentSingleton.h"
#include "resource/DirectoryType.h"
#include "script/Value.h"

// Whole-file reads through the engine's web request, for the whole run. Each read starts the
// routine readF, which hands the result to the callback on the main thread once the request is
// done (a frame or more later): the file's text, or for readFileBytes the number of bytes
// received (an unsigned 64-bit count, not the content). A failed read hands an empty text or 0.
// Names are relative to their root; one that would leave it is refused and read as failed.
class FileHandleSample : public Core::PersistentSingleton<FileHandleSample> {
 public:
  // Takes the one boxed result: a text or an integer.
  using Callback = std::function<void(script::Value)>;

  enum ResultKind : std::int32_t { Text = 1, ByteCount = 2 };

  // The writable copy if there is one, else the packaged file.
  void readFileString(const std::string& name, Callback callback);
  void readFileBytes(const std::string& name, Callback callback);
  void readFileStringAboutReadOnly(const std::string& name, Callback callback);
  void readFileStringAboutWrite(const std::string& name, Callback callback);

 private:
  engine::Routine readF(std::string name, std::int32_t kind, Core::Resource::DirectoryType type,
                        Callback callback);
  void beginRead(const std::string& name, std::int32_t kind, Core::Resource::DirectoryType type,
                 Callback callback);
};
