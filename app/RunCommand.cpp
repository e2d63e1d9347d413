/*
 * Boots an app directory, drives its frames until a limit, a signal, a script or a failure ends
 * the run, and turns that ending into an exit status with a one-line reason. runRun parses the
 * arguments and sets up statistics and logging; runApp then checks options, merges settings,
 * prepares directories, configures the engine, loads the launcher scene, runs the frames and tears
 * down, in that order. Failures meet in one Outcome that keeps the first. Causes found inside a
 * frame go through engine::Application::quit, outside ones through the signal flag or the
 * wall-clock limit, and both are weighed once the frames have stopped.
 */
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
#include <sstream>

#include "app/CommandLine.h"
#include "app/LogOutput.h"
#include "app/RunStats.h"
#include "app/UpdatePresenter.h"
#include "app/WallClockLimit.h"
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
#include "host/SettingKeys.h"
#include "host/Subsystems.h"
#include "hotupdate/UpdateMgr.h"
#include "hotupdate/UpdateUI.h"
#include "platform/Activity.h"
#include "platform/DesktopActivity.h"
#include "platform/PlatformTrace.h"
#include "script/ScriptErrors.h"
#include "snapshot/PictureModule.h"
#include "snapshot/SnapshotSchedule.h"
#include "util/IntegerText.h"

namespace fs = std::filesystem;

// The parser takes its option names from the two lists in runRun, not from this text, so a new
// option has to be added in both places.
const char* const kRunHelp =
    "usage: luahost run APP_DIR [--data DIR] [--frames N] [--fps N] [--deterministic]\n"
    "                           [--set KEY=VALUE]... [--no-update] [--audio-out FILE.wav]\n"
    "                           [--input FILE] [--timeout SECONDS] [--until-game]\n"
    "                           [--fail-on-script-error] [--stats FILE.json]\n"
    "                           [--snapshot DIR [--snapshot-every N | --snapshot-at F1,F2,...]]\n"
    "  Boots the app in APP_DIR (settings in APP_DIR/luahost.json, signed modules beside\n"
    "  it) and runs it until N frames have passed or SIGINT/SIGTERM arrives; either way the\n"
    "  scripts are stopped and the runtime released before exiting. Exit status: 0 the run\n"
    "  ended as asked; 1 the boot, a setting or the entry module failed; 2 a usage error;\n"
    "  3 a script error with --fail-on-script-error; 4 --timeout ran out; 5 --frames ran out\n"
    "  before the update reached its server (or, with --until-game, before the game was\n"
    "  entered); any other the code a script passed to Engine.Application.Quit(code) or\n"
    "  UtilsWaper.QuitApplication(code). A non-zero exit comes with one line saying why.\n"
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
    "  --timeout SECONDS  a wall-clock limit: the run stops after the frame it is in and\n"
    "                    exits 4 (at once, 10 s later, if that frame does not end)\n"
    "  --until-game      stop once the game's entry module has been entered (exit 0)\n"
    "  --fail-on-script-error  the first script error ends the run, after its frame, with 3\n"
    "  --stats FILE.json  write frames, late frames, the longest frame, peak memory, script\n"
    "                    errors, the exit code and its reason, wall time and fps at the end\n"
    "  --snapshot DIR    write pictures of what the screen shows, DIR/frame-000123.png for\n"
    "                    frame 123, drawn at the end of the frame: every canvas and the\n"
    "                    sprites of orthographic cameras, at the screen setting's size.\n"
    "                    Drawing changes nothing the game does.\n"
    "  --snapshot-every N  a picture every N frames (default 30)\n"
    "  --snapshot-at F1,F2,...  pictures of those frames only\n"
    "  --snapshot-background '#RRGGBB'  what pictures show where nothing covers the screen\n"
    "                    (default #000000; '#RRGGBBAA' with alpha, '#00000000' transparent)\n"
    "  --log-level L     quiet: the game's prints, warnings and errors; info (default): also\n"
    "                    the host's own lines; debug: also the host's debug log when the\n"
    "                    game has switched it off\n"
    "  --log-format F    plain (default) or json: one object a line with the frame, level,\n"
    "                    source (game or host) and text\n"
    "  Unknown settings (of luahost.json or --set) and --snapshot-at frames past --frames\n"
    "  are each named in a warning line at start-up.\n"
    "  The update screen is drawn live when standard output is a terminal (Enter presses\n"
    "  its dialog's button), and written as plain lines otherwise.\n";

namespace {

// Set from the signal handler: the run was asked to stop from outside.
volatile std::sig_atomic_t signalled = 0;

// Handles both SIGINT and SIGTERM. The flag stays set after the engine has stopped, which lets
// runApp skip the frames after the boot and keep an interrupted run from being reported as a stuck
// update.
void onSignal(int) {
  signalled = 1;
  engine::Engine::instance().requestQuit();
}

// An empty XDG_DATA_HOME counts as unset. With only HOME=/home/u, the app id "demo" gives
// /home/u/.local/share/luahost/demo; without HOME the path starts at the current directory.
std::string defaultDataDir(const std::string& appId) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local/share";
  return (base / "luahost" / appId).string();
}

// The inclusive minimum decides whether zero is allowed: --frames passes 0, while --fps and
// --snapshot-every pass 1. On failure *out keeps its old value.
bool parseCount(const std::string& text, long long min, long long* out) {
  const auto v = Core::Util::IntegerText::read<std::int64_t>(text);
  if (!v || *v < min) return false;
  *out = *v;
  return true;
}

// Seconds as a positive decimal number, up to about four months.
bool parseSeconds(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod reports a value out of range through errno and does not clear it on success, so an old
  // error would make a good number fail.
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "5s" leaves end short of the text's end
  // and is refused. Writing !(v > 0) instead of v <= 0 also refuses NaN, which compares false with
  // everything; infinity is caught by the upper bound.
  if (errno != 0 || end != text.c_str() + text.size() || !(v > 0) || v > 1e7) return false;
  *out = v;
  return true;
}

// ": <reason>" of a failed file-system call, or nothing.
std::string because(const std::error_code& ec) { return ec ? ": " + ec.message() : ""; }

// Whether files can be made in `dir`: a mode or mount that forbids it would otherwise surface
// as a failure deep in the boot.
bool writable(const fs::path& dir, std::string* why) {
  // mkstemp overwrites the six X's in place, so it needs a mutable string, and afterwards probe
  // holds the real name that unlink has to remove.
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
std::string oneLine(const std::string& reason) {
  // A run of breaks and tabs becomes one space, written only when another character follows, so
  // none is left at either end: "a\n\tb\n" gives "a b". Ordinary spaces are copied as they are.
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
  return line;
}

void warn(const std::string& line) { std::cerr << "luahost run: warning: " << line << "\n"; }

// Each setting of `settings` that nothing reads, as one warning line naming `source`.
void warnUnknown(const std::string& source, const nlohmann::json& settings) {
  // A file of thousands of stray keys gets a screenful, not thousands of lines.
  constexpr std::size_t kMostNamed = 20;
  // The result can be longer than kMostNamed. With 23 unknown keys, 20 are named one by one and a
  // last line counts the other 3.
  const auto unknown = SettingKeys::unknown(settings, kMostNamed);
  for (std::size_t i = 0; i < unknown.size() && i < kMostNamed; ++i) {
    std::string line = source + ": unknown setting \"" + unknown[i].key + "\"";
    if (unknown[i].nearest) line += " (nearest known key: \"" + *unknown[i].nearest + "\")";
    warn(line + "; ignored");
  }
  if (unknown.size() > kMostNamed)
    warn(source + ": " + std::to_string(unknown.size() - kMostNamed) +
         " more unknown settings; ignored");
}

std::string joined(const std::vector<long long>& frames) {
  std::string out;
  for (long long f : frames) out += (out.empty() ? "" : ", ") + std::to_string(f);
  return out;
}

// How the run ends: its exit status and the one line that says why (empty for a plain end).
struct Outcome {
  int code = 0;
  std::string reason;

  // The first failure wins; its line goes to standard error.
  int fail(int status, const std::string& why) {
    // A code of 0 means that nothing has failed yet, so a caller must pass a nonzero status;
    // runApp tests a script's exit code for this before handing it over. A later failure, such as
    // one from finishing the audio file, changes nothing and prints nothing.
    if (code != 0) return code;
    code = status;
    reason = oneLine(why);
    std::cerr << "luahost run: " << reason << "\n";
    return code;
  }
  int fail(const std::string& why) { return fail(1, why); }
};

// Why an update that never let the game start was still waiting when --frames ran out, if
// it was waiting on its server (or, with `untilGame`, on anything).
std::optional<std::string> updateStuck(long long frames, bool untilGame) {
  const auto mgr = HotUpdate::UpdateMgr::existing();
  const std::string ran = " in " + std::to_string(frames) + " frames";
  if (!mgr) {
    // Without --until-game, a run whose update never started is no failure, and nullopt leaves the
    // status as it is.
    if (!untilGame) return std::nullopt;
    return "the game was not entered" + ran + ": the update never started";
  }
  const auto& contact = mgr->serverContact();
  const std::string what = contact.lastAsked.empty() ? "its server" : contact.lastAsked;
  // The failure is looked at before the answered flag, so when both are set the line gives the
  // status of the failed request.
  if (contact.failure)
    return "the update could not reach its server" + ran + ": waited for " + what +
           " (the last request failed with status " + std::to_string(*contact.failure) + ")";
  if (!contact.answered)
    return "the update could not reach its server" + ran + ": waited for " + what + " (no answer)";
  // From here on the server has answered. A plain --frames run may stop in the middle of an update
  // without failing; only --until-game demands that the game was entered.
  if (!untilGame) return std::nullopt;
  // Reached, but not done: still downloading, or stopped at a dialog (a newer app needed,
  // maintenance) that only a player can answer.
  if (!mgr->running())
    return "the game was not entered" + ran + ": the update stopped at its dialog";
  return "the game was not entered" + ran + ": the update was still waiting for " + what;
}

// Everything from the options on; `out` gathers the exit status and its reason.
void runApp(const CommandLine& cl, Outcome& out) {
  std::string error;
  // -1 means no frame limit, whereas 0 is a real limit: everything is set up and torn down, but no
  // frame runs. For fps and timeout, 0 means that the option was not given.
  long long frames = -1;
  long long fps = 0;
  double timeout = 0;
  if (auto f = cl.value("frames"); f && !parseCount(*f, 0, &frames))
    return void(out.fail("--frames takes a whole number, not '" + *f + "'"));
  if (auto f = cl.value("fps"); f && !parseCount(*f, 1, &fps))
    return void(out.fail("--fps takes a positive whole number, not '" + *f + "'"));
  if (auto t = cl.value("timeout"); t && !parseSeconds(*t, &timeout))
    return void(out.fail("--timeout takes a positive number of seconds, not '" + *t + "'"));
  const bool untilGame = cl.has("until-game");
  const bool failOnScriptError = cl.has("fail-on-script-error");

  // Stays empty in a run without pictures. The picture module, the recorder and the warning about
  // frames past the end all depend on it.
  std::optional<snapshot::SnapshotSchedule> schedule;
  if (cl.value("snapshot-every") && cl.value("snapshot-at"))
    return void(out.fail("--snapshot-every and --snapshot-at do not go together"));
  if ((cl.value("snapshot-every") || cl.value("snapshot-at")) && !cl.value("snapshot"))
    return void(out.fail("--snapshot-every and --snapshot-at need --snapshot DIR"));
  if (auto every = cl.value("snapshot-every")) {
    long long n = 0;
    if (!parseCount(*every, 1, &n))
      return void(out.fail("--snapshot-every takes a positive whole number, not '" + *every + "'"));
    schedule = snapshot::SnapshotSchedule::every(n);
  } else if (auto at = cl.value("snapshot-at")) {
    schedule = snapshot::SnapshotSchedule::parseList(*at, &error);
    if (!schedule) return void(out.fail("--snapshot-at: " + error));
  } else if (cl.value("snapshot")) {
    schedule = snapshot::SnapshotSchedule::every(snapshot::SnapshotSchedule::kDefaultEvery);
  }
  if (cl.value("snapshot-background") && !cl.value("snapshot"))
    return void(out.fail("--snapshot-background needs --snapshot DIR"));
  // Pictures come from their own module, opened only by a run that takes them.
  snapshot::PictureModule* pictures = nullptr;
  // The module is opened only if a schedule exists, because && stops at an empty one; a failed
  // open leaves the null pointer that ends the run here.
  if (schedule && !(pictures = snapshot::PictureModule::open(&error)))
    return void(out.fail("--snapshot: " + error));
  std::optional<engine::Color> background;
  if (auto bg = cl.value("snapshot-background")) {
    // pictures cannot be null here: --snapshot-background was refused without --snapshot, and
    // --snapshot always leads to a schedule and so to an opened module.
    background = pictures->parseColor(*bg);
    if (!background)
      return void(out.fail("--snapshot-background takes '#RRGGBB', not '" + *bg + "'"));
  }

  // Every file-system call here takes an error code: a link loop or a forbidden directory
  // is a reason to stop, not an exception.
  std::error_code ec;
  fs::path appDir = fs::absolute(cl.positionals()[0], ec);
  if (ec || !fs::is_directory(appDir, ec))
    return void(out.fail(cl.positionals()[0] + " is not a directory" + because(ec)));
  appDir = appDir.lexically_normal();
  // A path such as /apps/demo/ or one ending in "." normalizes to a trailing slash and so has no
  // file name. Dropping the slash makes filename() below give "demo" for the app id.
  if (appDir.has_filename() == false) appDir = appDir.parent_path();

  nlohmann::json fileSettings;
  if (!AppSettings::load((appDir / "luahost.json").string(), fileSettings, &error))
    return void(out.fail(error));
  // The file's settings are kept apart from the merged copy, so that a warning about an unknown
  // key can name luahost.json or --set as its source.
  nlohmann::json settings = fileSettings;
  const auto overrides = cl.values("set");
  if (!AppSettings::applyOverrides(settings, overrides, &error)) return void(out.fail(error));
  // Checked after the overrides are in, so that a bad value from --set is caught like one from the
  // file.
  if (!AppSettings::check(settings, &error)) return void(out.fail(error));

  const auto appId = AppSettings::appId(settings, appDir.filename().string(), &error);
  if (!appId) return void(out.fail(error));
  fs::path dataDir =
      cl.value("data") ? fs::path(*cl.value("data")) : fs::path(defaultDataDir(*appId));
  // The error from creating the directory gets its own variable because the outcome is judged by
  // whether a directory is there afterwards. If none is, the creation error explains more than the
  // one from the later test and is preferred.
  std::error_code made;
  fs::create_directories(dataDir, made);
  if (!fs::is_directory(dataDir, ec))
    return void(out.fail("cannot create the writable directory " + dataDir.string() +
                         because(made ? made : ec)));
  dataDir = fs::absolute(dataDir, ec).lexically_normal();
  if (ec)
    return void(
        out.fail("the writable directory " + dataDir.string() + " is unusable" + because(ec)));
  // Tried before the engine is configured, while stopping needs no teardown yet.
  if (std::string why; !writable(dataDir, &why))
    return void(
        out.fail("the writable directory " + dataDir.string() + " is not writable: " + why));

  // What would be ignored in silence, once the run is sure to start.
  warnUnknown("luahost.json", fileSettings);
  // Each override goes into an empty object of its own, so that only its key is examined and
  // nothing from the file is named again. A stray key given twice is warned of twice.
  for (const auto& o : overrides) {
    nlohmann::json one = nlohmann::json::object();
    if (AppSettings::applyOverrides(one, {o}, &error)) warnUnknown("--set", one);
  }
  // Without a frame limit frames is -1, and no listed frame can lie past the end.
  if (schedule && frames >= 0) {
    if (const auto past = schedule->listedAfter(frames); !past.empty())
      warn("--snapshot-at " + joined(past) + (past.size() == 1 ? " is" : " are") +
           " past --frames " + std::to_string(frames) + ": no picture of " +
           (past.size() == 1 ? "it" : "them"));
  }

  auto& engine = engine::Engine::instance();
  engine.setDeterministic(cl.has("deterministic"));
  // The writable directory comes first and the app's own directory second; swapping them would
  // point the engine's writes at the app.
  engine::Application::configure(AppSettings::toEngine(settings),
                                 {dataDir.string(), appDir.string()});
  // Every linked subsystem, before anything uses one: its components and stand-ins.
  if (const auto& why = Subsystems::linked().start())
    return void(out.fail("the subsystems cannot start: " + *why));
  platform::Activity::setCurrent(std::make_shared<platform::DesktopActivity>(settings));
  platform::PlatformTrace::recordRun(engine.deterministic());

  DefaultScenes::registerAll();
  HotUpdate::UpdateUI::registerType();
  CsStart::skipUpdateScreen = cl.has("no-update");
  // Stays empty with --no-update. The check for a stuck update further down also relies on this to
  // know that an update screen was in use.
  std::optional<UpdatePresenter> presenter;
  if (!CsStart::skipUpdateScreen)
    presenter.emplace(
        isatty(STDOUT_FILENO) ? UpdatePresenter::Mode::Terminal : UpdatePresenter::Mode::Lines,
        std::cout, STDIN_FILENO);
  // loadScene(0) picks by position in this list, so the launcher has to stay first.
  engine::SceneManager::setBuildList(
      {(appDir / "scenes/Launcher.json").string(), (appDir / "scenes/Update.json").string()});
  if (!engine::SceneManager::loadScene(0))
    return void(out.fail("the launcher scene could not be loaded"));

  // Before the first frame, so that "frame": 1 is the boot's frame.
  if (auto input = cl.value("input"); input && !engine::InputFile::replay(*input, &error))
    return void(out.fail(error));

  // From here on a signal no longer kills the process but asks the engine to stop, so the teardown
  // at the end of this function still runs.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  std::unique_ptr<snapshot::Recording> recorder;
  if (schedule) {
    recorder = pictures->record(*cl.value("snapshot"), *schedule);
    // The background is set before start(), and the recorder starts before the first engine.run,
    // so that pictures can begin with frame 1.
    if (background) recorder->setBackground(*background);
    if (!recorder->start(&error)) return void(out.fail("--snapshot: " + error));
  }

  const std::optional<std::string> audioOut = cl.value("audio-out");
  if (audioOut && !engine::AudioMixer::startRecording(*audioOut, &error))
    return void(out.fail("--audio-out: " + error));

  // What ends the run early, looked at once each frame has finished: a boot or entry module
  // that failed, the first script error, the game entered.
  const auto watch = engine.onFrameEnd([failOnScriptError, untilGame] {
    // An exit code already set, by a script or by this hook after an earlier frame, stands;
    // nothing below replaces it.
    if (engine::Application::exitCode()) return;
    // Looked up anew after each frame, since the component does not exist until the update scene
    // has been loaded.
    const auto main = CsMain::existing();
    if (main && main->bootFailure()) {
      engine::Application::quit(1, "boot failed: " + *main->bootFailure());
    } else if (main && main->enterFailure()) {
      // The order of these branches ranks the causes. With both --fail-on-script-error and
      // --until-game, a script error in the very frame that enters the game ends the run with 3,
      // not 0.
      engine::Application::quit(1, *main->enterFailure());
    } else if (failOnScriptError && script::ScriptErrors::count() > 0) {
      engine::Application::quit(
          3, "--fail-on-script-error: " + script::ScriptErrors::first().value_or("a script error"));
    } else if (untilGame && main && main->isStart) {
      engine::Application::quit(0);
    }
  });
  std::optional<WallClockLimit> limit;
  if (timeout > 0)
    limit.emplace(timeout, [timeout] {
      std::cerr << "luahost run: --timeout: the wall-clock limit of " << timeout
                << " s ran out and the frame did not end; stopped at once\n";
      // _Exit runs no destructors and no exit handlers. The frame is still under way, so the
      // ordinary teardown cannot be reached; a run ended here writes no --stats report.
      std::_Exit(4);
    });
  // Covers the two outside causes, which leave no exit code in engine::Application and so have to
  // be asked for separately.
  const auto stopped = [&] { return signalled || (limit && limit->expired()); };

  // The launcher's frame loads the update scene, whose boot runs in the second frame; stop at
  // once if it could not go on.
  constexpr long long kBootFrames = 2;
  // ran adds up the frames of both engine.run calls: --frames 5 runs two here and three below,
  // while --frames 1 runs one here and none later.
  long long ran =
      frames == 0 ? 0 : engine.run(frames > 0 ? std::min(frames, kBootFrames) : kBootFrames);
  auto main = CsMain::existing();
  // A missing component is a failure only if both boot frames ran and nothing asked to stop. After
  // --frames 1, a signal or an early quit, its absence proves nothing.
  if (ran == kBootFrames && !stopped() && !engine::Application::exitCode() && !main)
    out.fail("the update scene has no boot component");
  if (out.code == 0 && !stopped() && !engine::Application::exitCode() &&
      (frames < 0 || ran < frames)) {
    // Set only after the boot frames, because the boot sets its own rate and would overwrite an
    // earlier value.
    if (fps > 0) engine::Application::setTargetFrameRate(int(fps));
    // nullopt runs without a limit, until something asks the engine to stop.
    ran += engine.run(frames < 0 ? std::nullopt : std::optional<long long>(frames - ran));
  }
  engine.removeHook(watch);
  // Read first, because reset() destroys the limit. The teardown below then no longer runs under
  // it.
  const bool timedOut = limit && limit->expired();
  limit.reset();

  // The first lookup may have come too early, for instance when the run stopped during the boot.
  // The checks and stopGame below need the component if it exists by now.
  if (!main) main = CsMain::existing();
  // An explicit exit code outranks the timeout, and the timeout outranks a stuck update. Even a
  // code of 0 counts: a script that quits with 0 just as the limit runs out has ended the run
  // normally.
  if (auto code = engine::Application::exitCode()) {
    if (*code != 0) out.fail(*code, engine::Application::exitReason());
  } else if (timedOut) {
    std::ostringstream line;
    line << "--timeout: the wall-clock limit of " << timeout << " s ran out after " << ran
         << " frames";
    out.fail(4, line.str());
  } else if (out.code == 0 && !signalled && frames > 0 && ran == frames && presenter && main &&
             !main->isStart && !main->enterFailure()) {
    // Reached only when every requested frame ran, an update screen was in use, and the game was
    // neither entered nor failed to enter. A signal or an earlier failure is the better
    // explanation and keeps the run out of this branch.
    if (const auto why = updateStuck(frames, untilGame)) out.fail(5, *why);
  }

  // The recording is completed even if the run has failed. A problem here then leaves the earlier
  // status alone, but turns a good run into a failed one.
  if (audioOut) {
    if (std::string why; !engine::AudioMixer::finishRecording(&why))
      out.fail("--audio-out: " + why);
  }
  if (recorder) {
    // Stopped before the failure is read, so that a problem met while stopping can be reported
    // too.
    recorder->stop();
    if (recorder->failure()) out.fail("--snapshot: " + *recorder->failure());
  }
  presenter.reset();
  // The entry module runs later when an update screen comes first: report its failure too.
  if (main && main->enterFailure()) out.fail(*main->enterFailure());
  // The order matters: the scripts are stopped while their Lua environment still exists, and the
  // current activity is cleared last, so that script teardown can still reach it.
  if (main) main->stopGame();
  LuaEnvSingleton::destroyEnv();
  platform::Activity::setCurrent(nullptr);
}

}  // namespace

int runRun(const std::vector<std::string>& args) {
  // Names in the first list take a value and are read with value() or values(); those in the
  // second are bare flags read with has().
  CommandLine cl(
      {"data", "frames", "fps", "set", "audio-out", "input", "snapshot", "snapshot-every",
       "snapshot-at", "timeout", "stats", "snapshot-background", "log-level", "log-format"},
      {"deterministic", "help", "no-update", "until-game", "fail-on-script-error"});
  std::string error;
  // A missing or second APP_DIR leaves error empty, so without --help the help text on standard
  // error and status 2 are the only signs of the mistake.
  if (!cl.parse(args, &error) || cl.has("help") || cl.positionals().size() != 1) {
    if (!error.empty()) std::cerr << "luahost run: " << error << "\n";
    // Asked-for help is the output; help after a mistake goes with the error.
    (cl.has("help") && error.empty() ? std::cout : std::cerr) << kRunHelp;
    return cl.has("help") ? 0 : 2;
  }
  std::optional<RunStats> stats;
  const auto statsFile = cl.value("stats");
  // Created before runApp so that its hooks see the first frame and its clock includes the setup.
  // Because it lives here, a run that fails before any frame still gets a report.
  if (statsFile) stats.emplace(cl.has("deterministic"));
  Outcome out;
  LogOutput logOutput;
  // A bad log option skips the app but not the statistics, whose report then carries this failure
  // as its reason.
  if (!logOutput.configure(cl.value("log-level"), cl.value("log-format"), &error))
    out.fail(error);
  else
    runApp(cl, out);
  // The report holds the outcome as it was before the write. If writing fails, a status of 0
  // becomes 1, while an earlier failure is kept.
  if (stats && !stats->write(*statsFile, out.code, out.reason, &error))
    out.fail("--stats: " + error);
  return out.code;
}
