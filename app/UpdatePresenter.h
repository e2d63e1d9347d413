#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace HotUpdate {
class UpdateUI;
}

// Shows the update screen of a running host on a terminal or as plain lines. It only reads
// the screen's objects (labels, slider, active flags) once per frame; the texts are the
// screen's own. Enter (a line on standard input) presses the dialog's button.
//   Terminal: the screen is drawn in place below the log, and redrawn when it changes.
//   Lines:    every change is written as one line ("status: ...", "dialog: ...").
class UpdatePresenter {
 public:
  enum class Mode { Terminal, Lines };

  // `input` is read without blocking for Enter; -1 reads nothing.
  UpdatePresenter(Mode mode, std::ostream& out, int input);
  ~UpdatePresenter();
  UpdatePresenter(const UpdatePresenter&) = delete;
  UpdatePresenter& operator=(const UpdatePresenter&) = delete;

  // Looks at the screen (and standard input) once; called at the end of every frame.
  void refresh();

  // What the screen shows, as the presenter reads it.
  struct View {
    bool present = false;  // an update screen is active (or was, and is now done)
    std::string version;
    std::string status;
    bool bar = false;
    float value = 0;
    std::string percent;
    std::string detail;
    bool dialog = false;
    std::string message;
    std::string button;
    bool operator==(const View&) const = default;
  };
  static View read(const HotUpdate::UpdateUI& ui, bool finalTexts = false);

 private:
  void pollInput();
  void render(const View& view);
  void drawBlock(const View& view);
  void eraseBlock();
  void writeLines(const View& view);
  void onLog(engine::LogLevel level, std::string_view line);

  Mode mode_;
  std::ostream& out_;
  int input_;
  bool rawTerminal_ = false;
  std::atomic<bool> finished_{false};  // read by log lines of other threads
  std::weak_ptr<HotUpdate::UpdateUI> ui_;
  View shown_;
  int drawnLines_ = 0;
  std::string pendingInput_;
  std::mutex drawMutex_;  // log lines may come from other threads
  engine::Log::Sink previousSink_;
  engine::Engine::Handle hook_ = 0;
};
