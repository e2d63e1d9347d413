#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace HotUpdate {

struct PublishOptions {
  std::filesystem::path content;  // the tree of updatable files
  std::filesystem::path out;      // the update server's directory for this platform
  std::int32_t version = 0;
  std::string minVersion;  // up to four dot-separated numbers, or the service code 100 / 200
  std::string game = "velto";
  std::optional<std::int32_t> visiSize;  // MiB
  std::optional<std::int32_t> visiNum;   // files
  // Where the shipped manifest and list go; none when empty.
  std::optional<std::filesystem::path> app;
};

// Builds the update server's layout from a content tree:
//   out/v4/m_v_d               the manifest (byte text)
//   out/info/vjbin<digest>     the list (byte text); digest = MD5 of the list file
//   out/<name><md5>            every file, under its name followed by its digest
// and, with an app directory, app/v4/m_v_d and app/info/vjbin. Files are taken in byte order
// of their names and nothing depends on the clock, so the same content publishes the same
// bytes. The manifest is written last: a server being read meanwhile still names a complete
// older list.
class ContentPublisher {
 public:
  ContentPublisher() = delete;

  // 0 on success; otherwise 1, with the reason in `error` (when given) and the server's
  // manifest left as it was.
  static int publish(const PublishOptions& options, std::ostream& log, std::string* error);
};

inline int publishContent(const PublishOptions& options, std::ostream& log, std::string* error) {
  return ContentPublisher::publish(options, log, error);
}

}  // namespace HotUpdate
