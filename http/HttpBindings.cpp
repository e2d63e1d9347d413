/*
 * Publishes XHttpWaper to the script runtime: three kinds of request and a download, each bound to
 * the member function of the same name. Scripts pass callbacks as function names, not as function
 * values.
 */
#include "http/HttpBindings.h"

#include "http/XHttpWaper.h"
#include "script/Class.h"

void publishHttp(script::Runtime& rt) {
  using XHttp::XHttpWaper;
  // The two callback names come before the body in both POST calls, and the progress callback is
  // last in `down`. There filePath serves twice: as the end of the address and as the local file
  // name.
  script::Class<XHttpWaper>(rt, "XHttpWaper",
                            "HTTP requests and downloads; results go to the global script "
                            "functions named in the call (an empty name: no call).")
      .function("request_get", &XHttpWaper::request_get,
                {"GET uri + filePath; success(text), error(status, text).",
                 {"uri", "filePath", "onSuccessStr", "onErrorStr"}})
      .function("request_post", &XHttpWaper::request_post,
                {"Form POST of postData to uri + filePath; success(text), error(status, text).",
                 {"uri", "filePath", "onSuccessStr", "onErrorStr", "postData"}})
      .function("request_post_binary", &XHttpWaper::request_post_binary,
                {"Binary POST to uri + filePath; success(bytes), error(status, text).",
                 {"uri", "filePath", "onSuccessStr", "onErrorStr", "postBinary"}})
      .function("down", &XHttpWaper::down,
                {"Downloads uri + filePath into the writable file filePath; success(saved), "
                 "error(status, text), progress(filePath).",
                 {"uri", "filePath", "onSuccessStr", "onErrorStr", "onDowning"}});
}
