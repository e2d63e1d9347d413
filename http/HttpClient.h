#pragma once

#include <memory>
#include <string>

#include "engine/Routine.h"
#include "http/RequestState.h"

namespace engine {
class WebRequest;
}

namespace XHttp {

// Runs one request and reports its outcome by filling the record; it never calls the record's
// callbacks (the request queue does, on the main thread).
//
// status: -1 not finished; 200 success; other HTTP codes as the server sent them on a POST;
// 400 a POST could not be started or its body not built; 403 a GET failed; 408 a POST timed
// out; 500 a POST could not reach the server (or the connection broke without a status).
class HttpClient {
 public:
  static constexpr int TIMEOUT = 5000;            // ms
  static constexpr int READWRITETIMEOUT = 15000;  // ms
  static constexpr int BUFFER_SIZE = 1024;
  // Seconds without a body byte after which a GET fails as a time-out (setting
  // "http.stallTimeout"); the whole-request limit of 5000 s stays as well.
  static constexpr double kDefaultStallTimeout = 30.0;

  // The GET path, on the main thread: start it with component.startRoutine(). The record is
  // finished as soon as the engine's completion reaches the main thread.
  engine::Routine GetWWW(std::shared_ptr<RequestState> rs);
  // The POST path: returns at once; a worker thread fills the record.
  void Post(std::shared_ptr<RequestState> rs);

  // The POST body: postBinary when present, otherwise "post=" + postData (not escaped).
  static std::string PostBody(const RequestState& rs);
  // The stall limit in force, from the settings.
  static double stallTimeout();

 private:
  struct Received;
  static void finishGet(RequestState& rs, const engine::WebRequest& www, Received& received);
};

}  // namespace XHttp
