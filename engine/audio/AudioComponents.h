#pragma once

namespace engine {

// Registers AudioSource and its scene fields; "clip" is a path inside the app directory
// ("sounds/hit.ogg"), a clip that cannot be read is logged and left empty.
void registerAudioComponents();

}  // namespace engine
