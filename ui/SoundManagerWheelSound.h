#pragma once

// Plays the prize wheel's clicks through the sound manager: each clip name is a sound file of
// the app directory, played as a temporary effect at the wheel's position and pitch.
void installSoundManagerWheelSound();
