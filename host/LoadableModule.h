#pragma once

#include <string>

namespace host {

// Optional parts of the host whose libraries an ordinary run never uses (pictures with their
// drawing and font stack, ...) are built as modules installed beside the executable and opened
// the first time a run needs them, so a run without them never maps those libraries.
//
// Returns the module's entry point `entry` (an extern "C" function). When the process already
// holds it (a build that links the part in, as the test programs do) that one is used;
// otherwise `file` is opened from the executable's directory. Nullptr with `error`, one line
// naming the module and why, when it cannot be opened.
void* loadModuleEntry(const std::string& file, const char* entry, std::string* error);

}  // namespace host
