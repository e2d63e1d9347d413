#pragma once

namespace script {
class Runtime;
}

// Publishes the script socket class XSocketWaper and points the frame loop's socket step at
// XSocketManager.
void publishNet(script::Runtime& rt);
