#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/WebRequest.h"
#include "host/PersistentSingleton.h"
#include "hotupdate/DownloadWriter.h"
#include "hotupdate/ParseError.h"
#include "hotupdate/ProgressTag.h"
#include "hotupdate/VersionItem.h"
#include "hotupdate/VersionList.h"
#include "hotupdate/VersionMap.h"

namespace HotUpdate {

// The update manager: one hot update run from the installation check to the new manifest,
// reporting to the update screen. Whole-run state; reset by clearInfo. Main thread only
// (downloaded files are streamed to disk and checked on a DownloadWriter's thread).
//
//   UpdateMgr::Instance()->startUpdate(
//       [](PROGRESS_TAG tag, UpdateMgr::ProgressPayload payload) { ... },
//       [](PROGRESS_TAG tag) { /* UpdateOk: enter the game */ });
//
// Settings: "hotupdate.manifestRetryDelay" (seconds between manifest requests, at least 1),
// "hotupdate.maxListBytes" (the longest remote file list read). A manifest reply is read only
// up to the length a manifest can have, and a file only up to its listed size.
class UpdateMgr : public Core::PersistentSingleton<UpdateMgr> {
 public:
  static constexpr std::string_view kManifestName = "v4/m_v_d";
  static constexpr std::string_view kListName = "info/vjbin";
  static constexpr std::string_view kInstallStamp = "_inst";
  static constexpr std::string_view kUpdatingTag = "_updating_tag";

  // Where a file is written before it is renamed into place.
  static constexpr std::string_view kPartialDir = "_updating_tmp";
  static constexpr double kDefaultManifestRetryDelay = 1.0;  // seconds
  static constexpr std::int64_t kDefaultMaxListBytes = std::int64_t{64} << 20;

  // [files done, files total] or [bytes received, bytes total]; nothing for the bare tags.
  using ProgressPayload = std::optional<std::array<std::int64_t, 2>>;
  using OnProgressCallBack = std::function<void(PROGRESS_TAG tag, ProgressPayload payload)>;
  // Only ever called with UpdateOk.
  using OnCompleteCallBack = std::function<void(PROGRESS_TAG tag)>;
  using Action = std::function<void()>;

  // Starts a run. A run still in progress is superseded: its replies are ignored from now on.
  // Ends with onCompleteCallBack(UpdateOk), or with a progress report of ReInstall, UploadLua
  // or NotNetwork (manifest bound reached; remote list unreachable or unreadable; a file that
  // failed or a refused list entry, once every entry was tried).
  void startUpdate(OnProgressCallBack onProgressCallBack, OnCompleteCallBack onCompleteCallBack);
  using LocalVersionCallback = std::function<void(std::int32_t version, VersionList list)>;

  // Installation check: a stamp other than the shipped manifest (or none) wipes the
  // downloaded content and the update marker, then stamps. The read is asynchronous; `onDone`
  // runs on the main thread from its completion.
  void check_install(Action onDone);

  // Reads the local manifest and list (writable copy, else shipped) asynchronously and calls
  // back, from the second read's completion, with the local version (-1 when unknown) and list
  // (empty when unknown).
  void LocalVersion(LocalVersionCallback callback);

  // The remote entries that are new or have another digest than the local list's, in remote
  // order. newVersionList becomes the local list as a map.
  std::vector<VersionItem> compare_version_list(const VersionList& remote,
                                                const VersionList& local);

  // Writes newVersionList as the writable list and, with isAllOk, m_v_d_all as the writable
  // manifest (then AppConst::mvd_version = m_v_d_version), once the files and checkpoints
  // still being written are on disk. The manifest is written only after the list was; false
  // when a write failed.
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

  // The cache-busting suffix of every request address: "?v=" + the local time as
  // yyyy, minute, day, 12-hour hour, minute, second.
  static std::string getUrlTimeVersion();
  // An entry's name (and digest) for a request path: percent-encoded but for "/" and the
  // characters a path may hold, so that a space, "?", "#" or "%" in a name reaches the server.
  static std::string urlPath(std::string_view name);

  void clearInfo() override;

  // True while a run has started and not ended.
  bool running() const { return running_; }

  // How the current run fares with its servers, for a caller that must say what an unfinished
  // update waited for.
  struct ServerContact {
    std::string lastAsked;                // the address of the latest request
    std::optional<std::int32_t> failure;  // the status of the latest request, if it failed
    bool answered = false;                // some request of the run came back whole
  };
  const ServerContact& serverContact() const { return contact_; }

  std::int32_t DOWN_CHANEL_MAX = 2;
  std::int32_t curent_down_chanel = 0;
  std::int32_t total_file_num = 0;
  std::int32_t cur_file_num = 0;
  std::int32_t failed_file_num = 0;   // entries of updateList that failed in this run
  std::int32_t refused_file_num = 0;  // remote entries refused for their names
  std::int64_t total_file_size = 0;
  std::int64_t cur_file_size = 0;
  std::int64_t record_last_file_num = 0;
  std::int64_t record_last_file_size = 0;
  std::int32_t MAX_REQUEST_MVD_TIMES = 99999999;
  std::int32_t request_mvd_times = 0;
  std::int32_t down_index = -1;
  std::map<std::string, std::int64_t> updateSizeMap;
  OnProgressCallBack _onProgressCallBack;
  OnCompleteCallBack _onCompleteCallBack;

  std::string m_v_d_all;
  std::int32_t m_v_d_version = 0;
  std::string m_v_d_md5;
  std::string m_v_d_game;
  VersionMap newVersionList;
  std::optional<std::vector<VersionItem>> updateList;

 private:
  static void checkInstallation(const std::optional<std::string>& shipped);
  static void localVersionRead(const engine::WebRequest& manifestRequest,
                               const engine::WebRequest& listRequest,
                               const LocalVersionCallback& callback);
  engine::Routine delayRoutine(double seconds, Action then);

  void check_version(std::uint64_t run);
  void getMVDHttp(std::uint64_t run);
  void retryManifest(std::uint64_t run);
  void onManifest(std::uint64_t run, const std::string& body);
  void manifestTooLong(std::uint64_t run, const std::string& length);
  void checkRemoteCsharpVersion(std::uint64_t run);
  void remoteVersionList(std::uint64_t run);
  void onRemoteList(std::uint64_t run, const std::string& body);
  void update_list(std::uint64_t run);
  void next_down(std::uint64_t run, std::shared_ptr<std::array<std::int64_t, 2>> chain);
  // `onError` gets the status and whether the body was refused for being over `maxBytes`.
  void http_get(std::uint64_t run, const std::string& base, const std::string& name,
                std::int64_t maxBytes, std::function<void(const std::string&)> onText,
                std::function<void(std::int32_t, bool)> onError);
  // Starts the entry's transfer; false when its address was refused.
  bool http_down(std::uint64_t run, std::size_t index);
  void fetchAhead(std::uint64_t run);
  void fileDone(std::uint64_t run, std::size_t index, bool ok,
                std::shared_ptr<std::array<std::int64_t, 2>> chain);
  void progressOf(std::size_t index, std::int64_t received);
  void releaseProgress(std::uint64_t run);
  void checkpoint();
  DownloadWriter& writer();
  void finishRun(std::uint64_t run);
  void complete();
  void report(PROGRESS_TAG tag, ProgressPayload payload = std::nullopt);
  void resetRunCounters();
  bool current(std::uint64_t run) const { return run == run_ && running_; }

  // The local reads in flight (a request dropped before it ends never calls back).
  std::shared_ptr<engine::WebRequest> installRead_;
  std::shared_ptr<engine::WebRequest> manifestRead_;
  std::shared_ptr<engine::WebRequest> listRead_;
  VersionList localList_;  // the local list while the remote one is fetched
  // Entries whose transfer ended and whose outcome has not come back from the writer, in file
  // order; and the latest byte counts of later entries, told once those before them are done.
  std::deque<std::size_t> awaiting_;
  // The queue is given the next entries while the writer finishes a file, at most this many
  // beyond those handed out; each entry's chain once it is handed out.
  static constexpr std::size_t kFetchAhead = 2;
  std::size_t requested_ = 0;
  std::vector<std::shared_ptr<std::array<std::int64_t, 2>>> chainOf_;
  std::map<std::size_t, std::int64_t> heldProgress_;
  std::unique_ptr<DownloadWriter> writer_;
  std::uint64_t run_ = 0;
  bool running_ = false;
  ServerContact contact_;
};

}  // namespace HotUpdate
