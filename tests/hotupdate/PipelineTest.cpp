// Whole update runs against nginx serving what the publisher writes.
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <set>

#include "PipelineFixture.h"
#include "engine/Time.h"
#include "hotupdate/VersionList.h"
#include "hotupdate/VersionManifest.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/TempDir.h"

namespace hotupdatetest {
namespace {

using HotUpdate::VersionItem;
using HotUpdate::VersionList;
using Payload = UpdateMgr::ProgressPayload;

std::string sized(std::size_t n, char seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + static_cast<char>(i % 61));
  return s;
}

TEST_F(PipelineTest, SameVersionEndsWithoutFetchingTheList) {
  publish(1, {{"lua/a.lu", "a1"}}, "1.0.0.0", /*ship=*/true);
  // With six fields the manifest also sets the progress-bar thresholds.
  const auto shipped = *UpdateMgr::binToString(lhtest::readFile(server_ / "v4/m_v_d"));
  lhtest::writeFile(server_ / "v4/m_v_d", UpdateMgr::stringTobin(shipped + "|2|30"));
  lhtest::LogCapture log;
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  ASSERT_FALSE(r.progress.empty());
  EXPECT_EQ(r.progress.front().first, PROGRESS_TAG::CheckVersioning);
  EXPECT_EQ(r.count(PROGRESS_TAG::UpdateListing), 0u);
  EXPECT_EQ(requests(), std::vector<std::string>{"v4/m_v_d"});
  EXPECT_TRUE(log.has("不更。。。"));
  EXPECT_FALSE(exists("_updating_tag"));
  EXPECT_EQ(AppConst::mvd_visiSize, 2);
  EXPECT_EQ(AppConst::mvd_visiNum, 30);
  EXPECT_FALSE(exists("v4/m_v_d"));  // nothing was downloaded, nothing is recorded
}

// v1 ships a, b, c; v2 changes a, keeps b, drops c and adds d/e.
TEST_F(PipelineTest, UpdateFetchesChangedAndNewFilesKeepsRemovedOnesAndRecordsTheManifest) {
  publish(1, {{"lua/a.lu", "a1"}, {"lua/b.lu", "b1"}, {"lua/c.lu", "c1"}}, "1.0.0.0", true);
  publish(2, {{"lua/a.lu", "a2-longer"}, {"lua/b.lu", "b1"}, {"d/e.ab", sized(3000, 'e')}});
  data.write("lua/c.lu", "c1");  // what an earlier update left on disk

  Reports r;
  bool tagDuringRun = false;
  r.onProgress = [&](PROGRESS_TAG tag, const Payload& p) {
    if (tag == PROGRESS_TAG::UpdateListing && p)
      tagDuringRun = tagDuringRun || exists("_updating_tag");
  };
  start(r);
  ASSERT_TRUE(finish());

  EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  const auto fetchedList = fileRequests();
  const std::set<std::string> fetched(fetchedList.begin(), fetchedList.end());
  EXPECT_EQ(fetched, (std::set<std::string>{"lua/a.lu" + md5("a2-longer"),
                                            "d/e.ab" + md5(sized(3000, 'e'))}));
  EXPECT_EQ(fileRequests().size(), 2u);
  EXPECT_EQ(data.read("lua/a.lu"), "a2-longer");
  EXPECT_EQ(data.read("d/e.ab"), sized(3000, 'e'));
  EXPECT_EQ(data.read("lua/c.lu"), "c1");

  // The shipped entries in their order (a replaced in place, c kept), then the new one.
  const auto list = localList();
  ASSERT_EQ(list.version_list.size(), 4u);
  EXPECT_EQ(list.version_list[0].n, "lua/a.lu");
  EXPECT_EQ(list.version_list[0].m, md5("a2-longer"));
  EXPECT_EQ(list.version_list[2].n, "lua/c.lu");
  EXPECT_EQ(list.version_list[3].n, "d/e.ab");
  EXPECT_EQ(localManifest().substr(0, 10), "1.0.0.0|2|");
  EXPECT_EQ(AppConst::mvd_version, 2);
  EXPECT_TRUE(tagDuringRun);
  EXPECT_FALSE(exists("_updating_tag"));

  // Reports: checking, preparing, per file [done, total], bytes never above the total, and
  // the last count [2, 2].
  ASSERT_GE(r.progress.size(), 4u);
  EXPECT_EQ(r.progress[0].first, PROGRESS_TAG::CheckVersioning);
  EXPECT_EQ(r.progress[1], std::make_pair(PROGRESS_TAG::UpdateListing, Payload{}));
  EXPECT_EQ(r.progress[2], std::make_pair(PROGRESS_TAG::UpdateListing, Payload({0, 2})));
  std::int64_t lastDone = -1;
  for (const auto& [tag, p] : r.progress) {
    if (tag == PROGRESS_TAG::UpdatePregress) {
      ASSERT_TRUE(p);
      EXPECT_EQ((*p)[1], 9 + 3000);
      EXPECT_LE((*p)[0], (*p)[1]);
    }
    if (tag == PROGRESS_TAG::UpdateListing && p) {
      EXPECT_GE((*p)[0], lastDone);
      lastDone = (*p)[0];
    }
  }
  EXPECT_EQ(lastDone, 2);
  EXPECT_GT(r.count(PROGRESS_TAG::UpdatePregress), 0u);

  // A second launch finds nothing to do.
  fresh("1.0.0");
  Reports again;
  start(again);
  ASSERT_TRUE(finish());
  EXPECT_EQ(again.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  EXPECT_EQ(fileRequests().size(), 2u);
}

// Characters that would end or change a request path are escaped on the way out (the
// publisher never writes such names, but a list from elsewhere may hold them).
TEST_F(PipelineTest, NamesWithSpacesAndQueryCharactersAreFetched) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  const std::string name = "sp ace/a#1?b%20c.lu";
  VersionList remote;
  remote.version_list = {{name, md5("odd"), 3}};
  lhtest::writeFile(server_ / (name + md5("odd")), "odd");
  lhtest::writeFile(server_ / "info/vjbinS1", UpdateMgr::stringTobin(remote.toJson()));
  lhtest::writeFile(server_ / "v4/m_v_d", UpdateMgr::stringTobin("1.0.0.0|2|S1|velto"));
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  EXPECT_EQ(data.read(name), "odd");
  bool listed = false;
  for (const auto& item : localList().version_list) listed = listed || item.n == name;
  EXPECT_TRUE(listed);
  EXPECT_EQ(UpdateMgr::urlPath("a b/c?d#e%f+g"), "a%20b/c%3Fd%23e%25f+g");
}

// A name that holds its own digest is written with every occurrence of it removed, while the
// local list keeps the name as the server lists it; the next launch finds nothing to fetch.
TEST_F(PipelineTest, ANameHoldingItsDigestIsWrittenWithTheDigestRemoved) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  const std::string once = sized(5000, 'h');
  const std::string twice = sized(700, 't');
  const std::string nameOnce = "res/pic_" + md5(once) + ".png";
  const std::string nameTwice = "ab/" + md5(twice) + "x" + md5(twice);
  publish(2, {{nameOnce, once}, {nameTwice, twice}, {"plain.txt", "p"}});
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  const auto fetched = fileRequests();
  EXPECT_EQ(std::set<std::string>(fetched.begin(), fetched.end()),
            (std::set<std::string>{nameOnce + md5(once), nameTwice + md5(twice),
                                   "plain.txt" + md5("p")}));
  EXPECT_EQ(lhtest::readFile(data.path() / "res/pic_.png"), once);
  EXPECT_EQ(lhtest::readFile(data.path() / "ab/x"), twice);
  EXPECT_EQ(lhtest::readFile(data.path() / "plain.txt"), "p");
  EXPECT_FALSE(exists(nameOnce));
  EXPECT_FALSE(exists(nameTwice));
  // Every listed entry is present: its written name holds its digest.
  std::set<std::string> listed;
  for (const auto& item : localList().version_list) {
    listed.insert(item.n);
    if (item.n == "keep") continue;
    EXPECT_EQ(md5(lhtest::readFile(data.path() / item.localName())), item.m) << item.n;
  }
  EXPECT_EQ(listed, (std::set<std::string>{"keep", nameOnce, nameTwice, "plain.txt"}));

  // Version 3 changes only the plain file: the named ones count as present and stay.
  publish(3, {{nameOnce, once}, {nameTwice, twice}, {"plain.txt", "p3"}});
  fresh("1.0.0");
  Reports again;
  start(again);
  ASSERT_TRUE(finish());
  EXPECT_EQ(again.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  const auto all = fileRequests();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all.back(), "plain.txt" + md5("p3"));
  EXPECT_EQ(lhtest::readFile(data.path() / "plain.txt"), "p3");
}

// The reports and log lines follow the files one by one, as if each file were checked and
// written before the next one is handed out, whatever runs ahead underneath.
TEST_F(PipelineTest, ReportsAndLogLinesFollowTheFilesInOrder) {
  using Counts = std::vector<std::array<std::int64_t, 2>>;
  struct Case {
    int files;
    Counts counts;              // every UpdateListing [done, total], in order
    const char* chainEnd;       // the one "已经下载完了" line
    std::size_t chainEndAfter;  // ... comes after this many counts
  };
  const Case cases[] = {
      {1, {{0, 1}, {1, 1}}, "已经下载完了down_index：1  -  total_file_num：1", 1},
      {3,
       {{0, 3}, {0, 3}, {1, 3}, {1, 3}, {2, 3}, {3, 3}},
       "已经下载完了down_index：3  -  total_file_num：3",
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    publish(1, {{"keep", "k"}}, "1.0.0.0", true);
    std::map<std::string, std::string> files;
    for (int i = 0; i < c.files; ++i)
      files["f" + std::to_string(i)] = sized(40000 + 1000 * static_cast<std::size_t>(i), 'q');
    publish(2 + c.files, files);
    fresh("1.0.0");
    lhtest::LogCapture log;
    Reports r;
    Counts counts;
    std::vector<std::size_t> logAt;  // log lines written before each count
    r.onProgress = [&](PROGRESS_TAG tag, const Payload& p) {
      if (tag != PROGRESS_TAG::UpdateListing || !p) return;
      counts.push_back(*p);
      logAt.push_back(log.lines().size());
    };
    start(r);
    ASSERT_TRUE(finish());
    EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
    EXPECT_EQ(counts, c.counts);
    ASSERT_GE(r.progress.size(), 2u);
    EXPECT_EQ(r.progress[1], std::make_pair(PROGRESS_TAG::UpdateListing, Payload{}));
    // The byte counts only grow, and while k files are done they hold no byte of a file after
    // the next one: a file's bytes are told only once the one before it is done.
    std::vector<std::int64_t> upTo;  // sizes of the first i + 1 files
    for (int i = 0; i < c.files; ++i)
      upTo.push_back((upTo.empty() ? 0 : upTo.back()) + 40000 + 1000 * i);
    std::int64_t bytes = 0;
    std::int64_t filesDone = 0;
    for (const auto& [tag, p] : r.progress) {
      if (tag == PROGRESS_TAG::UpdateListing && p) filesDone = std::max(filesDone, (*p)[0]);
      if (tag != PROGRESS_TAG::UpdatePregress) continue;
      EXPECT_GE((*p)[0], bytes);
      bytes = (*p)[0];
      if (filesDone < c.files) {
        EXPECT_LE(bytes, upTo[static_cast<std::size_t>(filesDone)]) << filesDone << " done";
      }
    }
    const auto lines = log.lines();
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.rfind("已经下载完了", 0) == 0) ends.push_back(i);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(lines[ends[0]].text, c.chainEnd);
    ASSERT_LT(c.chainEndAfter, logAt.size() + 1);
    EXPECT_GE(ends[0], logAt[c.chainEndAfter - 1]);
    if (c.chainEndAfter < logAt.size()) {
      EXPECT_LT(ends[0], logAt[c.chainEndAfter]);
    }
    const auto done = std::find_if(lines.begin(), lines.end(),
                                   [](const auto& l) { return l.text == "全部资源更新完成！"; });
    ASSERT_NE(done, lines.end());
    EXPECT_GE(static_cast<std::size_t>(done - lines.begin()), logAt.back());
  }
}

// A file the server does not have and one that does not match its digest: logged with the
// name alone at the plain level, then the error line once the next file is handed out.
TEST_F(PipelineTest, FailedFilesAreLoggedByNameAtThePlainLevel) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  publish(2, {{"data/nf", "missing on the server"}, {"data/bad", "expected"}, {"z", "z"}});
  std::filesystem::remove(server_ / ("data/nf" + md5("missing on the server")));
  lhtest::writeFile(server_ / ("data/bad" + md5("expected")), "served");
  lhtest::LogCapture log;
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_TRUE(r.completions.empty());
  const auto lines = log.lines();
  const auto at = [&](const std::string& text) {
    const auto it =
        std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; });
    return it == lines.end() ? std::string::npos : static_cast<std::size_t>(it - lines.begin());
  };
  for (const std::string& first :
       {std::string("下载失败:data/nf"), std::string("下载文件被破坏:data/bad")}) {
    SCOPED_TRACE(first);
    const std::size_t logged = at(first);
    ASSERT_NE(logged, std::string::npos);
    EXPECT_EQ(lines[logged].level, engine::LogLevel::Info);
    const std::string name = first.substr(first.find(':') + 1);
    const std::size_t error = at("更新文件失败：" + name);
    ASSERT_NE(error, std::string::npos);
    EXPECT_EQ(lines[error].level, engine::LogLevel::Error);
    EXPECT_LT(logged, error);
  }
  EXPECT_FALSE(
      log.contains("下载失败:data/bad"));  // a digest that does not match is no transport error
  EXPECT_FALSE(log.contains("(404)"));
  EXPECT_FALSE(log.contains("(403)"));
  EXPECT_EQ(lhtest::readFile(data.path() / "z"), "z");
}

// A large file reaches the disk while it is still downloading: its bytes are not gathered in
// memory first. Paced, for progress reports while the transfer runs (a deterministic run
// reports progress only with the outcome).
TEST_F(PipelineTest, AFileIsWrittenWhileItDownloads) {
  engine::Engine::instance().setDeterministic(false);
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  const std::string big = sized(std::size_t{6} << 20, 'b');
  publish(2, {{"slow/big.ab", big}});
  const auto scratch = data.path() / UpdateMgr::kPartialDir;
  // Scratch sizes seen while the transfer was under way; the body's end may reach the disk
  // before the transfer counts as done, so only a size between none and all proves the point.
  bool sawPart = false;
  Reports r;
  r.onProgress = [&](PROGRESS_TAG tag, const Payload& p) {
    if (tag != PROGRESS_TAG::UpdatePregress || (*p)[0] >= (*p)[1]) return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch, ec))
      if (entry.is_regular_file() && entry.file_size() > 0 && entry.file_size() < big.size())
        sawPart = true;
  };
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  EXPECT_TRUE(sawPart);
  EXPECT_TRUE(lhtest::readFile(data.path() / "slow/big.ab") == big);
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_empty(scratch, ec) || !std::filesystem::exists(scratch));
}

// A deterministic update against a server that answers is the same frame for frame: every
// report and the completion come in the same frames on each run, a slow download included.
TEST_F(PipelineTest, ADeterministicUpdateIsTheSameFrameForFrame) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  publish(2, {{"lua/a.lu", "a2"},
              {"slow/big.ab", sized(std::size_t{1} << 20, 'b')},
              {"d/e.ab", sized(3000, 'e')},
              {"z", "z"}});
  std::vector<std::vector<std::string>> journals;
  for (int runNo = 0; runNo < 3; ++runNo) {
    SCOPED_TRACE(runNo);
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    fresh("1.0.0");
    std::vector<std::string> journal;
    Reports r;
    r.onProgress = [&](PROGRESS_TAG tag, const Payload& p) {
      std::string line = "F" + std::to_string(engine::Time::frameCount()) + " " +
                         std::to_string(static_cast<int>(tag));
      if (p) line += " " + std::to_string((*p)[0]) + "/" + std::to_string((*p)[1]);
      journal.push_back(line);
    };
    start(r);
    ASSERT_TRUE(finish());
    journal.push_back("F" + std::to_string(engine::Time::frameCount()) + " done");
    EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
    journals.push_back(journal);
  }
  EXPECT_GT(journals[0].size(), 4u);
  EXPECT_EQ(journals[1], journals[0]);
  EXPECT_EQ(journals[2], journals[0]);
}

struct ServiceCase {
  const char* minVersion;
  const char* appVersion;
  PROGRESS_TAG expected;  // the final report, or UpdateOk for a completion
};

// Readable, stable test names instead of the case's bytes (which hold addresses).
void PrintTo(const ServiceCase& c, std::ostream* os) {
  *os << "min " << c.minVersion << " app " << c.appVersion << " -> "
      << static_cast<int>(c.expected);
}

class PipelineServiceTest : public PipelineTest,
                            public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(PipelineServiceTest, ServiceCodesAndMinimumVersion) {
  const ServiceCase c = GetParam();
  publish(1, {{"a", "a"}}, "1.0.0.0", true);
  publish(1, {{"a", "a"}}, c.minVersion);
  fresh(c.appVersion, "7");
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  if (c.expected == PROGRESS_TAG::UpdateOk) {
    EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  } else {
    EXPECT_TRUE(r.completions.empty());
    ASSERT_FALSE(r.progress.empty());
    EXPECT_EQ(r.progress.back().first, c.expected);
    EXPECT_EQ(r.count(c.expected), 1u);
  }
  EXPECT_EQ(AppConst::miniVersion, c.minVersion);
  // Nothing past the manifest is fetched when the run stops there.
  if (c.expected != PROGRESS_TAG::UpdateOk) {
    EXPECT_EQ(requests(), std::vector<std::string>{"v4/m_v_d"});
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, PipelineServiceTest,
                         ::testing::Values(ServiceCase{"100", "1.0.0", PROGRESS_TAG::UploadLua},
                                           ServiceCase{"100", "0.0.1", PROGRESS_TAG::UploadLua},
                                           ServiceCase{"200", "0.0.1", PROGRESS_TAG::UpdateOk},
                                           ServiceCase{"200", "1.0.0", PROGRESS_TAG::UploadLua},
                                           ServiceCase{"1.0.0.8", "1.0.0", PROGRESS_TAG::ReInstall},
                                           ServiceCase{"1.0.1", "1.0.0", PROGRESS_TAG::ReInstall},
                                           ServiceCase{"1.0.0.7", "1.0.0", PROGRESS_TAG::UpdateOk},
                                           ServiceCase{"0.9.9.99", "1.0.0",
                                                       PROGRESS_TAG::UpdateOk}));

// Manifest requests against a port where nothing listens: paced at the setting, bounded.
TEST_F(PipelineTest, UnreachableManifestIsRetriedPacedUntilTheBound) {
  struct Case {
    bool updatePending;
    int requests;    // manifest requests made
    bool completes;  // UpdateOk at the last permitted attempt
  };
  for (const Case c : {Case{false, 2, true}, Case{true, 3, false}}) {
    SCOPED_TRACE(c.updatePending ? "update pending" : "no update pending");
    fresh("1.0.0");
    engine::Application::configure(
        {{"version", "1.0.0"}, {"hotupdate", {{"manifestRetryDelay", 1.5}}}});
    AppConst::UpdateResUrl_mvd =
        "http://127.0.0.1:" + std::to_string(lhtest::freeLoopbackPort()) + "/";
    if (c.updatePending) data.write("_updating_tag", "updating");
    mgr->MAX_REQUEST_MVD_TIMES = 3;
    lhtest::LogCapture log;
    Reports r;
    start(r);
    // Nothing is shipped here, so the installation check leaves the tag alone.
    std::vector<double> at;
    std::size_t seen = 0;
    const bool ended = pumpUntil([&] {
      std::size_t n = 0;
      for (const auto& line : log.lines())
        if (line.text.rfind("新热更新逻辑3：", 0) == 0) ++n;
      if (n > seen) {
        seen = n;
        at.push_back(engine::Engine::instance().realtimeSinceStartup());
      }
      return !mgr->running();
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(static_cast<int>(at.size()), c.requests);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 1.5 - 1e-9);
    if (c.completes) {
      EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
      EXPECT_EQ(r.count(PROGRESS_TAG::NotNetwork), 0u);
    } else {
      EXPECT_TRUE(r.completions.empty());
      // Plain transport failures show no dialog; running out of attempts does, once.
      EXPECT_EQ(r.count(PROGRESS_TAG::NotNetwork), 1u);
      EXPECT_EQ(r.progress.back().first, PROGRESS_TAG::NotNetwork);
    }
  }
}

TEST_F(PipelineTest, ARetryDelayBelowASecondIsRaisedToOne) {
  engine::Application::configure(
      {{"version", "1.0.0"}, {"hotupdate", {{"manifestRetryDelay", 0.01}}}});
  AppConst::UpdateResUrl_mvd =
      "http://127.0.0.1:" + std::to_string(lhtest::freeLoopbackPort()) + "/";
  mgr->MAX_REQUEST_MVD_TIMES = 3;
  Reports r;
  start(r);
  const double begin = engine::Engine::instance().realtimeSinceStartup();
  ASSERT_TRUE(finish());
  EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  EXPECT_GE(engine::Engine::instance().realtimeSinceStartup() - begin, 1.0);
}

// A rejected reply shows the connection dialog and asks again; a good one later goes on.
TEST_F(PipelineTest, RejectedManifestReportsNotNetworkThenRecovers) {
  publish(1, {{"a", "a1"}}, "1.0.0.0", true);
  publish(2, {{"a", "a2"}});
  const std::string good = lhtest::readFile(server_ / "v4/m_v_d");
  const auto payload = UpdateMgr::binToString(good);
  ASSERT_TRUE(payload);
  std::string wrongGame = *payload;
  wrongGame.replace(wrongGame.find("velto"), 5, "veltoo");
  const std::vector<std::string> bad = {
      UpdateMgr::stringTobin(wrongGame),
      "49 46 48 124 50",                             // too few fields
      UpdateMgr::stringTobin("1.0.0.0|x2|d|velto"),  // version not a number
      "49  46",                                      // does not decode
      std::string(501, '1'),                         // too long
  };
  for (const auto& body : bad) {
    SCOPED_TRACE(body.substr(0, 40));
    lhtest::writeFile(server_ / "v4/m_v_d", body);
    fresh("1.0.0");
    Reports r;
    start(r);
    ASSERT_TRUE(pumpUntil([&] { return r.count(PROGRESS_TAG::NotNetwork) >= 2; }));
    EXPECT_TRUE(mgr->running());
    EXPECT_TRUE(r.completions.empty());
    lhtest::writeFile(server_ / "v4/m_v_d", good);
    ASSERT_TRUE(finish());
    EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
    EXPECT_EQ(data.read("a"), "a2");
    std::filesystem::remove(data.path() / "v4/m_v_d");
    std::filesystem::remove(data.path() / "info/vjbin");
    std::filesystem::remove(data.path() / "a");
  }
}

TEST_F(PipelineTest, UnreachableOrUnreadableListReportsNotNetwork) {
  publish(1, {{"a", "a1"}}, "1.0.0.0", true);
  publish(2, {{"a", "a2"}});
  const auto payload = *UpdateMgr::binToString(lhtest::readFile(server_ / "v4/m_v_d"));
  const std::string digest = std::string(HotUpdate::VersionManifest::fields(payload)[2]);
  const auto listFile = server_ / ("info/vjbin" + digest);
  const std::string list = lhtest::readFile(listFile);
  struct Case {
    std::string body;
    const char* logged;  // the decoding error, at the plain level
  };
  for (const Case& c : {Case{"", nullptr}, Case{"1 2  3", "vjbin格式化错误Unable to parse "},
                        Case{"300", "vjbin溢出OverflowException"},
                        Case{UpdateMgr::stringTobin("[not json"), nullptr}}) {
    SCOPED_TRACE(c.body.empty() ? "missing" : c.body);
    if (c.body.empty())
      std::filesystem::remove(listFile);
    else
      lhtest::writeFile(listFile, c.body);
    fresh("1.0.0");
    lhtest::LogCapture log;
    Reports r;
    start(r);
    ASSERT_TRUE(finish());
    EXPECT_TRUE(r.completions.empty());
    EXPECT_EQ(r.progress.back().first, PROGRESS_TAG::NotNetwork);
    EXPECT_TRUE(fileRequests().empty());
    if (c.logged) {
      const auto info = log.texts(engine::LogLevel::Info);
      EXPECT_NE(std::find(info.begin(), info.end(), c.logged), info.end());
    }
  }
  // The reload after the server is fixed goes on.
  lhtest::writeFile(listFile, list);
  fresh("1.0.0");
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
}

// One server file does not match its digest: the others are written and recorded, the run
// ends with NotNetwork, and the reload fetches only what is still missing.
TEST_F(PipelineTest, CorruptFileEndsWithNotNetworkAndTheReloadResumes) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  std::map<std::string, std::string> files;
  for (int i = 0; i < 8; ++i) files["f/" + std::to_string(i)] = sized(100 + i, 'a');
  publish(2, files);
  const std::string broken = "f/3";
  const auto brokenFile = server_ / (broken + md5(files[broken]));
  lhtest::writeFile(brokenFile, "not what the list says");

  lhtest::LogCapture log;
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_TRUE(r.completions.empty());
  EXPECT_EQ(r.progress.back().first, PROGRESS_TAG::NotNetwork);
  EXPECT_TRUE(log.has("下载文件被破坏:f/3"));
  EXPECT_EQ(fileRequests().size(), 8u);  // every entry was tried once
  EXPECT_FALSE(exists(broken));
  const auto list = localList();
  std::set<std::string> listed;
  for (const auto& item : list.version_list) listed.insert(item.n);
  EXPECT_EQ(listed.size(), 8u);  // "keep" and the seven good files
  EXPECT_FALSE(listed.count(broken));
  for (const auto& item : list.version_list)
    if (item.n != "keep") {
      EXPECT_EQ(md5(data.read(item.n)), item.m) << item.n;
    }
  EXPECT_FALSE(exists("v4/m_v_d"));  // still the shipped version
  EXPECT_TRUE(exists("_updating_tag"));

  lhtest::writeFile(brokenFile, files[broken]);
  fresh("1.0.0");
  Reports again;
  start(again);
  ASSERT_TRUE(finish());
  EXPECT_EQ(again.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  const auto all = fileRequests();
  ASSERT_EQ(all.size(), 9u);
  EXPECT_EQ(all.back(), broken + md5(files[broken]));
  EXPECT_EQ(data.read(broken), files[broken]);
  EXPECT_FALSE(exists("_updating_tag"));
}

// A list naming files outside the writable directory: those are never requested, written or
// listed; the rest is, and the run does not claim success.
TEST_F(PipelineTest, HostileNamesAreNeverFetchedNorListed) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  VersionList remote;
  remote.version_list = {{"../escape", md5("x"), 1},
                         {"/abs/file", md5("x"), 1},
                         {"dir\\win", md5("x"), 1},
                         {"lua/../../up", md5("x"), 1},
                         {"good", md5("good"), 4}};
  lhtest::writeFile(server_ / ("good" + md5("good")), "good");
  lhtest::writeFile(server_ / "info/vjbinX1", UpdateMgr::stringTobin(remote.toJson()));
  lhtest::writeFile(server_ / "v4/m_v_d", UpdateMgr::stringTobin("1.0.0.0|2|X1|velto"));
  lhtest::LogCapture log;
  Reports r;
  start(r);
  ASSERT_TRUE(finish());
  EXPECT_EQ(fileRequests(), std::vector<std::string>{"good" + md5("good")});
  EXPECT_EQ(data.read("good"), "good");
  for (const auto& item : localList().version_list)
    EXPECT_TRUE(item.n == "keep" || item.n == "good") << item.n;
  EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "escape"));
  EXPECT_TRUE(r.completions.empty());
  EXPECT_EQ(r.progress.back().first, PROGRESS_TAG::NotNetwork);
  EXPECT_TRUE(log.contains("更新未完成"));

  // Only hostile names changed: still no success.
  remote.version_list.pop_back();
  lhtest::writeFile(server_ / "info/vjbinX2", UpdateMgr::stringTobin(remote.toJson()));
  lhtest::writeFile(server_ / "v4/m_v_d", UpdateMgr::stringTobin("1.0.0.0|3|X2|velto"));
  fresh("1.0.0");
  Reports again;
  start(again);
  ASSERT_TRUE(finish());
  EXPECT_TRUE(again.completions.empty());
  EXPECT_EQ(again.progress.back().first, PROGRESS_TAG::NotNetwork);
  EXPECT_EQ(fileRequests().size(), 1u);
}

// 30 files of 100 KiB: the list is saved after the 20th file and not again before the end.
TEST_F(PipelineTest, CheckpointsAreRationed) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  std::map<std::string, std::string> files;
  char name[16];
  for (int i = 0; i < 30; ++i) {
    std::snprintf(name, sizeof name, "f%02d", i);
    files[name] = sized(100 * 1024, static_cast<char>('a' + i % 20));
  }
  publish(2, files);
  std::map<std::int64_t, std::size_t> listedAt;  // files done → entries of the local list
  Reports r;
  r.onProgress = [&](PROGRESS_TAG tag, const Payload& p) {
    if (tag == PROGRESS_TAG::UpdateListing && p && listedAt.count((*p)[0]) == 0)
      listedAt[(*p)[0]] = localList().version_list.size();
  };
  start(r);
  ASSERT_TRUE(finish());
  ASSERT_EQ(r.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
  // The shipped list names one file; the checkpoint after the 20th adds twenty. It is
  // written behind the file already handed to the writer, so it is on disk once the 22nd is
  // done.
  EXPECT_EQ(listedAt.at(19), 0u);  // no writable list yet
  EXPECT_EQ(listedAt.at(22), 21u);
  EXPECT_EQ(listedAt.at(29), 21u);
  EXPECT_EQ(localList().version_list.size(), 31u);
}

// A second startUpdate while the first run is out (in its manifest request, or with file
// downloads queued): only the second run reports and completes, once, and the first run's
// replies change nothing.
TEST_F(PipelineTest, ASupersededRunIsIgnored) {
  publish(1, {{"keep", "k"}}, "1.0.0.0", true);
  std::map<std::string, std::string> files;
  for (int i = 0; i < 10; ++i) files["f" + std::to_string(i)] = sized(2000 + i, 'f');
  publish(2, files);
  for (const bool inDownloads : {false, true}) {
    SCOPED_TRACE(inDownloads ? "during the downloads" : "during the manifest request");
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    fresh("1.0.0");
    lhtest::LogCapture log;
    Reports first;
    start(first);
    if (inDownloads) {
      ASSERT_TRUE(pumpUntil([&] {
        return std::any_of(first.progress.begin(), first.progress.end(), [](const auto& p) {
          return p.first == PROGRESS_TAG::UpdateListing && p.second && (*p.second)[0] >= 1;
        });
      }));
    } else {
      ASSERT_TRUE(pumpUntil([&] { return log.contains("新热更新逻辑3："); }));
    }
    const std::size_t firstReports = first.progress.size();
    Reports second;
    start(second);
    ASSERT_TRUE(finish());
    for (int i = 0; i < 400; ++i) engine::Engine::instance().step(kFrame);  // stragglers
    EXPECT_EQ(first.progress.size(), firstReports);
    EXPECT_TRUE(first.completions.empty());
    EXPECT_EQ(second.completions, std::vector<PROGRESS_TAG>{PROGRESS_TAG::UpdateOk});
    // Each of the ten files handed out once and counted once by the second run.
    std::vector<std::int64_t> done;
    for (const auto& [tag, p] : second.progress)
      if (tag == PROGRESS_TAG::UpdateListing && p) {
        EXPECT_EQ((*p)[1], 10);
        done.push_back((*p)[0]);
      }
    EXPECT_EQ(done.size(), 20u);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), 10);
    for (const auto& [name, bytes] : files) EXPECT_EQ(data.read(name), bytes) << name;
    EXPECT_EQ(localList().version_list.size(), 11u);
    EXPECT_EQ(localManifest().substr(0, 10), "1.0.0.0|2|");
  }
}

TEST(UrlTimeVersion, MinuteInPlaceOfTheMonthAndTwelveHourClock) {
  const std::regex form(R"(\?v=(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2}))");
  std::smatch m;
  std::string text;
  for (int i = 0; i < 3; ++i) {  // a minute may turn between reading the clock twice
    text = UpdateMgr::getUrlTimeVersion();
    ASSERT_TRUE(std::regex_match(text, m, form)) << text;
    if (m[2] == m[5]) break;
  }
  EXPECT_EQ(m[2], m[5]) << text;
  const int hour = std::stoi(m[4]);
  EXPECT_GE(hour, 1);
  EXPECT_LE(hour, 12);
}

}  // namespace
}  // namespace hotupdatetest
