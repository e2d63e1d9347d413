#pragma once

#include <cstdint>
#include <string>

namespace XHttp {

// The user data of script requests and of the hot update's downloads.
struct DownloadInfo {
  std::string url;       // uri + filePath
  std::string uri;       // base address
  std::string filePath;  // appended path; for downloads the writable file's relative name
  std::int64_t contentSize = 0;
  std::string md5;
  std::string onDownSuccessStr;
  std::string onDowningStr;
  std::string onDownErrorStr;
};

}  // namespace XHttp
