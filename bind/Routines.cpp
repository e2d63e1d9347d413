/*
 * Gives scripts the two pieces a timed routine needs: a wait value to yield, and an enumerator
 * that steps a script function for the host.
 */
#include <memory>

#include "bind/ScriptEnumerator.h"
#include "script/Class.h"

namespace bind {

void publishRoutines(script::Runtime& rt) {
  script::Class<WaitForSeconds>(rt, "Engine.WaitForSeconds",
                                "Yielded by a routine: resume after seconds of scaled time.")
      .factory([](double s) { return WaitForSeconds{s}; }, {"A timed wait.", {"seconds"}})
      .field("seconds", &WaitForSeconds::seconds, "Seconds of scaled time to wait.");

  // The enumerator is created as a shared pointer, the form ScriptEnumerator::run takes. Current
  // belongs to the latest MoveNext, which clears it before stepping on.
  script::Class<ScriptEnumerator>(
      rt, "Engine.ScriptEnumerator",
      "A script function as a host enumerator; it yields what the routine waits for.")
      .factory([](script::FunctionRef fn) { return std::make_shared<ScriptEnumerator>(fn); },
               {"Enumerates fn: each step runs it up to its next coroutine.yield.", {"fn"}})
      .method("MoveNext", &ScriptEnumerator::MoveNext,
              "Runs to the next yield; false once the function has returned or failed.")
      .property(
          "Current", [](ScriptEnumerator& e) { return e.Current(); },
          "The value of the last yield (nil: wait one frame).");
}

}  // namespace bind
