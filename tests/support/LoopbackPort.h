#pragma once

namespace lhtest {

// A port on 127.0.0.1 that nothing listened on a moment ago: for starting a peer on, or for a
// connection that must be refused. 0 when none could be had.
int freeLoopbackPort();

}  // namespace lhtest
