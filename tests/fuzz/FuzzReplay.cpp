// Stands in for libFuzzer's driver in ordinary builds: feeds the target the files named on
// the command line, then --runs N inputs made by a seeded generator (random bytes, and
// mutations of printable seeds), so every build checks the target under its sanitizers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::uint64_t state = 0x9E3779B97F4A7C15ull;
std::uint64_t next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// Texts that look like the host's inputs, for mutations to start from. Targets that read
// byte 0 as a selector see ' ' as even and '!' as odd.
const char* const kSeeds[] = {
    "12345678901234567890",
    "-0.000123",
    "1.5e3",
    "{\"gridX\":3,\"gridY\":2,\"gridInfo\":[[0,1,2],[2,1,0]]}",
    "[{\"n\":\"a.lu\",\"m\":\"d41d8cd98f00b204e9800998ecf8427e\",\"s\":1}]",
    "118,101,108,116,111",
    "\x1f\x8b\x08\x00\x00\x00\x00\x00",
    "\x00\x00\x00\x0c\x00\x01\x00\x02",
    " {\"appId\":\"game\",\"logDevices\":[\"d\"],\"bundle\":{\"maxInflatedMiB\":64}}",
    "!appId=game\nbundle.maxInflatedMiB=8\nads={\"x\":[1]}",
    " {\"name\":\"A\",\"children\":[{\"name\":\"B\",\"components\":[{\"type\":\"Text\","
    "\"fields\":{\"text\":\"hi\"}}],\"transform\":{\"position\":[1,2,3]}}]}",
    "!{\"objects\":[{\"name\":\"C\",\"components\":[{\"type\":\"Button\"}],"
    "\"children\":[{\"name\":\"D\",\"layer\":5}]}]}",
    "",
};

void run(const std::vector<std::uint8_t>& input) {
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 1000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::strtol(argv[++i], nullptr, 10);
      continue;
    }
    std::ifstream in(argv[i], std::ios::binary);
    run(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
  }
  const std::size_t seedCount = sizeof kSeeds / sizeof kSeeds[0];
  for (long r = 0; r < runs; ++r) {
    std::vector<std::uint8_t> input;
    if (r % 2 == 0) {
      input.resize(next() % 2048);
      for (auto& b : input) b = static_cast<std::uint8_t>(next());
    } else {
      const char* seed = kSeeds[next() % seedCount];
      input.assign(seed, seed + std::strlen(seed));
      for (int m = int(next() % 6); m >= 0 && !input.empty(); --m) {
        std::size_t at = next() % input.size();
        switch (next() % 3) {
          case 0:
            input[at] = static_cast<std::uint8_t>(next());
            break;
          case 1:
            input.insert(input.begin() + long(at), static_cast<std::uint8_t>(next()));
            break;
          default:
            input.erase(input.begin() + long(at));
            break;
        }
      }
    }
    run(input);
  }
  std::printf("%ld inputs, no failure\n", runs);
  return 0;
}
