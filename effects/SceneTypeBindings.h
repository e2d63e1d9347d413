#pragma once

namespace script {
class Runtime;
}

// The engine's camera and audio types that the scene components hand to scripts.
void publishSceneTypes(script::Runtime& rt);
