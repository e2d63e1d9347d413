/*
 * Turns the gathered subsystem records into one publish order, one sorted step list per frame
 * place and one sorted reset list. start() makes the declared records, orders them by their needs
 * and only then sorts the steps, since those lists are built from ordered_. The lists hold
 * pointers into records_, so no record may be added once start() has run. Publishing, frames and
 * resets then walk the finished lists, and a std::exception from one entry is logged so the next
 * still runs.
 */
#include "host/Subsystems.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "engine/Log.h"
#include "script/Runtime.h"

namespace {

const char* placeName(FramePlace place) {
  switch (place) {
    case FramePlace::BeforeScripts:
      return "BeforeScripts";
    case FramePlace::AfterScripts:
      return "AfterScripts";
    case FramePlace::AfterFrame:
      return "AfterFrame";
  }
  return "?";
}

}  // namespace

void declareSubsystem(const char* name, SubsystemRecord (*make)()) {
  Subsystems::linked().declare(name, make);
}

// The set is built on first use, so declarations made during static initialisation work whichever
// object file is initialised first.
Subsystems& Subsystems::linked() {
  static Subsystems set;
  return set;
}

void Subsystems::declare(std::string name, SubsystemRecord (*make)()) {
  declared_.push_back({std::move(name), make});
}

void Subsystems::add(SubsystemRecord record) { records_.push_back(std::move(record)); }

std::vector<engine::SettingKey> Subsystems::settings() const {
  std::vector<engine::SettingKey> out;
  auto take = [&](const SubsystemRecord& r) {
    out.insert(out.end(), r.settings.begin(), r.settings.end());
  };
  for (const auto& r : records_) take(r);
  // Before the start the declared records are made just for their keys and thrown away, so a make
  // function can run more than once. Afterwards they already sit in records_, and making them
  // again would list their keys twice.
  if (!started_)
    for (const auto& d : declared_) take(d.make());
  return out;
}

const std::optional<std::string>& Subsystems::start() {
  if (started_) return failure_;
  // Set before any work, so a second call returns the first outcome instead of making the records
  // again.
  started_ = true;
  for (const auto& d : declared_) {
    SubsystemRecord r = d.make();
    r.name = d.name;
    records_.push_back(std::move(r));
  }
  failure_ = order();
  if (!failure_) failure_ = arrangeSteps();
  // order() and arrangeSteps() may have filled the lists partly; emptying them leaves a failed set
  // with nothing to publish or run.
  if (failure_) {
    ordered_.clear();
    for (auto& place : frame_) place.clear();
    resets_.clear();
    return failure_;
  }
  for (const auto* r : ordered_)
    if (r->components) r->components();
  for (const auto* r : ordered_)
    if (r->standIns) r->standIns();
  return failure_;
}

std::optional<std::string> Subsystems::order() {
  std::map<std::string, const SubsystemRecord*> byName;
  for (const auto& r : records_) {
    if (r.name.empty()) return std::string("a subsystem record has no name");
    if (!byName.emplace(r.name, &r).second)
      return "two subsystem records are named \"" + r.name + "\"";
  }
  // Checked before the walk, because visit() looks needs up with at(), which would throw for a
  // missing name.
  for (const auto& [name, r] : byName) {
    for (const auto& need : r->needs) {
      if (!byName.count(need))
        return "subsystem \"" + name + "\" needs \"" + need +
               "\", which is not linked into this program";
    }
  }

  // Depth first, needs before the record, names in order: a fixed order for a fixed set.
  enum class Mark { None, Open, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::optional<std::string> cycle;
  std::function<void(const SubsystemRecord*)> visit = [&](const SubsystemRecord* r) {
    Mark& m = marks[r->name];
    if (m == Mark::Done || cycle) return;
    if (m == Mark::Open) {
      // path holds the records still being visited, so the circle starts where this name stands in
      // it. With a needing b, b needing c and c needing b, path is a, b, c and the text reads "b"
      // -> "c" -> "b", without a.
      auto from = std::find(path.begin(), path.end(), r->name);
      std::string text;
      for (auto it = from; it != path.end(); ++it) text += "\"" + *it + "\" -> ";
      cycle = "subsystems need each other in a circle: " + text + "\"" + r->name + "\"";
      return;
    }
    m = Mark::Open;
    path.push_back(r->name);
    std::vector<std::string> needs = r->needs;
    std::sort(needs.begin(), needs.end());
    for (const auto& need : needs) visit(byName.at(need));
    path.pop_back();
    marks[r->name] = Mark::Done;
    // Pushed only after its needs were visited, which puts them earlier in ordered_.
    if (!cycle) ordered_.push_back(r);
  };
  for (const auto& [name, r] : byName) visit(r);
  return cycle;
}

std::optional<std::string> Subsystems::arrangeSteps() {
  for (const auto* r : ordered_)
    for (const auto& s : r->frame) frame_[static_cast<std::size_t>(s.place)].push_back({r, &s});
  for (auto& place : frame_) {
    std::stable_sort(place.begin(), place.end(),
                     [](const Step& a, const Step& b) { return a.step->rank < b.step->rank; });
    // After the sort equal ranks are neighbours, so comparing each step with the one before finds
    // a clash: ranks 100, 300, 100 become 100, 100, 300 and fail at i = 1.
    for (std::size_t i = 1; i < place.size(); ++i) {
      if (place[i].step->rank == place[i - 1].step->rank)
        return "frame steps of \"" + place[i - 1].owner->name + "\" and \"" + place[i].owner->name +
               "\" share the place " + placeName(place[i].step->place) + " and the rank " +
               std::to_string(place[i].step->rank);
    }
  }
  for (const auto* r : ordered_)
    for (const auto& c : r->clear) resets_.push_back({r, &c});
  std::stable_sort(resets_.begin(), resets_.end(),
                   [](const Reset& a, const Reset& b) { return a.step->rank < b.step->rank; });
  // Restart-only resets are compared too, so one may not share a rank with a reset that also runs
  // on quit.
  for (std::size_t i = 1; i < resets_.size(); ++i) {
    if (resets_[i].step->rank == resets_[i - 1].step->rank)
      return "resets of \"" + resets_[i - 1].owner->name + "\" and \"" + resets_[i].owner->name +
             "\" share the rank " + std::to_string(resets_[i].step->rank);
  }
  return std::nullopt;
}

const SubsystemRecord* Subsystems::find(std::string_view name) const {
  for (const auto* r : ordered_)
    if (r->name == name) return r;
  return nullptr;
}

void Subsystems::publishAll(script::Runtime& rt) const {
  // A pass of its own, so the modules of all records are registered before the first publisher
  // runs.
  for (const auto* r : ordered_)
    for (const auto& [name, open] : r->modules) rt.registerBuiltin(name, open);
  for (const auto* r : ordered_) {
    if (!r->publish) continue;
    try {
      r->publish(rt);
    } catch (const std::exception& e) {
      // A broken publisher must not take the boot down with it; its scripts will fail visibly.
      engine::Log::error("publishing " + r->name + " to scripts failed: " + e.what());
    }
  }
}

void Subsystems::runFrame(FramePlace place) const {
  for (const auto& s : frame_[static_cast<std::size_t>(place)]) {
    try {
      s.step->run();
    } catch (const std::exception& e) {
      engine::Log::error("the frame step of " + s.owner->name + " failed: " + e.what());
    }
  }
}

void Subsystems::clear(bool restart) const {
  for (const auto& r : resets_) {
    if (r.step->restartOnly && !restart) continue;
    try {
      r.step->run();
    } catch (const std::exception& e) {
      engine::Log::error("the reset of " + r.owner->name + " failed: " + e.what());
    }
  }
}

std::vector<std::string> Subsystems::resetOrder(bool restart) const {
  std::vector<std::string> names;
  // The same filter as in clear(), so the names match the resets that run.
  for (const auto& r : resets_)
    if (restart || !r.step->restartOnly) names.push_back(r.owner->name);
  return names;
}

std::vector<std::string> Subsystems::frameOrder(FramePlace place) const {
  std::vector<std::string> names;
  for (const auto& s : frame_[static_cast<std::size_t>(place)]) names.push_back(s.owner->name);
  return names;
}

void Subsystems::clearForQuit() const { clear(false); }
void Subsystems::clearForRestart() const { clear(true); }
