#pragma once

#include <string>

namespace XHttp {

// What a request asks for: the address and method, and for a POST its content type and
// time-outs (milliseconds).
struct HttpRequest {
  std::string uri;
  std::string method;  // "GET" or "POST"
  std::string contentType;
  int timeout = 0;           // connecting and sending the body
  int readWriteTimeout = 0;  // waiting for the response head, and between body reads
};

}  // namespace XHttp
