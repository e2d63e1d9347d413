#pragma once

#include <string>

#include "resource/Stream.h"

namespace Core::Resource {

// A stream over a real file, unbuffered (every read and write goes to the file).
class FileStream final : public Stream {
 public:
  enum class Mode {
    Read,       // an existing file, read only
    Write,      // created, or emptied if it exists; write only
    ReadWrite,  // opened, or created if missing; contents kept
  };

  // Throws std::system_error when the file cannot be opened.
  FileStream(const std::string& path, Mode mode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool canRead() const override;
  bool canWrite() const override;
  std::int64_t position() const override;
  std::int64_t length() const override;
  void setPosition(std::int64_t offset) override;

  std::size_t read(std::span<std::uint8_t> buffer) override;
  void write(std::span<const std::uint8_t> bytes) override;
  void flush() override {}  // nothing is held back
  void close() override;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Mode mode_;
  int fd_ = -1;
};

}  // namespace Core::Resource
