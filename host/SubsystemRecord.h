#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/SettingKey.h"

struct lua_State;
using lua_CFunction = int (*)(lua_State*);
namespace script {
class Runtime;
}

// What the host needs to know to fit one subsystem into the run. Each subsystem declares one
// record, in a file of its own folder named <Name>Subsystem.cpp; the host derives the publish
// order, the frame and the quit/restart resets from all the records linked into the program.
//
// Adding a subsystem "sound":
//   1. Its folder sound/ with a CMakeLists.txt that calls
//        lh_add_library(SOURCES ... SoundSubsystem.cpp DEPS host ...)
//      and "sound" in LH_LAYERS of the root CMakeLists.txt, after every layer it uses
//      (that line is the only one outside the folder).
//   2. sound/SoundSubsystem.cpp:
//        #include "host/SubsystemRecord.h"
//        LH_SUBSYSTEM(sound) {
//          SubsystemRecord r;
//          r.needs = {"host"};
//          r.publish = publishSound;
//          r.frame = {{FramePlace::AfterScripts, 300, [] { SoundManager::tick(); }}};
//          r.settings = {kSoundVolume};  // each key it reads, declared beside its reader
//          return r;
//        }
//   Any program that links the library gets the record (the build makes the linker keep it);
//   the host refuses to start when a record needs one that is not linked, or when needs go
//   round in a circle.

// Where a frame step runs. The frame, while the game runs: BeforeScripts steps, "update_lua",
// AfterScripts steps, the runtime's maintenance; after every component's per-frame work:
// "lateupdate_lua", then AfterFrame steps.
enum class FramePlace { BeforeScripts, AfterScripts, AfterFrame };

// Ranks order the steps of one place, lowest first; two steps may not share place and rank.
// Taken so far:
//   BeforeScripts 100  socket bridge: queued packets and events to the scripts (net)
//   AfterScripts  100  advertising: at most one queued notification, once initialised
//   AfterScripts  200  callback queue: at most one record (host)
struct FrameStep {
  FramePlace place = FramePlace::AfterScripts;
  int rank = 0;
  std::function<void()> run;
};

// A whole-run manager's reset when the scripts quit or restart the game. Resets run by rank,
// lowest first; some only on restart. Taken so far:
//   100  asset bundle manager (resource), restart only
//   200  advertising manager
//   300  callback queue (host)
//   400  update manager (hotupdate)
//   500  socket bridge (net)
struct ClearStep {
  int rank = 0;
  bool restartOnly = false;
  std::function<void()> run;
};

struct SubsystemRecord {
  std::string name;                               // the folder's name; set by LH_SUBSYSTEM
  std::vector<std::string> needs;                 // records that must be published before this one
  std::function<void(script::Runtime&)> publish;  // types shown to scripts
  std::vector<std::pair<std::string, lua_CFunction>> modules;  // built-in modules ("pb")
  std::vector<FrameStep> frame;
  std::vector<ClearStep> clear;
  std::function<void()> components;          // registers the component types scene files may name
  std::function<void()> standIns;            // adds its services to the desktop activity
  std::vector<engine::SettingKey> settings;  // the keys it reads (the settings schema)
};

// Adds a record to the ones linked into the program (Subsystems::linked()); LH_SUBSYSTEM calls
// it before main runs. The record itself is made later, when the host starts.
void declareSubsystem(const char* name, SubsystemRecord (*make)());

// Declares the subsystem's record: LH_SUBSYSTEM(name) { ...; return record; }
// The extern "C" anchor is what the build names to keep the record's object in every program
// that links the library (cmake/Layers.cmake).
#define LH_SUBSYSTEM(id)                                        \
  static SubsystemRecord lh_subsystem_record_##id();            \
  extern "C" void lh_subsystem_##id();                          \
  extern "C" void lh_subsystem_##id() {}                        \
  [[maybe_unused]] static const bool lh_subsystem_added_##id =  \
      (declareSubsystem(#id, &lh_subsystem_record_##id), true); \
  static SubsystemRecord lh_subsystem_record_##id()
