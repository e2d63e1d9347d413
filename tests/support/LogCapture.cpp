/*
 * Takes over the engine's log sink for the object's lifetime and keeps each line for tests to
 * query. A mutex guards the list, as lines may arrive from other threads.
 */
#include "tests/support/LogCapture.h"

namespace lhtest {

LogCapture::LogCapture() {
  // The sink holds this, so the object must stay at its address until the destructor puts the
  // previous sink back. Nested captures must end in reverse order.
  previous_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { engine::Log::setSink(std::move(previous_)); }

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

// Matches this exact level, not the more severe ones.
std::vector<std::string> LogCapture::texts(engine::LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::contains(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::has(const std::string& text) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.text == text) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace lhtest
