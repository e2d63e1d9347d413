#include "app/SwarmCommand.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include "app/BotProcess.h"
#include "app/CommandLine.h"
#include "app/SwarmPlan.h"
#include "app/SwarmProgress.h"
#include "app/SwarmReport.h"
#include "util/IntegerText.h"

namespace fs = std::filesystem;

const char* const kSwarmHelp =
    "usage: luahost swarm APP_DIR --bots N [--parallel P] [--data-root DIR] [--shard K/M]\n"
    "                     [--each-set KEY=VALUE]... [--each-input FILE]\n"
    "                     [--report FILE.json] [--junit FILE.xml] [-- RUN OPTIONS...]\n"
    "  Runs N headless players of the app in APP_DIR, each a 'luahost run' child process\n"
    "  with its own writable directory DIR/bot-0007 and its own deviceId (bot-0007). Exits 0\n"
    "  when every bot exited 0, 1 when any failed, 2 on a usage error.\n"
    "  --bots N           how many bots the swarm has (over every shard)\n"
    "  --parallel P       at most P bots at once (default: the machine's cores)\n"
    "  --data-root DIR    where the bots' directories go (default ./swarm-data); each bot's\n"
    "                     standard output and error go to DIR/logs/bot-0007.out and .err\n"
    "  --shard K/M        run only the bots whose number is K modulo M (one Slurm array task)\n"
    "  --each-set KEY=VALUE  a setting per bot; {i} (the bot's number), {n} (the number of\n"
    "                     bots), {shard} (K) and {bot} (bot-0007) are replaced\n"
    "  --each-input FILE  an input file per bot, e.g. 'inputs/{i}.jsonl'\n"
    "  --report FILE      per bot: exit code, reason, frames, late frames, longest frame,\n"
    "                     script errors, peak memory, wall time; totals with percentiles\n"
    "  --junit FILE       one JUnit test case per bot\n"
    "  After '--' come options of 'luahost run', given to every bot with the same\n"
    "  replacements (e.g. -- --frames 900 --deterministic --snapshot shots/{bot}). --data and\n"
    "  --stats are the swarm's own; --snapshot and --audio-out need {i} or {bot}.\n"
    "  On SIGINT or SIGTERM no more bots start; running ones are asked to stop, and the\n"
    "  report lists the bots that never ran as failed.\n";

namespace {

std::atomic<int> gStopSignal{0};

void onStop(int sig) { gStopSignal = sig; }

int usage(const std::string& error) {
  if (!error.empty()) std::cerr << "luahost swarm: " << error << "\n";
  std::cerr << kSwarmHelp;
  return 2;
}

bool writeFile(const std::string& path, const std::string& text, std::string* error) {
  const std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      *error = "cannot write " + path;
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) *error = "cannot write " + path + ": " + ec.message();
  return !ec;
}

struct Running {
  int index;
  SwarmProgress::Clock::time_point start;
};

}  // namespace

int runSwarm(const std::vector<std::string>& allArgs) {
  // Everything after "--" belongs to the bots' run command.
  auto dashes = std::find(allArgs.begin(), allArgs.end(), "--");
  const std::vector<std::string> args(allArgs.begin(), dashes);
  SwarmPlan plan;
  if (dashes != allArgs.end()) plan.runOptions.assign(dashes + 1, allArgs.end());

  CommandLine cl(
      {"bots", "parallel", "data-root", "shard", "each-set", "each-input", "report", "junit"},
      {"help"});
  std::string error;
  if (!cl.parse(args, &error)) return usage(error);
  if (cl.has("help")) {
    std::cout << kSwarmHelp;
    return 0;
  }
  if (cl.positionals().size() != 1) return usage("one APP_DIR, please");
  std::error_code ec;
  plan.app = fs::absolute(cl.positionals()[0], ec).lexically_normal().string();
  if (ec || !fs::is_directory(plan.app, ec))
    return usage(cl.positionals()[0] + " is not a directory");

  const auto bots = Core::Util::IntegerText::read<std::int32_t>(cl.value("bots").value_or(""));
  if (!bots || *bots < 1) return usage("--bots takes a positive whole number");
  plan.bots = *bots;
  int parallel = int(std::max(1u, std::thread::hardware_concurrency()));
  if (auto p = cl.value("parallel")) {
    const auto n = Core::Util::IntegerText::read<std::int32_t>(*p);
    if (!n || *n < 1) return usage("--parallel takes a positive whole number, not '" + *p + "'");
    parallel = *n;
  }
  if (auto s = cl.value("shard"); s && !SwarmPlan::parseShard(*s, &plan.shard, &plan.shards))
    return usage("--shard takes K/M with 0 <= K < M, not '" + *s + "'");
  plan.eachSet = cl.values("each-set");
  for (const auto& s : plan.eachSet)
    if (s.find('=') == std::string::npos || s.front() == '=')
      return usage("--each-set takes KEY=VALUE, not '" + s + "'");
  plan.eachInput = cl.value("each-input").value_or("");
  if (auto why = plan.checkRunOptions(); !why.empty()) return usage(why);
  plan.dataRoot = fs::absolute(cl.value("data-root").value_or("swarm-data"), ec).string();
  fs::create_directories(fs::path(plan.dataRoot) / "logs", ec);
  if (!fs::is_directory(fs::path(plan.dataRoot) / "logs")) {
    std::cerr << "luahost swarm: cannot create " << plan.dataRoot << "/logs"
              << (ec ? ": " + ec.message() : "") << "\n";
    return 1;
  }
  const std::string exe = BotProcess::selfExecutable();
  if (exe.empty()) {
    std::cerr << "luahost swarm: cannot find its own executable\n";
    return 1;
  }

  struct sigaction stop {};
  stop.sa_handler = onStop;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);

  const std::vector<int> members = plan.members();
  SwarmReport report;
  report.bots = plan.bots;
  report.shards = {std::to_string(plan.shard) + "/" + std::to_string(plan.shards)};
  std::map<int, BotResult> results;
  std::map<pid_t, Running> running;
  SwarmProgress progress(std::cout, isatty(STDOUT_FILENO) != 0, members.size());
  std::size_t next = 0;
  bool forwarded = false;

  while (next < members.size() || !running.empty()) {
    while (!gStopSignal && next < members.size() && int(running.size()) < parallel) {
      const int i = members[next++];
      BotResult r;
      r.index = i;
      r.bot = plan.botName(i);
      r.log = plan.logPath(i, "err");
      fs::remove(plan.statsPath(i), ec);
      pid_t pid = 0;
      if (!BotProcess::spawn(exe, plan.runArguments(i), plan.logPath(i, "out"), r.log, &pid,
                             &error)) {
        r.exitCode = 127;
        r.reason = error;
        progress.finished(r);
        results[i] = r;
        continue;
      }
      running[pid] = {i, SwarmProgress::Clock::now()};
      results[i] = r;
    }
    // A terminal's Ctrl-C reaches the bots itself; a scheduler's SIGTERM reaches only us.
    if (gStopSignal && !forwarded) {
      forwarded = true;
      for (const auto& [pid, bot] : running) kill(pid, SIGTERM);
    }
    bool reaped = false;
    while (auto e = BotProcess::reap()) {
      auto it = running.find(e->pid);
      if (it == running.end()) continue;
      reaped = true;
      BotResult& r = results[it->second.index];
      r.exitCode = e->exitCode;
      r.peakRssKiB = e->peakRssKiB;
      r.wallSeconds =
          std::chrono::duration<double>(SwarmProgress::Clock::now() - it->second.start).count();
      SwarmReport::readStats(plan.statsPath(r.index), &r);
      if (r.passed()) {
        r.reason.clear();
      } else if (r.reason.empty()) {
        r.reason = e->signal ? "ended by signal " + std::to_string(e->signal)
                             : SwarmReport::lastLine(r.log);
        if (r.reason.empty()) r.reason = "exit code " + std::to_string(e->exitCode);
      }
      progress.finished(r);
      running.erase(it);
    }
    if (!running.empty() && !reaped) {
      const Running* slowest = nullptr;
      for (const auto& [pid, bot] : running)
        if (!slowest || bot.start < slowest->start) slowest = &bot;
      progress.tick(
          running.size(), plan.botName(slowest->index),
          std::chrono::duration<double>(SwarmProgress::Clock::now() - slowest->start).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (gStopSignal && running.empty()) break;
  }
  for (int i : members) {
    if (results.count(i)) continue;
    BotResult r;
    r.index = i;
    r.bot = plan.botName(i);
    r.reason = "not run: the swarm was stopped";
    results[i] = r;
  }
  for (auto& [i, r] : results) report.results.push_back(r);
  progress.summary(report);

  int status = report.failed() ? 1 : 0;
  if (auto path = cl.value("report");
      path && !writeFile(*path, report.toJson().dump(2) + "\n", &error)) {
    std::cerr << "luahost swarm: " << error << "\n";
    status = 1;
  }
  if (auto path = cl.value("junit"); path && !writeFile(*path, report.toJUnit(), &error)) {
    std::cerr << "luahost swarm: " << error << "\n";
    status = 1;
  }
  if (gStopSignal) std::cerr << "luahost swarm: stopped by signal " << gStopSignal.load() << "\n";
  return status;
}
