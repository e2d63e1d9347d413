/*
 * Gives scripts the built-in ^ on two 32-bit values: 6 and 3 give 5.
 */
#include "util/BitWaper.h"

std::int32_t BitWaper::Xor(std::int32_t a, std::int32_t b) { return a ^ b; }
