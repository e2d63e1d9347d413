#include "app/RunCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/CommandLine.h"
#include "app/UpdatePresenter.h"
#include "boot/CsMain.h"
#include "boot/CsStart.h"
#include "boot/DefaultScenes.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/InputFile.h"
#include "host/AppSettings.h"
#include "host/LuaEnvSingleton.h"
#include "host/Subsystems.h"
#include "hotupdate/UpdateUI.h"
#include "platform/Activity.h"
#include "platform/DesktopActivity.h"
#include "platform/PlatformTrace.h"
#include "snapshot/SnapshotRecorder.h"
#include "snapshot/SnapshotSchedule.h"
#include "util/IntegerText.h"

namespace fs = std::filesystem;

const char* const kRunHelp =
    "usage: luahost run APP_DIR [--data DIR] [--frames N] [--fps N] [--deterministic]\n"
    "                           [--set KEY=VALUE]... [--no-update] [--audio-out FILE.wav]\n"
    "                           [--input FILE]\n"
    "                           [--snapshot DIR [--snapshot-every N | --snapshot-at F1,F2,...]]\n"
    "  Boots the app in APP_DIR (settings in APP_DIR/luahost.json, signed modules beside\n"
    "  it) and runs it until N frames have passed or SIGINT/SIGTERM arrives; either way the\n"
    "  scripts are stopped and the runtime released before exiting 0. Exits 1 with a\n"
    "  one-line reason when the boot cannot proceed.\n"
    "  --data DIR        the writable directory (default $XDG_DATA_HOME/luahost/<appId>)\n"
    "  --frames N        stop after N frames (default: run until a signal)\n"
    "  --fps N           frame rate after the boot (the boot itself sets 30)\n"
    "  --deterministic   step each frame by exactly 1/fps seconds without sleeping\n"
    "  --set KEY=VALUE   override a setting (VALUE is JSON if it parses, else text)\n"
    "  --audio-out FILE  mix what the audio sources played into a WAV file\n"
    "  --no-update       development option: skip the update screen and enter the game at\n"
    "                    once on the content already installed (nothing is downloaded)\n"
    "  --input FILE      replay the timed input events of FILE (one JSON object a line:\n"
    "                    frame or time, kind, pointer, position, key) in the frames they name\n"
    "  --snapshot DIR    write pictures of what the screen shows, DIR/frame-000123.png for\n"
    "                    frame 123, drawn at the end of the frame: every canvas and the\n"
    "                    sprites of orthographic cameras, at the screen setting's size.\n"
    "                    Drawing changes nothing the game does.\n"
    "  --snapshot-every N  a picture every N frames (default 30)\n"
    "  --snapshot-at F1,F2,...  pictures of those frames only\n"
    "  The update screen is drawn live when standard output is a terminal (Enter presses\n"
    "  its dialog's button), and written as plain lines otherwise.\n";

namespace {

void onSignal(int) { engine::Engine::instance().requestQuit(); }

std::string defaultDataDir(const std::string& appId) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local/share";
  return (base / "luahost" / appId).string();
}

bool parseCount(const std::string& text, long long min, long long* out) {
  const auto v = Core::Util::IntegerText::read<std::int64_t>(text);
  if (!v || *v < min) return false;
  *out = *v;
  return true;
}

// ": <reason>" of a failed file-system call, or nothing.
std::string because(const std::error_code& ec) { return ec ? ": " + ec.message() : ""; }

// Whether files can be made in `dir`: a mode or mount that forbids it would otherwise surface
// as a failure deep in the boot.
bool writable(const fs::path& dir, std::string* why) {
  std::string probe = (dir / ".luahost-probe-XXXXXX").string();
  const int fd = mkstemp(probe.data());
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

// One line, whatever the reason's own layout (script errors come with tabs and newlines).
int fail(const std::string& reason) {
  std::string line;
  bool space = false;
  for (char c : reason) {
    if (c == '\n' || c == '\t' || c == '\r') {
      space = true;
      continue;
    }
    if (space && !line.empty()) line += ' ';
    space = false;
    line += c;
  }
  std::cerr << "luahost run: " << line << "\n";
  return 1;
}

}  // namespace

int runRun(const std::vector<std::string>& args) {
  CommandLine cl({"data", "frames", "fps", "set", "audio-out", "input", "snapshot",
                  "snapshot-every", "snapshot-at"},
                 {"deterministic", "help", "no-update"});
  std::string error;
  if (!cl.parse(args, &error) || cl.has("help") || cl.positionals().size() != 1) {
    if (!error.empty()) std::cerr << "luahost run: " << error << "\n";
    std::cerr << kRunHelp;
    return cl.has("help") ? 0 : 2;
  }
  long long frames = -1;
  long long fps = 0;
  if (auto f = cl.value("frames"); f && !parseCount(*f, 0, &frames))
    return fail("--frames takes a whole number, not '" + *f + "'");
  if (auto f = cl.value("fps"); f && !parseCount(*f, 1, &fps))
    return fail("--fps takes a positive whole number, not '" + *f + "'");

  std::optional<snapshot::SnapshotSchedule> schedule;
  if (cl.value("snapshot-every") && cl.value("snapshot-at"))
    return fail("--snapshot-every and --snapshot-at do not go together");
  if ((cl.value("snapshot-every") || cl.value("snapshot-at")) && !cl.value("snapshot"))
    return fail("--snapshot-every and --snapshot-at need --snapshot DIR");
  if (auto every = cl.value("snapshot-every")) {
    long long n = 0;
    if (!parseCount(*every, 1, &n))
      return fail("--snapshot-every takes a positive whole number, not '" + *every + "'");
    schedule = snapshot::SnapshotSchedule::every(n);
  } else if (auto at = cl.value("snapshot-at")) {
    schedule = snapshot::SnapshotSchedule::parseList(*at, &error);
    if (!schedule) return fail("--snapshot-at: " + error);
  } else if (cl.value("snapshot")) {
    schedule = snapshot::SnapshotSchedule::every(snapshot::SnapshotSchedule::kDefaultEvery);
  }

  // Every file-system call here takes an error code: a link loop or a forbidden directory
  // is a reason to stop, not an exception.
  std::error_code ec;
  fs::path appDir = fs::absolute(cl.positionals()[0], ec);
  if (ec || !fs::is_directory(appDir, ec))
    return fail(cl.positionals()[0] + " is not a directory" + because(ec));
  appDir = appDir.lexically_normal();
  if (appDir.has_filename() == false) appDir = appDir.parent_path();

  nlohmann::json settings;
  if (!AppSettings::load((appDir / "luahost.json").string(), settings, &error)) return fail(error);
  if (!AppSettings::applyOverrides(settings, cl.values("set"), &error)) return fail(error);
  if (!AppSettings::check(settings, &error)) return fail(error);

  const auto appId = AppSettings::appId(settings, appDir.filename().string(), &error);
  if (!appId) return fail(error);
  fs::path dataDir =
      cl.value("data") ? fs::path(*cl.value("data")) : fs::path(defaultDataDir(*appId));
  std::error_code made;
  fs::create_directories(dataDir, made);
  if (!fs::is_directory(dataDir, ec))
    return fail("cannot create the writable directory " + dataDir.string() +
                because(made ? made : ec));
  dataDir = fs::absolute(dataDir, ec).lexically_normal();
  if (ec) return fail("the writable directory " + dataDir.string() + " is unusable" + because(ec));
  if (std::string why; !writable(dataDir, &why))
    return fail("the writable directory " + dataDir.string() + " is not writable: " + why);

  auto& engine = engine::Engine::instance();
  engine.setDeterministic(cl.has("deterministic"));
  engine::Application::configure(AppSettings::toEngine(settings),
                                 {dataDir.string(), appDir.string()});
  // Every linked subsystem, before anything uses one: its components and stand-ins.
  if (const auto& why = Subsystems::linked().start())
    return fail("the subsystems cannot start: " + *why);
  platform::Activity::setCurrent(std::make_shared<platform::DesktopActivity>(settings));
  platform::PlatformTrace::recordRun(engine.deterministic());

  DefaultScenes::registerAll();
  HotUpdate::UpdateUI::registerType();
  CsStart::skipUpdateScreen = cl.has("no-update");
  std::optional<UpdatePresenter> presenter;
  if (!CsStart::skipUpdateScreen)
    presenter.emplace(
        isatty(STDOUT_FILENO) ? UpdatePresenter::Mode::Terminal : UpdatePresenter::Mode::Lines,
        std::cout, STDIN_FILENO);
  engine::SceneManager::setBuildList(
      {(appDir / "scenes/Launcher.json").string(), (appDir / "scenes/Update.json").string()});
  if (!engine::SceneManager::loadScene(0)) return fail("the launcher scene could not be loaded");

  // Before the first frame, so that "frame": 1 is the boot's frame.
  if (auto input = cl.value("input"); input && !engine::InputFile::replay(*input, &error))
    return fail(error);

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  std::optional<snapshot::SnapshotRecorder> recorder;
  if (schedule) {
    recorder.emplace(*cl.value("snapshot"), *schedule);
    if (!recorder->start(&error)) return fail("--snapshot: " + error);
  }

  const std::optional<std::string> audioOut = cl.value("audio-out");
  if (audioOut) engine::AudioMixer::startRecording();

  // The launcher's frame loads the update scene, whose boot runs in the second frame; stop at
  // once if it could not go on.
  constexpr long long kBootFrames = 2;
  long long ran =
      frames == 0 ? 0 : engine.run(frames > 0 ? std::min(frames, kBootFrames) : kBootFrames);
  int status = 0;
  auto main = CsMain::existing();
  if (ran == kBootFrames && !engine.quitRequested()) {
    if (!main) {
      status = fail("the update scene has no boot component");
    } else if (main->bootFailure()) {
      status = fail("boot failed: " + *main->bootFailure());
    } else if (main->enterFailure()) {
      status = fail(*main->enterFailure());
    }
  }
  if (status == 0 && !engine.quitRequested() && (frames < 0 || ran < frames)) {
    if (fps > 0) engine::Application::setTargetFrameRate(int(fps));
    engine.run(frames < 0 ? std::nullopt : std::optional<long long>(frames - ran));
  }

  if (audioOut) {
    engine::AudioMixer::stopRecording();
    if (std::string why; !engine::AudioMixer::writeWav(*audioOut, &why) && status == 0)
      status = fail("--audio-out: " + why);
  }
  if (recorder) {
    recorder->stop();
    if (recorder->failure() && status == 0) status = fail("--snapshot: " + *recorder->failure());
  }
  presenter.reset();
  // The entry module runs later when an update screen comes first: report its failure too.
  if (status == 0 && !main) main = CsMain::existing();
  if (status == 0 && main && main->enterFailure()) status = fail(*main->enterFailure());
  if (main) main->stopGame();
  LuaEnvSingleton::destroyEnv();
  platform::Activity::setCurrent(nullptr);
  return status;
}
