#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "http/RequestState.h"

namespace XHttp {

// The scripts' HTTP entry points. Results go to global script functions named by the script
// (an empty name means no call), looked up in the script runtime when the result arrives.
//   success of request_get / request_post: (text)     of request_post_binary: (bytes)
//   errors: (status, error text)
//   down: success (saved: bool), progress (filePath)
class XHttpWaper {
 public:
  XHttpWaper() = delete;

  static void request_get(const std::string& uri, const std::string& filePath,
                          const std::string& onSuccessStr, const std::string& onErrorStr);
  static void request_post(const std::string& uri, const std::string& filePath,
                           const std::string& onSuccessStr, const std::string& onErrorStr,
                           const std::string& postData);
  static void request_post_binary(const std::string& uri, const std::string& filePath,
                                  const std::string& onSuccessStr, const std::string& onErrorStr,
                                  const std::vector<std::uint8_t>& postBinary);
  // Downloads uri + filePath into the writable file filePath.
  static void down(const std::string& uri, const std::string& filePath,
                   const std::string& onSuccessStr, const std::string& onErrorStr,
                   const std::string& onDowning);

  static void OnRequestSuccess(RequestState& req);
  static void OnRequestError(RequestState& req);
  static void OnDownSuccess(RequestState& req);
  static void OnDowning(RequestState& req, std::int32_t down, std::int64_t current,
                        std::int64_t total);
  static void OnDownError(RequestState& req);

  // The body as text: UTF-8 with a leading byte-order mark dropped.
  static std::string BodyText(const RequestState& req);
};

}  // namespace XHttp
