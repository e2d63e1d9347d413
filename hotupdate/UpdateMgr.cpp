#include "hotupdate/UpdateMgr.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "host/AppConst.h"
#include "host/XDebug.h"
#include "hotupdate/AtomicFile.h"
#include "hotupdate/ByteText.h"
#include "hotupdate/DownloadWriter.h"
#include "hotupdate/HotUpdateSettingKeys.h"
#include "hotupdate/ManifestReply.h"
#include "hotupdate/VersionManifest.h"
#include "hotupdate/WholeNumber.h"
#include "http/DownloadInfo.h"
#include "http/HttpRequestManager.h"
#include "platform/CallNativeUtil.h"
#include "resource/FileUtil.h"
#include "resource/Utils.h"

namespace HotUpdate {

using Core::Resource::DirectoryType;
using Core::Resource::FileUtil;

namespace {

// The body of a finished read, or nullopt (logged) when the engine reported a failure.
std::optional<std::string> readText(const engine::WebRequest& request) {
  if (request.result() != engine::WebRequest::Result::Success) {
    engine::Log::error(request.url() + ": " + request.error());
    return std::nullopt;
  }
  std::string text = request.text();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

void logDecodeError(std::string_view prefix, ParseError error) {
  XDebug::LogWarning(std::string(prefix) + (error == ParseError::Overflow
                                                ? "溢出OverflowException"
                                                : "格式化错误Unable to parse "));
}

// A file of the writable directory as it is; nullopt when it cannot be read.
std::optional<std::string> readWritable(std::string_view name) {
  std::ifstream in(FileUtil::GetWritePath(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

// The local version of a manifest text; -1 when it is absent or unreadable.
std::int32_t localVersionOf(const std::string& text) {
  if (text.empty()) return -1;
  ParseError error = ParseError::None;
  const auto payload = UpdateMgr::binToString(text, &error);
  if (!payload) {
    logDecodeError("m_v_d", error);
    return -1;
  }
  const auto parts = VersionManifest::fields(*payload);
  if (parts.size() < 4) return -1;
  const auto version = WholeNumber::parse(parts[1], &error);
  if (!version) {
    logDecodeError("m_v_d", error);
    return -1;
  }
  return *version;
}

VersionList localListOf(const std::string& text) {
  if (text.empty()) return {};
  ParseError error = ParseError::None;
  const auto payload = UpdateMgr::binToString(text, &error);
  if (!payload) {
    logDecodeError("vjbin", error);
    return {};
  }
  auto list = VersionList::fromJson(*payload);
  if (!list) {
    XDebug::LogWarning("vjbin格式化错误Unable to parse ");
    return {};
  }
  return std::move(*list);
}

}  // namespace

// Both local reads go on from their completions rather than from a routine: a routine resumes
// only at the next frame, a frame the update would wait before its first request.
void UpdateMgr::check_install(Action onDone) {
  auto request = engine::WebRequest::get(FileUtil::GetWWWReadOnlyPath(kManifestName));
  installRead_ = request;
  request->send([onDone = std::move(onDone)](engine::WebRequest& read) {
    checkInstallation(readText(read));
    if (onDone) onDone();
  });
}

void UpdateMgr::checkInstallation(const std::optional<std::string>& shipped) {
  // Without the shipped manifest there is nothing to tell a new installation by: keep what is
  // on disk rather than wipe it.
  if (!shipped) return;
  std::optional<std::string> stamp;
  if (FileUtil::FileExist(kInstallStamp, DirectoryType::WritePath)) {
    stamp = readWritable(kInstallStamp);
    engine::Log::info("ver, instVer：" + *shipped + " - " + stamp.value_or(""));
  }
  if (stamp && *stamp == *shipped) return;
  bool wiped = true;
  for (const std::string& dir :
       {AppConst::getSystemType(), std::string("vesk"), std::string("v"), std::string("info"),
        std::string("v4"), std::string("c347e2f1c99fe32d7eb6c7b4735facd2")}) {
    try {
      FileUtil::deleteDirs(dir);
    } catch (const std::exception& e) {
      engine::Log::error(e.what());
      wiped = false;
    }
  }
  FileUtil::Fremove(kUpdatingTag);
  // A stamp after a partial wipe would keep the leftovers for good; without one the next
  // launch wipes again.
  if (wiped) FileUtil::Save(std::string_view(*shipped), kInstallStamp);
}

void UpdateMgr::LocalVersion(LocalVersionCallback callback) {
  // Both reads at once: the list's read does not depend on the manifest's. Whichever ends
  // second goes on.
  auto manifestRequest = engine::WebRequest::get(FileUtil::GetWWWFixPath(kManifestName));
  auto listRequest = engine::WebRequest::get(FileUtil::GetWWWFixPath(kListName));
  manifestRead_ = manifestRequest;
  listRead_ = listRequest;
  auto both = [manifest = std::weak_ptr<engine::WebRequest>(manifestRequest),
               list = std::weak_ptr<engine::WebRequest>(listRequest),
               callback = std::make_shared<LocalVersionCallback>(std::move(callback))](
                  engine::WebRequest&) {
    const auto m = manifest.lock();
    const auto l = list.lock();
    if (!m || !l || !m->isDone() || !l->isDone() || !*callback) return;
    const auto call = std::move(*callback);
    *callback = nullptr;
    localVersionRead(*m, *l, call);
  };
  manifestRequest->send(both);
  listRequest->send(both);
}

void UpdateMgr::localVersionRead(const engine::WebRequest& manifestRequest,
                                 const engine::WebRequest& listRequest,
                                 const LocalVersionCallback& callback) {
  std::string manifestText;
  if (auto text = readText(manifestRequest)) {
    manifestText = std::move(*text);
    engine::Log::info("2 m_v_d loader return: " + manifestText);
  }
  const std::int32_t version = localVersionOf(manifestText);
  if (version != -1) AppConst::mvd_version = version;

  VersionList list = localListOf(readText(listRequest).value_or(""));
  if (callback) callback(version, std::move(list));
}

std::vector<VersionItem> UpdateMgr::compare_version_list(const VersionList& remote,
                                                         const VersionList& local) {
  VersionMap localMap(local);
  std::vector<VersionItem> changed;
  for (const auto& item : remote.version_list) {
    const VersionItem* have = localMap.find(item.n);
    if (!have || have->m != item.m) changed.push_back(item);
  }
  newVersionList = std::move(localMap);
  return changed;
}

bool UpdateMgr::saveChangeNewVersionList(bool isAllOk) {
  // A checkpoint still queued must not land over this list.
  if (writer_) writer_->wait();
  // Replaced whole: a list cut short by a crash would read as no list and every file would be
  // fetched again.
  const std::string list = stringTobin(VersionList::toJson(newVersionList.items()));
  if (!AtomicFile::replace(kListName, list, kPartialDir)) return false;
  if (!isAllOk) return true;
  if (!AtomicFile::replace(kManifestName, stringTobin(m_v_d_all), kPartialDir)) return false;
  AppConst::mvd_version = m_v_d_version;
  return true;
}

bool UpdateMgr::compareCSharpVersion(std::string_view local, std::string_view minimum) {
  XDebug::Log(std::string(local) + " ——  " + std::string(minimum));
  const auto pieces = [](std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
      const std::size_t dot = text.find('.', start);
      out.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
      if (dot == std::string_view::npos) return out;
      start = dot + 1;
    }
  };
  const auto number = [](const std::vector<std::string_view>& parts, std::size_t i,
                         std::string_view whole) -> std::int64_t {
    if (i >= parts.size()) return 0;
    const auto value = WholeNumber::parse(parts[i]);
    if (!value) {
      // A piece that is no number (an empty build code, a "beta") counts as 0.
      XDebug::LogWarning("版本号格式化错误Unable to parse " + std::string(whole));
      return 0;
    }
    return *value;
  };
  const auto a = pieces(local);
  const auto b = pieces(minimum);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::int64_t x = number(a, i, local);
    const std::int64_t y = number(b, i, minimum);
    if (x < y) return true;
    if (x > y) return false;
  }
  return false;
}

std::optional<std::string> UpdateMgr::binToString(std::string_view encoded, ParseError* error) {
  auto decoded = ByteText::decode(encoded);
  if (error) *error = decoded.error;
  if (!decoded.ok()) return std::nullopt;
  return std::move(decoded.payload);
}

std::string UpdateMgr::stringTobin(std::string_view payload) { return ByteText::encode(payload); }

std::optional<VersionList> UpdateMgr::readRemoteList(std::string_view body,
                                                     std::vector<VersionItem>* refused) {
  ParseError error = ParseError::None;
  const auto payload = binToString(body, &error);
  if (!payload) {
    engine::Log::info(error == ParseError::Overflow ? "vjbin溢出OverflowException"
                                                    : "vjbin格式化错误Unable to parse ");
    return std::nullopt;
  }
  return VersionList::fromJson(*payload, refused);
}

std::string UpdateMgr::localAppVersion() {
  std::string code;
  try {
    code = platform::CallNativeUtil::Instance()->getBundleVersionCore();
  } catch (const std::exception& e) {
    engine::Log::warning(std::string("getBundleVersionCore: ") + e.what());
  }
  return engine::Application::version() + "." + code;
}

void UpdateMgr::clearInfo() {
  ++run_;  // whatever is still outstanding belongs to no run now
  running_ = false;
  curent_down_chanel = 0;
  newVersionList.clear();
  request_mvd_times = 0;
  resetRunCounters();
  _onProgressCallBack = nullptr;
  _onCompleteCallBack = nullptr;
  m_v_d_version = 0;
  m_v_d_all.clear();
  m_v_d_md5.clear();
}

// ---- the run ----

namespace {

const char* boolText(bool b) { return b ? "True" : "False"; }

std::string utf8Text(const std::vector<std::uint8_t>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

static_assert(keys::kManifestRetryDelay.fallback == UpdateMgr::kDefaultManifestRetryDelay);
static_assert(keys::kMaxListBytes.fallback == static_cast<double>(UpdateMgr::kDefaultMaxListBytes));

double manifestRetryDelay() {
  // Below a second (the key's least) a dead server would be asked many times a second for as
  // long as the screen shows.
  return engine::Application::settings().number(keys::kManifestRetryDelay);
}

std::int64_t maxListBytes() { return engine::Application::settings().whole(keys::kMaxListBytes); }

}  // namespace

std::string UpdateMgr::getUrlTimeVersion() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  int hour12 = local.tm_hour % 12;
  if (hour12 == 0) hour12 = 12;
  char text[32];
  std::snprintf(text, sizeof text, "?v=%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                local.tm_min, local.tm_mday, hour12, local.tm_min, local.tm_sec);
  return text;
}

void UpdateMgr::resetRunCounters() {
  contact_ = {};
  chainOf_.clear();
  requested_ = 0;
  awaiting_.clear();
  heldProgress_.clear();
  total_file_num = 0;
  cur_file_num = 0;
  failed_file_num = 0;
  refused_file_num = 0;
  total_file_size = 0;
  cur_file_size = 0;
  record_last_file_num = 0;
  record_last_file_size = 0;
  down_index = -1;
  updateSizeMap.clear();
  updateList.reset();
}

void UpdateMgr::report(PROGRESS_TAG tag, ProgressPayload payload) {
  if (!_onProgressCallBack) return;
  try {
    _onProgressCallBack(tag, payload);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("update progress callback: ") + e.what());
  }
}

void UpdateMgr::complete() {
  if (!_onCompleteCallBack) return;
  try {
    _onCompleteCallBack(PROGRESS_TAG::UpdateOk);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("update completion callback: ") + e.what());
  }
}

// Names travel in the path as they are, except what would end or change the path.
std::string UpdateMgr::urlPath(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || std::strchr("-._~/!$&'()*+,;=:@", ch) != nullptr) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void UpdateMgr::startUpdate(OnProgressCallBack onProgressCallBack,
                            OnCompleteCallBack onCompleteCallBack) {
  engine::Log::info("kaishiregengl..........3...........");
  const std::uint64_t run = ++run_;
  running_ = true;
  _onProgressCallBack = std::move(onProgressCallBack);
  _onCompleteCallBack = std::move(onCompleteCallBack);
  // Counters of a run that was superseded or failed would add up with this one's.
  resetRunCounters();
  // A superseded run's files and list may still be on their way to the disk.
  if (writer_) writer_->wait();
  try {
    FileUtil::deleteDirs(kPartialDir);  // leftovers of a write a crash cut short
  } catch (const std::exception& e) {
    engine::Log::warning(e.what());
  }
  auto self = std::weak_ptr<UpdateMgr>(std::static_pointer_cast<UpdateMgr>(shared_from_this()));
  check_install([self, run] {
    auto me = self.lock();
    if (!me || !me->current(run)) return;
    me->report(PROGRESS_TAG::CheckVersioning);
    me->check_version(run);
  });
}

engine::Routine UpdateMgr::delayRoutine(double seconds, Action then) {
  // Unscaled: a paused game (time scale 0) must not stop the retries.
  const double until = engine::Engine::instance().realtimeSinceStartup() + seconds;
  co_await engine::waitUntil(
      [until] { return engine::Engine::instance().realtimeSinceStartup() >= until; });
  if (then) then();
}

void UpdateMgr::http_get(std::uint64_t run, const std::string& base, const std::string& name,
                         std::int64_t maxBytes, std::function<void(const std::string&)> onText,
                         std::function<void(std::int32_t, bool)> onError) {
  XHttp::DownloadInfo info;
  info.uri = base;
  info.filePath = name;
  info.url = base + name;
  auto self = std::weak_ptr<UpdateMgr>(std::static_pointer_cast<UpdateMgr>(shared_from_this()));
  auto failed = [self, run, name, onError](std::int32_t status, bool tooLarge) {
    auto me = self.lock();
    if (!me || !me->current(run)) return;
    if (tooLarge)
      me->contact_.answered = true;
    else
      me->contact_.failure = status;
    XDebug::Log("下载失败" + name + "   错误状态：" + std::to_string(status) + " ");
    if (onError) onError(status, tooLarge);
  };
  contact_.lastAsked = info.url;
  auto rs = XHttp::HttpRequestManager::Instance()->Get(
      info.url + getUrlTimeVersion(),
      [self, run, onText](XHttp::RequestState& req) {
        auto me = self.lock();
        if (!me || !me->current(run)) return;
        me->contact_.answered = true;
        me->contact_.failure.reset();
        const std::string text = utf8Text(req.bytes);
        req.bytes = {};
        if (onText) onText(text);
      },
      [failed](XHttp::RequestState& req) { failed(req.status, req.bodyTooLarge); },
      {.userData = info, .maxBodyBytes = maxBytes});
  if (!rs) failed(400, false);  // an address that does not parse never reaches a callback
}

void UpdateMgr::check_version(std::uint64_t run) { getMVDHttp(run); }

void UpdateMgr::getMVDHttp(std::uint64_t run) {
  if (!current(run)) return;
  engine::Log::info("kaishiregengl..........10...........");
  ++request_mvd_times;
  if (request_mvd_times > MAX_REQUEST_MVD_TIMES) {
    // Out of attempts: say so, so that the screen offers its reload.
    engine::Log::error("m_v_d请求次数已达上限：" + std::to_string(MAX_REQUEST_MVD_TIMES));
    running_ = false;
    report(PROGRESS_TAG::NotNetwork);
    return;
  }
  const bool updating = FileUtil::FileExist(kUpdatingTag, DirectoryType::WritePath);
  XDebug::Log("新热更新逻辑1：" + std::to_string(request_mvd_times) + "   " + boolText(updating));
  if (request_mvd_times != MAX_REQUEST_MVD_TIMES || updating) {
    XDebug::Log("新热更新逻辑3：" + std::to_string(request_mvd_times));
    http_get(
        run, AppConst::UpdateResUrl_mvd, std::string(kManifestName),
        static_cast<std::int64_t>(ManifestReply::kMaxBodyBytes),
        [this, run](const std::string& body) { onManifest(run, body); },
        [this, run](std::int32_t status, bool tooLarge) {
          // Cut off where it could no longer be a manifest: refused as too long, as a whole
          // reply of that length would be.
          if (tooLarge)
            return manifestTooLong(run, "> " + std::to_string(VersionManifest::kMaxEncodedLength));
          engine::Log::info("m_v_d:::" + std::to_string(status));
          if (request_mvd_times > MAX_REQUEST_MVD_TIMES) report(PROGRESS_TAG::NotNetwork);
          retryManifest(run);
        });
    return;
  }
  XDebug::Log("新热更新逻辑2：" + std::to_string(request_mvd_times));
  running_ = false;
  complete();
}

void UpdateMgr::retryManifest(std::uint64_t run) {
  auto self = std::weak_ptr<UpdateMgr>(std::static_pointer_cast<UpdateMgr>(shared_from_this()));
  startRoutine(delayRoutine(manifestRetryDelay(), [self, run] {
    if (auto me = self.lock()) me->getMVDHttp(run);
  }));
}

void UpdateMgr::manifestTooLong(std::uint64_t run, const std::string& length) {
  XDebug::LogWarning("获取字符串m_v_d过长：" + length);
  report(PROGRESS_TAG::NotNetwork);
  retryManifest(run);
}

void UpdateMgr::onManifest(std::uint64_t run, const std::string& body) {
  const auto retry = [this, run] {
    report(PROGRESS_TAG::NotNetwork);
    retryManifest(run);
  };
  XDebug::Log("最需求低版本：：：：：" + ManifestReply::logText(body));
  auto reply = ManifestReply::judge(body);
  switch (reply.verdict) {
    case ManifestReply::Verdict::TooLong:
      return manifestTooLong(run, std::to_string(body.size()));
    case ManifestReply::Verdict::Undecodable:
      logDecodeError("", reply.error);
      return retry();
    default:
      break;
  }
  engine::Log::info("22222222：：：：：" + reply.payload);
  if (reply.verdict == ManifestReply::Verdict::NotOurs) return retry();
  if (reply.verdict == ManifestReply::Verdict::BadNumber) {
    logDecodeError("", reply.error);
    return retry();
  }
  const VersionManifest& manifest = *reply.manifest;
  m_v_d_all = std::move(reply.payload);
  AppConst::miniVersion = manifest.miniVersion;
  m_v_d_version = manifest.version;
  m_v_d_md5 = manifest.digest;
  m_v_d_game = manifest.game;
  if (manifest.visiSize && manifest.visiNum) {
    AppConst::mvd_visiSize = *manifest.visiSize;
    AppConst::mvd_visiNum = *manifest.visiNum;
  }
  checkRemoteCsharpVersion(run);
}

void UpdateMgr::checkRemoteCsharpVersion(std::uint64_t run) {
  if (AppConst::miniVersion == "100") {
    running_ = false;
    report(PROGRESS_TAG::UploadLua);
    return;
  }
  if (AppConst::miniVersion == "200") {
    if (engine::Application::version() != "0.0.1") {
      running_ = false;
      report(PROGRESS_TAG::UploadLua);
      return;
    }
  } else if (compareCSharpVersion(localAppVersion(), AppConst::miniVersion)) {
    running_ = false;
    report(PROGRESS_TAG::ReInstall);
    return;
  }
  auto self = std::weak_ptr<UpdateMgr>(std::static_pointer_cast<UpdateMgr>(shared_from_this()));
  LocalVersion([self, run](std::int32_t version, VersionList local) {
    auto me = self.lock();
    if (!me || !me->current(run)) return;
    if (version == me->m_v_d_version) {
      engine::Log::info("不更。。。");
      me->running_ = false;
      me->complete();
      return;
    }
    me->localList_ = std::move(local);
    me->remoteVersionList(run);
  });
}

void UpdateMgr::remoteVersionList(std::uint64_t run) {
  http_get(
      run, AppConst::UpdateResUrl, std::string(kListName) + m_v_d_md5, maxListBytes(),
      [this, run](const std::string& body) { onRemoteList(run, body); },
      [this](std::int32_t, bool) {
        // The run cannot go on without the list; the screen's reload starts over.
        engine::Log::error("vjbin获取失败");
        running_ = false;
        report(PROGRESS_TAG::NotNetwork);
      });
}

void UpdateMgr::onRemoteList(std::uint64_t run, const std::string& body) {
  std::vector<VersionItem> refused;
  const auto remote = readRemoteList(body, &refused);
  if (!remote) {
    engine::Log::error("vjbin解析失败");
    running_ = false;
    report(PROGRESS_TAG::NotNetwork);
    return;
  }
  refused_file_num = static_cast<std::int32_t>(refused.size());
  updateList = compare_version_list(*remote, localList_);
  localList_ = {};
  if (updateList->empty()) {
    if (refused_file_num > 0) {
      finishRun(run);
      return;
    }
    engine::Log::info("不更。。。");
    running_ = false;
    complete();
    return;
  }
  report(PROGRESS_TAG::UpdateListing);
  FileUtil::Save(std::string_view("updating"), kUpdatingTag);
  update_list(run);
}

void UpdateMgr::update_list(std::uint64_t run) {
  total_file_num = static_cast<std::int32_t>(updateList->size());
  for (const auto& item : *updateList) total_file_size += std::max<std::int64_t>(0, item.s);
  XDebug::Log("需要更新，数量:" + std::to_string(total_file_num) + "  ，大小：" +
              std::to_string(total_file_size));
  chainOf_.assign(updateList->size(), nullptr);
  for (std::int32_t i = 0; i < DOWN_CHANEL_MAX; ++i) {
    next_down(run, std::make_shared<std::array<std::int64_t, 2>>());
  }
}

void UpdateMgr::next_down(std::uint64_t run, std::shared_ptr<std::array<std::int64_t, 2>> chain) {
  if (!current(run)) return;
  ++down_index;
  if (down_index >= total_file_num) {
    XDebug::Log("已经下载完了down_index：" + std::to_string(down_index) + "  -  total_file_num：" +
                std::to_string(total_file_num));
    return;
  }
  *chain = {cur_file_num, total_file_num};
  report(PROGRESS_TAG::UpdateListing, *chain);
  const auto index = static_cast<std::size_t>(down_index);
  chainOf_[index] = chain;
  // Already on its way when it was fetched ahead.
  if (index >= requested_ && !http_down(run, index)) fileDone(run, index, false, chain);
}

void UpdateMgr::fetchAhead(std::uint64_t run) {
  const auto handedOut = static_cast<std::size_t>(down_index + 1);
  if (!current(run) || requested_ >= static_cast<std::size_t>(total_file_num) ||
      requested_ >= handedOut + kFetchAhead)
    return;
  // Not told to anyone yet: next_down tells it when the entry's turn comes.
  const std::size_t index = requested_;
  if (!http_down(run, index)) requested_ = index;  // next_down tries again and reports it
}

bool UpdateMgr::http_down(std::uint64_t run, std::size_t index) {
  requested_ = std::max(requested_, index + 1);
  const VersionItem item = (*updateList)[index];
  XHttp::DownloadInfo info;
  info.uri = AppConst::UpdateResUrl;
  info.filePath = item.n;
  info.url = info.uri + item.n + item.m;
  info.md5 = item.m;
  info.contentSize = item.s;
  // The body goes to its scratch file as it arrives and is never gathered in memory. When the
  // transfer ends the queue goes on with the next request at once, while the writer checks and
  // places this file; the outcome comes back in file order and only then does the run see it,
  // so what it reports and logs is what it would be with each file done before the next.
  auto stream = writer().open(item.localName(), item.m);
  auto self = std::weak_ptr<UpdateMgr>(std::static_pointer_cast<UpdateMgr>(shared_from_this()));
  // How the transfer ended: all of it came, it failed, or it ran past the listed size.
  enum class Transfer { Whole, Failed, Oversized };
  const auto onOutcome = [self, run, index](Transfer transfer) {
    return [self, run, index, transfer](DownloadWriter::Outcome outcome) {
      auto me = self.lock();
      if (!me || !me->current(run)) return;
      if (!me->awaiting_.empty()) me->awaiting_.pop_front();
      // Handed out by now: outcomes come in file order, after the one whose end handed it out.
      auto chain = me->chainOf_[index];
      if (!chain) chain = std::make_shared<std::array<std::int64_t, 2>>();
      const std::string& name = (*me->updateList)[index].n;
      if (transfer == Transfer::Failed)
        engine::Log::info("下载失败:" + name);
      else if (transfer == Transfer::Oversized || outcome == DownloadWriter::Outcome::Corrupt)
        engine::Log::info("下载文件被破坏:" + name);
      me->fileDone(run, index, outcome == DownloadWriter::Outcome::Written, chain);
      me->releaseProgress(run);
    };
  };
  contact_.lastAsked = info.url;
  auto rs = XHttp::HttpRequestManager::Instance()->Get(
      info.uri + urlPath(item.n + item.m) + getUrlTimeVersion(),
      [self, run, index, stream, onOutcome](XHttp::RequestState&) {
        auto me = self.lock();
        if (!me || !me->current(run)) return;
        me->contact_.answered = true;
        me->contact_.failure.reset();
        me->awaiting_.push_back(index);
        me->writer().finish(stream, onOutcome(Transfer::Whole));
        me->fetchAhead(run);
      },
      [self, run, index, stream, onOutcome](XHttp::RequestState& req) {
        auto me = self.lock();
        if (!me || !me->current(run)) return;
        if (req.bodyTooLarge)
          me->contact_.answered = true;
        else
          me->contact_.failure = req.status;
        me->awaiting_.push_back(index);
        // Longer than listed is a corrupt file, not a network failure.
        me->writer().abandon(stream,
                             onOutcome(req.bodyTooLarge ? Transfer::Oversized : Transfer::Failed));
        me->fetchAhead(run);
      },
      {.progress =
           [self, run, index](XHttp::RequestState& req, std::int32_t, std::int64_t, std::int64_t) {
             auto me = self.lock();
             if (!me || !me->current(run) || !req.wwwResponse) return;
             const std::int64_t size = std::max<std::int64_t>(0, (*me->updateList)[index].s);
             const double fraction = std::clamp<double>(req.wwwResponse->progress(), 0.0, 1.0);
             const std::int64_t received =
                 std::min(size, static_cast<std::int64_t>(fraction * static_cast<double>(size)));
             // Bytes of a file whose predecessor is not done yet are told after it is.
             if (!me->awaiting_.empty() && me->awaiting_.front() < index) {
               me->heldProgress_[index] = received;
               return;
             }
             me->progressOf(index, received);
           },
       .userData = info,
       .bodySink = [stream](std::string_view bytes) { return stream->append(bytes); },
       .maxBodyBytes = std::max<std::int64_t>(0, item.s)});
  return rs != nullptr;
}

void UpdateMgr::progressOf(std::size_t index, std::int64_t received) {
  // A running total: summing the map at every report grows with the files done.
  std::int64_t& slot = updateSizeMap[(*updateList)[index].n];
  cur_file_size += received - slot;
  slot = received;
  report(PROGRESS_TAG::UpdatePregress, std::array<std::int64_t, 2>{cur_file_size, total_file_size});
}

void UpdateMgr::releaseProgress(std::uint64_t run) {
  while (current(run) && !heldProgress_.empty() &&
         (awaiting_.empty() || awaiting_.front() >= heldProgress_.begin()->first)) {
    const auto [index, received] = *heldProgress_.begin();
    heldProgress_.erase(heldProgress_.begin());
    progressOf(index, received);
  }
}

void UpdateMgr::fileDone(std::uint64_t run, std::size_t index, bool ok,
                         std::shared_ptr<std::array<std::int64_t, 2>> chain) {
  const VersionItem entry = (*updateList)[index];
  if (!ok) {
    // Not retried in this run; the list keeps naming only what is on disk.
    ++failed_file_num;
    next_down(run, chain);
    XDebug::LogError("更新文件失败：" + entry.n);
    if (cur_file_num + failed_file_num == total_file_num) finishRun(run);
    return;
  }
  newVersionList.set(entry);
  ++cur_file_num;
  *chain = {cur_file_num, total_file_num};
  report(PROGRESS_TAG::UpdateListing, *chain);
  if (cur_file_num == total_file_num) XDebug::Log("全部资源更新完成！");
  if (cur_file_num + failed_file_num == total_file_num) {
    finishRun(run);
    return;
  }
  if ((total_file_num - cur_file_num >= 6 || total_file_size - cur_file_size > 1048576) &&
      (cur_file_size - record_last_file_size >= 5242880 ||
       cur_file_num - record_last_file_num >= 20)) {
    XDebug::Log("cur_file_size - record_last_file_size :" +
                std::to_string((cur_file_size - record_last_file_size) / 1048576));
    XDebug::Log("cur_file_num - record_last_file_num :" +
                std::to_string(cur_file_num - record_last_file_num));
    record_last_file_num = cur_file_num;
    record_last_file_size = cur_file_size;
    checkpoint();
  }
  next_down(run, std::move(chain));
}

void UpdateMgr::checkpoint() {
  // Written after the files already handed over, so it names only files that are on disk;
  // the frame loop does not wait for it.
  writer().replace(std::string(kListName), stringTobin(VersionList::toJson(newVersionList.items())),
                   [](DownloadWriter::Outcome outcome) {
                     if (outcome != DownloadWriter::Outcome::Written)
                       engine::Log::error("vjbin保存失败");
                   });
}

DownloadWriter& UpdateMgr::writer() {
  if (!writer_) writer_ = std::make_unique<DownloadWriter>(std::string(kPartialDir));
  return *writer_;
}

void UpdateMgr::finishRun(std::uint64_t run) {
  if (!current(run)) return;
  running_ = false;
  const std::int32_t failed = failed_file_num + refused_file_num;
  if (failed == 0) {
    if (saveChangeNewVersionList(true)) {
      FileUtil::Fremove(kUpdatingTag);
      complete();
      return;
    }
    // The new manifest is not on disk: starting the game would run on a mixed version.
    engine::Log::error("m_v_d保存失败");
    report(PROGRESS_TAG::NotNetwork);
    return;
  }
  // What was written is recorded, so the reload only fetches what is still missing.
  if (!saveChangeNewVersionList(false)) engine::Log::error("vjbin保存失败");
  engine::Log::error("更新未完成，失败文件数：" + std::to_string(failed));
  report(PROGRESS_TAG::NotNetwork);
}

}  // namespace HotUpdate
