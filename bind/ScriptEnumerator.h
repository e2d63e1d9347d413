#pragma once

#include <memory>
#include <optional>

#include "engine/Routine.h"
#include "script/FunctionRef.h"
#include "script/Value.h"

namespace bind {

// The timed wait a routine yields: resume after this many seconds of scaled time.
struct WaitForSeconds {
  double seconds = 0;
};

// A script function acting as a host enumerator: each MoveNext runs the function, as a
// coroutine on its own thread, up to its next coroutine.yield(value); Current is that value.
// The enumeration ends when the function returns or raises (the error is logged with its
// traceback and goes no further).
class ScriptEnumerator {
 public:
  explicit ScriptEnumerator(script::FunctionRef fn);

  bool MoveNext();
  const script::Value& Current() const { return current_; }
  bool finished() const { return finished_; }
  // Seconds to wait when Current is a timed wait.
  std::optional<double> waitSeconds() const { return wait_; }

  // A routine that steps `e` once a frame, or after the timed wait it yields.
  static engine::Routine run(std::shared_ptr<ScriptEnumerator> e);

 private:
  script::FunctionRef fn_;
  std::shared_ptr<script::detail::Ref> thread_;  // referenced on the main state
  bool started_ = false;
  bool finished_ = false;
  script::Value current_;
  std::optional<double> wait_;
};

}  // namespace bind
