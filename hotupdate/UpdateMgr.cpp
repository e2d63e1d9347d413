#include "hotupdate/UpdateMgr.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "host/AppConst.h"
#include "host/XDebug.h"
#include "hotupdate/ByteText.h"
#include "hotupdate/VersionManifest.h"
#include "hotupdate/WholeNumber.h"
#include "platform/CallNativeUtil.h"
#include "resource/FileUtil.h"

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

void UpdateMgr::check_install(Action onDone) { startRoutine(installRoutine(std::move(onDone))); }

engine::Routine UpdateMgr::installRoutine(Action onDone) {
  auto request = engine::WebRequest::get(FileUtil::GetWWWReadOnlyPath(kManifestName));
  request->send();
  co_await request;
  const auto shipped = readText(*request);
  // Without the shipped manifest there is nothing to tell a new installation by: keep what is
  // on disk rather than wipe it.
  if (shipped) {
    std::optional<std::string> stamp;
    if (FileUtil::FileExist(kInstallStamp, DirectoryType::WritePath)) {
      stamp = readWritable(kInstallStamp);
      engine::Log::info("ver, instVer：" + *shipped + " - " + stamp.value_or(""));
    }
    if (!stamp || *stamp != *shipped) {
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
  }
  if (onDone) onDone();
}

void UpdateMgr::LocalVersion(LocalVersionCallback callback) {
  startRoutine(localVersionRoutine(std::move(callback)));
}

engine::Routine UpdateMgr::localVersionRoutine(LocalVersionCallback callback) {
  auto manifestRequest = engine::WebRequest::get(FileUtil::GetWWWFixPath(kManifestName));
  manifestRequest->send();
  co_await manifestRequest;
  std::string manifestText;
  if (auto text = readText(*manifestRequest)) {
    manifestText = std::move(*text);
    engine::Log::info("2 m_v_d loader return: " + manifestText);
  }
  const std::int32_t version = localVersionOf(manifestText);
  if (version != -1) AppConst::mvd_version = version;

  auto listRequest = engine::WebRequest::get(FileUtil::GetWWWFixPath(kListName));
  listRequest->send();
  co_await listRequest;
  VersionList list = localListOf(readText(*listRequest).value_or(""));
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
  const std::string list = stringTobin(newVersionList.toList().toJson());
  if (!FileUtil::Save(std::string_view(list), kListName)) return false;
  if (!isAllOk) return true;
  if (!FileUtil::Save(std::string_view(stringTobin(m_v_d_all)), kManifestName)) return false;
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
    engine::Log::error(error == ParseError::Overflow ? "vjbin溢出OverflowException"
                                                     : "vjbin格式化错误Unable to parse ");
    return std::nullopt;
  }
  return VersionList::fromJson(*payload, refused);
}

std::string UpdateMgr::localAppVersion() {
  std::string code;
  try {
    code = platform::CallNativeUtil::Instance().getBundleVersionCore();
  } catch (const std::exception& e) {
    engine::Log::warning(std::string("getBundleVersionCore: ") + e.what());
  }
  return engine::Application::version() + "." + code;
}

void UpdateMgr::clearInfo() {
  newVersionList.clear();
  updateList.reset();
  m_v_d_version = 0;
  m_v_d_all.clear();
  m_v_d_md5.clear();
}

}  // namespace HotUpdate
