/*
 * Makes the random generator, the bit helper and the scene helpers available to scripts under
 * their script names. Most entries bind the C++ function directly; lambdas stand in where an
 * argument must be checked first or an overload picked.
 */
#include "util/UtilBindings.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "script/Class.h"
#include "util/BitWaper.h"
#include "util/Random.h"
#include "util/Utils.h"

void publishUtil(script::Runtime& rt) {
  using Core::Util::Random;
  using Core::Util::Utils;
  // The two nextInt entries share a script name and differ by their argument; a lambda for each
  // names the C++ overload meant.
  script::Class<Random>(rt, "Core.Util.Random",
                        "48-bit linear congruential generator; the same seed gives the same "
                        "sequence on every device.")
      .constructor<>("State 0: every generator made this way yields the same sequence.")
      .constructor<std::int64_t>({"Seeded generator.", {"seed"}})
      .method("setSeed", &Random::setSeed, {"Reseeds as the seeding constructor does.", {"seed"}})
      .method("next",
              [](Random& r, std::int32_t bits) {
                // Other counts only have a meaning by accident of the shift arithmetic.
                if (!Random::validBits(bits))
                  throw std::invalid_argument("next: bits must be 1..32 or 48, got " +
                                              std::to_string(bits));
                // The check throws before the state moves, so a refused count leaves the sequence
                // where it was.
                return r.next(bits);
              },
              {"Advances and returns the top `bits` bits (1..32, or 48).", {"bits"}})
      .method(
          "nextInt", [](Random& r) { return r.nextInt(); }, "Any 32-bit integer.")
      .method("nextInt",
              [](Random& r, std::int32_t n) {
                // A negative bound can make the rejection loop run forever.
                if (n < 0) throw std::invalid_argument("nextInt: n must not be negative");
                // Zero may pass: it takes the power-of-two branch of nextInt, which never divides
                // by n, and yields 0 while still advancing the state.
                return r.nextInt(n);
              },
              {"Uniform in 0..n-1 (0 for n = 0).", {"n"}})
      .method("nextLong", &Random::nextLong, "Any 64-bit integer.")
      .method("nextBoolean", &Random::nextBoolean, "true or false.")
      .method("nextFloat", &Random::nextFloat, "Single precision in [0, 1).")
      .method("nextDouble", &Random::nextDouble, "Double precision in [0, 1).");

  // The script name can be "xor", but the C++ function cannot, because `xor` is an operator token
  // in C++.
  script::Class<BitWaper>(rt, "BitWaper", "32-bit integer helpers.")
      .function("xor", &BitWaper::Xor,
                {"Bitwise exclusive or of two 32-bit integers.", {"a", "b"}});

  // The distances, layer and fallback height below are description text only; keep them in step
  // with Utils::GetTerrainHeight.
  script::Class<Utils>(rt, "Core.Util.Utils", "Geometry and scene helpers.")
      .function("GetTerrainHeight", &Utils::GetTerrainHeight,
                {"The ground height at (x, z): a ray from y = 100 straight down, at most 1000 "
                 "long, on layer 10 only; 20 when it meets nothing.",
                 {"x", "z"}});
}
