#include "app/ServeCommand.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/CommandLine.h"
#include "hotupdate/WholeNumber.h"

const char* const kServeHelp =
    "usage: luahost serve DIR [--port N] [--port-file FILE] [--log]\n"
    "  Development option: serves the files below DIR over HTTP on 127.0.0.1 (loopback\n"
    "  only) until SIGINT or SIGTERM, e.g. a directory that 'luahost publish' wrote,\n"
    "  placed where the app's configuration module points (http://<h>/<d>/android_res/).\n"
    "  Prints one line with the address once it listens; a port that another program\n"
    "  listens on is refused (exit 1).\n"
    "  --port N          the port (default 8080; 0 picks a free one)\n"
    "  --port-file FILE  also write the port to FILE once listening\n"
    "  --log             one line per request: method, path, status, body bytes\n";

int runServe(const std::vector<std::string>& args) {
  CommandLine cl({"port", "port-file"}, {"help", "log"});
  std::string error;
  if (!cl.parse(args, &error) || cl.has("help") || cl.positionals().size() != 1) {
    if (!error.empty()) std::cerr << "luahost serve: " << error << "\n";
    // Asked-for help is the output; help after a mistake goes with the error.
    (cl.has("help") && error.empty() ? std::cout : std::cerr) << kServeHelp;
    return cl.has("help") ? 0 : 2;
  }
  const std::filesystem::path dir = cl.positionals()[0];
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::cerr << "luahost serve: " << dir.string() << " is not a directory\n";
    return 1;
  }
  std::int32_t port = 8080;
  if (auto p = cl.value("port")) {
    auto n = HotUpdate::WholeNumber::parse(*p);
    if (!n || *n < 0 || *n > 65535) {
      std::cerr << "luahost serve: --port takes a port number, not '" << *p << "'\n";
      return 2;
    }
    port = *n;
  }

  // Signals are taken by this thread with sigwait; the server's threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  if (!server.set_mount_point("/", dir.string())) {
    std::cerr << "luahost serve: cannot serve " << dir.string() << "\n";
    return 1;
  }
  // A swarm of bots updates at once: enough threads that a burst of clients is served, and
  // idle kept-alive connections let go soon, since each holds a thread while it waits.
  constexpr std::size_t kThreads = 64;
  server.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  server.set_keep_alive_timeout(1);
  // Address reuse lets a restarted server bind past TIME_WAIT; port sharing would let two
  // servers answer on one port, the old one with old content.
  server.set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  std::mutex logLock;
  if (cl.has("log"))
    server.set_logger([&logLock](const httplib::Request& req, const httplib::Response& res) {
      std::lock_guard lock(logLock);
      std::cout << req.method << " " << req.path << " " << res.status << " " << res.body.size()
                << std::endl;
    });
  const char* host = "127.0.0.1";
  int bound =
      port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "luahost serve: cannot listen on " << host << ":" << port
              << (port ? " (is another server using the port?)" : "") << "\n";
    return 1;
  }
  if (auto file = cl.value("port-file")) {
    std::ofstream out(*file, std::ios::trunc);
    out << bound << "\n";
    if (!out) {
      std::cerr << "luahost serve: cannot write " << *file << "\n";
      return 1;
    }
  }
  std::cout << "serving " << dir.string() << " at http://" << host << ":" << bound << "/"
            << std::endl;

  std::thread listener([&server] { server.listen_after_bind(); });
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.stop();
  listener.join();
  return 0;
}

extern "C" __attribute__((visibility("default"))) int lh_run_serve(
    const std::vector<std::string>* args) {
  return runServe(*args);
}
