#include "platform/PlatformTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace platform {

namespace {

bool plainFileName(const std::string& name) {
  // Both kinds of slash are refused on every platform: "a/b" and "a\b" fail, while "a..b" passes.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

}  // namespace

std::mutex& PlatformTrace::mutex() {
  static std::mutex m;
  return m;
}

std::string PlatformTrace::path() {
  const auto& settings = engine::Application::settings();
  std::string name = settings.getString("platformTrace", kDefaultName);
  if (name.empty()) return {};
  if (!plainFileName(name)) {
    // Warns once per process, though path() runs for every recorded call.
    static std::once_flag warned;
    std::call_once(warned, [&] {
      engine::Log::warning("platform trace: \"" + name +
                           "\" is not a plain file name; nothing is traced");
    });
    return {};
  }
  const std::string& dir = engine::Application::persistentDataPath();
  if (dir.empty()) return {};
  return dir + "/" + name;
}

void PlatformTrace::record(std::string_view sdk, std::string_view call, nlohmann::json fields) {
  std::string file = path();
  if (file.empty()) return;
  nlohmann::json line = nlohmann::json::object();
  line["time"] = engine::Time::time();
  line["frame"] = engine::Time::frameCount();
  line["sdk"] = sdk;
  line["call"] = call;
  if (fields.is_object())
    for (auto& [key, value] : fields.items()) line[key] = value;
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex());
  // Never through a symbolic link: the name is the app's, but the link could lead anywhere.
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int why = errno;
    static std::once_flag warned;
    std::call_once(warned, [&] {
      engine::Log::warning(
          why == ELOOP ? "platform trace: " + file + " is a symbolic link; nothing is traced"
                       : "platform trace: cannot append to " + file + ": " + std::strerror(why));
    });
    return;
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      engine::Log::warning("platform trace: cannot append to " + file);
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

void PlatformTrace::recordRun(bool deterministic) {
  const auto& settings = engine::Application::settings();
  nlohmann::json scenarios = nlohmann::json::object();
  auto name = [&](const std::string& owner, const nlohmann::json& j) {
    auto it = j.is_object() ? j.find("scenario") : j.end();
    if (!j.is_object() || it == j.end()) return;
    if (it->is_string())
      scenarios[owner] = *it;
    else
      engine::Log::warning((owner == "app" ? std::string() : owner + ": ") +
                           "setting scenario is not a string, ignored");
  };
  name("app", settings.root());
  for (const char* owner : {"ads", "taptap", "gameCenter"}) name(owner, settings.get(owner));
  record("host", "run", {{"deterministic", deterministic}, {"scenarios", std::move(scenarios)}});
}

}  // namespace platform
