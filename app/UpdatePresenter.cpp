/*
 * Mirrors the update screen's objects as text, either as a block redrawn in place or as lines for
 * what changed. At the end of each frame refresh reads the input, takes a View of the screen and
 * draws it if it differs from shown_. In Terminal mode log lines pass through onLog, which takes
 * the block away, writes the line and draws the block again. drawMutex_ keeps these outputs apart,
 * and finished_ ends the drawing once the screen has hidden itself.
 */
#include "app/UpdatePresenter.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iostream>

#include "engine/SceneManager.h"
#include "hotupdate/UpdateUI.h"

namespace {

termios savedTermios;

constexpr int kBarWidth = 30;

bool activeInHierarchy(const std::weak_ptr<engine::GameObject>& go) {
  auto g = go.lock();
  return g && g->activeInHierarchy();
}

}  // namespace

UpdatePresenter::UpdatePresenter(Mode mode, std::ostream& out, int input)
    : mode_(mode), out_(out), input_(input) {
  if (mode_ == Mode::Terminal && input_ >= 0 && isatty(input_) &&
      tcgetattr(input_, &savedTermios) == 0) {
    // Keys arrive one by one and are not echoed into the drawing.
    termios raw = savedTermios;
    // Only line buffering and echo are switched off; signal keys such as Ctrl-C are left as they
    // were. VMIN and VTIME of 0 make a read return at once even with no key waiting.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    rawTerminal_ = tcsetattr(input_, TCSANOW, &raw) == 0;
  }
  if (mode_ == Mode::Terminal)
    previousSink_ = engine::Log::setSink(
        [this](engine::LogLevel level, std::string_view line) { onLog(level, line); });
  HotUpdate::UpdateUI::urlOpener() = [this](const std::string& url) {
    std::lock_guard<std::mutex> lock(drawMutex_);
    eraseBlock();
    out_ << "open in the browser or store: " << url << "\n";
    drawBlock(shown_);
    out_.flush();
  };
  hook_ = engine::Engine::instance().onFrameEnd([this] { refresh(); });
}

UpdatePresenter::~UpdatePresenter() {
  // The frame hook, the URL opener and the Terminal mode log sink all hold a pointer to this
  // object, so each is removed or replaced before it goes away.
  engine::Engine::instance().removeHook(hook_);
  HotUpdate::UpdateUI::urlOpener() = [](const std::string& url) {
    engine::Log::info("open in the browser or store: " + url);
  };
  if (mode_ == Mode::Terminal) engine::Log::setSink(previousSink_);
  if (rawTerminal_) tcsetattr(input_, TCSANOW, &savedTermios);
  out_.flush();
}

UpdatePresenter::View UpdatePresenter::read(const HotUpdate::UpdateUI& ui, bool finalTexts) {
  // Once the screen has hidden itself its labels are no longer shown; its last texts are.
  auto label = [finalTexts](const std::weak_ptr<engine::Text>& text) {
    auto t = text.lock();
    if (!t) return std::string();
    return finalTexts || (t->gameObject() && t->gameObject()->activeInHierarchy()) ? t->text
                                                                                   : std::string();
  };
  View v;
  v.present = true;
  v.version = label(ui.versionText);
  v.status = label(ui.loadingInfo);
  v.bar = activeInHierarchy(ui.loadingBarGo);
  if (auto bar = ui.bar.lock()) v.value = bar->normalizedValue();
  v.percent = label(ui.processText);
  // Unlike the labels, the detail text is taken even while its object is inactive.
  v.detail = ui.detail.lock() ? ui.detail.lock()->text : std::string();
  v.dialog = activeInHierarchy(ui.alertGO);
  if (v.dialog && !finalTexts) {
    v.message = label(ui.alert_content);
    v.button = "OK";
    if (auto button = ui.alert_button.lock(); button && button->gameObject())
      if (auto text = button->gameObject()->getComponentInChildren<engine::Text>())
        v.button = text->text;
  }
  return v;
}

void UpdatePresenter::refresh() {
  if (finished_) return;
  auto ui = ui_.lock();
  if (!ui || ui->isDestroyed()) {
    // The first screen, or a new one after the update scene was reloaded.
    ui = engine::findObjectOfType<HotUpdate::UpdateUI>();
    if (!ui) return;
    ui_ = ui;
    shown_ = View{};  // a new screen: everything it shows is news
  }
  // Called without drawMutex_ held: a click runs the screen's own code, and a log line or opened
  // URL from there may take that mutex, which is not recursive.
  pollInput();
  if (ui->isDestroyed()) return;
  View view = read(*ui);
  if (!ui->gameObject() || !ui->gameObject()->activeInHierarchy()) {
    // The screen hid itself: the update is over and the game has been entered. Its last
    // texts stay on the terminal; nothing is erased from here on.
    std::lock_guard<std::mutex> lock(drawMutex_);
    view = read(*ui, /*finalTexts=*/true);
    if (mode_ == Mode::Terminal) {
      // The order counts: drawBlock does nothing once finished_ is set, so the last block is drawn
      // first. Setting drawnLines_ to 0 then makes later erases leave it in place.
      eraseBlock();
      drawBlock(view);
      drawnLines_ = 0;
    } else {
      writeLines(view);
    }
    finished_ = true;
    shown_ = view;
    out_.flush();
    return;
  }
  if (view == shown_) return;
  render(view);
}

void UpdatePresenter::pollInput() {
  if (input_ < 0) return;
  pollfd p{input_, POLLIN, 0};
  // A timeout of 0 makes poll return at once, so the frame does not wait for a key.
  while (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
    char buf[64];
    const ssize_t n = ::read(input_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of input: nothing more will come, but what came with it still counts.
      input_ = -1;
      break;
    }
    pendingInput_.append(buf, static_cast<std::size_t>(n));
  }
  std::size_t presses = static_cast<std::size_t>(std::count_if(
      pendingInput_.begin(), pendingInput_.end(), [](char c) { return c == '\n' || c == '\r'; }));
  // Presses are not saved up: ten Enters in one frame make one click, and those made while no
  // dialog is shown are dropped.
  pendingInput_.clear();
  auto ui = ui_.lock();
  // One press per frame at most: the first may reload the scene and retire this screen.
  if (presses > 0 && ui && !ui->isDestroyed())
    if (auto button = ui->alert_button.lock(); button && activeInHierarchy(ui->alertGO))
      button->click();
}

void UpdatePresenter::render(const View& view) {
  std::lock_guard<std::mutex> lock(drawMutex_);
  if (mode_ == Mode::Terminal) {
    eraseBlock();
    drawBlock(view);
  } else {
    writeLines(view);
  }
  shown_ = view;
  out_.flush();
}

void UpdatePresenter::writeLines(const View& v) {
  // Each field is compared with the last view on its own, so a frame that changes two texts writes
  // two lines, and a change of the slider value alone writes none.
  if (v.version != shown_.version && !v.version.empty()) out_ << "version: " << v.version << "\n";
  if (v.status != shown_.status) out_ << "status: " << v.status << "\n";
  if (v.percent != shown_.percent && v.bar) out_ << "progress: " << v.percent << "\n";
  if (v.detail != shown_.detail && !v.detail.empty()) out_ << "detail: " << v.detail << "\n";
  if (v.dialog && (!shown_.dialog || v.message != shown_.message))
    out_ << "dialog: " << v.message << " [" << v.button << "]\n";
  if (!v.dialog && shown_.dialog) out_ << "dialog closed\n";
}

void UpdatePresenter::drawBlock(const View& v) {
  if (!v.present || finished_) return;
  int lines = 0;
  auto line = [&](const std::string& text) {
    out_ << "\x1b[2K" << text << "\n";
    ++lines;
  };
  line("──────── " + v.version);
  line("  " + v.status);
  if (v.bar) {
    // clamp passes NaN through, and converting that to int is undefined, so it becomes 0 first.
    // The cast below rounds down: 0.5 gives 15 of 30 marks, 0.99 gives 29, and only 1 fills the
    // bar.
    const float value = std::isnan(v.value) ? 0.0f : std::clamp(v.value, 0.0f, 1.0f);
    const int filled = static_cast<int>(value * kBarWidth);
    line("  [" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] " + v.percent);
  }
  if (!v.detail.empty()) line("  " + v.detail);
  if (v.dialog) {
    line("  ┌ " + v.message);
    line("  └ [ " + v.button + " ]  (Enter)");
  }
  drawnLines_ = lines;
}

void UpdatePresenter::eraseBlock() {
  // Moves the cursor up to the first line of the block and clears from there to the end of the
  // screen, so drawnLines_ has to match what drawBlock wrote. A second erase in a row does
  // nothing.
  if (drawnLines_ > 0) out_ << "\x1b[" << drawnLines_ << "F\x1b[J";
  drawnLines_ = 0;
}

void UpdatePresenter::onLog(engine::LogLevel level, std::string_view line) {
  std::lock_guard<std::mutex> lock(drawMutex_);
  eraseBlock();
  // out_ and std::cerr may end on the same terminal, so the erase codes must go out before the
  // line is written to the other stream.
  out_.flush();
  std::ostream& to = level == engine::LogLevel::Info ? out_ : std::cerr;
  to << line << "\n";
  to.flush();
  drawBlock(shown_);
  out_.flush();
}
