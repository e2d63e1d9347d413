/*
 * Turns script calls into queued GET and POST requests and their outcomes back into calls of
 * global script functions. The function names travel with the request as a DownloadInfo in its
 * userData, so the static callbacks need no state of their own. When the queue dispatches a
 * record, the callback reads that DownloadInfo back, converts the body to text, bytes or a saved
 * file, and calls the named function.
 */
#include "http/XHttpWaper.h"

#include "engine/Log.h"
#include "host/LuaEnvSingleton.h"
#include "host/XDebug.h"
#include "http/DownloadInfo.h"
#include "http/HttpRequestManager.h"
#include "resource/FileUtil.h"
#include "resource/MemoryStream.h"
#include "script/Bytes.h"

namespace XHttp {

namespace {

DownloadInfo makeInfo(const std::string& uri, const std::string& filePath,
                      const std::string& onSuccessStr, const std::string& onErrorStr,
                      const std::string& onDowning = {}) {
  DownloadInfo info;
  info.uri = uri;
  info.filePath = filePath;
  // Plain concatenation with no separator added: "base/" and "ui/a.bin" give "base/ui/a.bin",
  // while "base" would give "baseui/a.bin".
  info.url = uri + filePath;
  info.onDownSuccessStr = onSuccessStr;
  info.onDownErrorStr = onErrorStr;
  info.onDowningStr = onDowning;
  return info;
}

// Calls the global script function `name`; a failure inside it is logged by the runtime.
template <class... A>
void callScript(const std::string& name, A&&... args) {
  if (name.empty()) return;
  // Looked up at the time of the call, since the request may outlast the runtime that queued it;
  // with none present the result is logged and dropped.
  script::Runtime* runtime = LuaEnvSingleton::current();
  if (!runtime) {
    engine::Log::error("XHttpWaper: no script runtime for " + name);
    return;
  }
  runtime->callGlobal(name, std::forward<A>(args)...);
}

// Null when userData holds another type, which is why the callbacks test it. The pointer refers
// into the record and is valid as long as its userData is unchanged.
const DownloadInfo* infoOf(const RequestState& req) { return req.userDataAs<DownloadInfo>(); }

}  // namespace

std::string XHttpWaper::BodyText(const RequestState& req) {
  std::string text(req.bytes.begin(), req.bytes.end());
  // The size test comes first, so a body under three bytes is not indexed. The casts matter where
  // char is signed: 0xEF would compare as -17. The body EF BB BF 68 69 becomes "hi".
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
  return text;
}

void XHttpWaper::request_get(const std::string& uri, const std::string& filePath,
                             const std::string& onSuccessStr, const std::string& onErrorStr) {
  XDebug::Log("http请求 get ：" + uri + ", " + filePath);
  HttpRequestManager::Instance()->Get(
      uri + filePath, OnRequestSuccess, OnRequestError,
      {.userData = makeInfo(uri, filePath, onSuccessStr, onErrorStr)});
}

void XHttpWaper::request_post(const std::string& uri, const std::string& filePath,
                              const std::string& onSuccessStr, const std::string& onErrorStr,
                              const std::string& postData) {
  XDebug::Log("http请求 post ：" + uri + ", " + filePath);
  HttpRequestManager::Instance()->Post(uri + filePath, postData, OnRequestSuccess, OnRequestError,
                                       {}, makeInfo(uri, filePath, onSuccessStr, onErrorStr));
}

void XHttpWaper::request_post_binary(const std::string& uri, const std::string& filePath,
                                     const std::string& onSuccessStr, const std::string& onErrorStr,
                                     const std::vector<std::uint8_t>& postBinary) {
  XDebug::Log("http请求 post binary：" + uri + ", " + filePath);
  HttpRequestManager::Instance()->Post(uri + filePath, postBinary, OnRequestSuccess, OnRequestError,
                                       {}, makeInfo(uri, filePath, onSuccessStr, onErrorStr));
}

void XHttpWaper::down(const std::string& uri, const std::string& filePath,
                      const std::string& onSuccessStr, const std::string& onErrorStr,
                      const std::string& onDowning) {
  // filePath serves twice: as the tail of the address here and as the file to write in
  // OnDownSuccess.
  HttpRequestManager::Instance()->Get(
      uri + filePath, OnDownSuccess, OnDownError,
      {.progress = OnDowning,
       .userData = makeInfo(uri, filePath, onSuccessStr, onErrorStr, onDowning)});
}

void XHttpWaper::OnRequestSuccess(RequestState& req) {
  const DownloadInfo* info = infoOf(req);
  // The empty name is caught here, before the body is copied for a call that would not happen.
  if (!info || info->onDownSuccessStr.empty()) return;
  // A record that carries postBinary gets its reply as raw bytes, with a leading byte-order mark
  // kept.
  if (req.postBinary)
    callScript(info->onDownSuccessStr, script::Bytes(req.bytes));
  else
    callScript(info->onDownSuccessStr, BodyText(req));
}

void XHttpWaper::OnRequestError(RequestState& req) {
  const DownloadInfo* info = infoOf(req);
  if (!info) return;
  // status is still the record's initial -1 if nothing has set it.
  callScript(info->onDownErrorStr, static_cast<long long>(req.status), req.errStr);
}

void XHttpWaper::OnDownSuccess(RequestState& req) {
  const DownloadInfo* info = infoOf(req);
  if (!info) return;
  bool saved;
  {
    // The body is moved, not copied, so a large download is not held twice. The block ends the
    // stream's life before the script function runs.
    Core::Resource::MemoryStream stream(std::move(req.bytes), false);
    req.bytes.clear();
    saved = Core::Resource::FileUtil::Save(&stream, info->filePath);
  }
  // A failed save also arrives here, as false; the error function hears of failed requests, not of
  // failed writes.
  callScript(info->onDownSuccessStr, saved);
}

void XHttpWaper::OnDowning(RequestState& req, std::int32_t, std::int64_t, std::int64_t) {
  const DownloadInfo* info = infoOf(req);
  if (!info) return;
  callScript(info->onDowningStr, info->filePath);
}

void XHttpWaper::OnDownError(RequestState& req) {
  const DownloadInfo* info = infoOf(req);
  if (!info) return;
  callScript(info->onDownErrorStr, static_cast<long long>(req.status), req.errStr);
}

}  // namespace XHttp
