#pragma once

#include <cstdint>
#include <string>

namespace XHttp {

// The head of a POST response.
struct HttpResponse {
  int statusCode = 0;
  std::string statusDescription;
  std::int64_t contentLength = -1;  // -1 when the server did not announce it
};

}  // namespace XHttp
