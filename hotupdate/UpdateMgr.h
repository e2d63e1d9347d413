#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "host/PersistentSingleton.h"
#include "hotupdate/ParseError.h"
#include "hotupdate/ProgressTag.h"
#include "hotupdate/VersionItem.h"
#include "hotupdate/VersionList.h"
#include "hotupdate/VersionMap.h"

namespace HotUpdate {

// The update manager: the local version state, the installation check and the comparisons
// that decide what a run downloads. Whole-run state; reset by clearInfo.
class UpdateMgr : public Core::PersistentSingleton<UpdateMgr> {
 public:
  static constexpr std::string_view kManifestName = "v4/m_v_d";
  static constexpr std::string_view kListName = "info/vjbin";
  static constexpr std::string_view kInstallStamp = "_inst";
  static constexpr std::string_view kUpdatingTag = "_updating_tag";

  using Action = std::function<void()>;
  using LocalVersionCallback = std::function<void(std::int32_t version, VersionList list)>;

  // Installation check: a stamp other than the shipped manifest (or none) wipes the
  // downloaded content and the update marker, then stamps. Reads wait across frames; `onDone`
  // runs when the check is over.
  void check_install(Action onDone);

  // Reads the local manifest and list (writable copy, else shipped) across frames and calls
  // back with the local version (-1 when unknown) and list (empty when unknown).
  void LocalVersion(LocalVersionCallback callback);

  // The remote entries that are new or have another digest than the local list's, in remote
  // order. newVersionList becomes the local list as a map.
  std::vector<VersionItem> compare_version_list(const VersionList& remote,
                                                const VersionList& local);

  // Writes newVersionList as the writable list and, with isAllOk, m_v_d_all as the writable
  // manifest (then AppConst::mvd_version = m_v_d_version). The manifest is written only after
  // the list was; false when a write failed.
  bool saveChangeNewVersionList(bool isAllOk);

  // True when `local` is older than `minimum` (first four dot-separated numbers).
  static bool compareCSharpVersion(std::string_view local, std::string_view minimum);

  // The byte-text form of the manifest and the list.
  static std::optional<std::string> binToString(std::string_view encoded,
                                                ParseError* error = nullptr);
  static std::string stringTobin(std::string_view payload);

  // A remote list body: decoded and parsed, names that would leave the writable directory
  // refused (logged, and added to `refused`). nullopt when it does not decode or parse.
  static std::optional<VersionList> readRemoteList(std::string_view body,
                                                   std::vector<VersionItem>* refused = nullptr);

  // The application's version and the native build version code: "1.2.3" and 45 give
  // "1.2.3.45".
  static std::string localAppVersion();

  void clearInfo() override;

  std::string m_v_d_all;
  std::int32_t m_v_d_version = 0;
  std::string m_v_d_md5;
  std::string m_v_d_game;
  VersionMap newVersionList;
  std::optional<std::vector<VersionItem>> updateList;

 private:
  engine::Routine installRoutine(Action onDone);
  engine::Routine localVersionRoutine(LocalVersionCallback callback);
};

}  // namespace HotUpdate
