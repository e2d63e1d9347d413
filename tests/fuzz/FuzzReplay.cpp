// Stands in for libFuzzer's driver in ordinary builds: feeds the target the files named on
// the command line (a directory stands for the files in it), then --runs N inputs made by a
// seeded generator (random bytes, and mutations of the built-in texts and of those files), so
// every build checks the target under its sanitizers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Texts that look like the host's inputs, for mutations to start from.
const char* const kSeeds[] = {
    "12345678901234567890",
    "-0.000123",
    "1.5e3",
    "{\"gridX\":3,\"gridY\":2,\"gridInfo\":[[0,1,2],[2,1,0]]}",
    "[{\"n\":\"a.lu\",\"m\":\"d41d8cd98f00b204e9800998ecf8427e\",\"s\":1}]",
    "118,101,108,116,111",
    "\x1f\x8b\x08\x00\x00\x00\x00\x00",
    "\x00\x00\x00\x0c\x00\x01\x00\x02",
    "",
};

using Bytes = std::vector<std::uint8_t>;

void run(const Bytes& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The files a command-line argument names, in a fixed order.
std::vector<std::filesystem::path> filesOf(const std::filesystem::path& arg) {
  if (!std::filesystem::is_directory(arg)) return {arg};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(arg))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 1000;
  std::vector<Bytes> seeds;
  for (const char* text : kSeeds) seeds.emplace_back(text, text + std::strlen(text));
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::strtol(argv[++i], nullptr, 10);
      continue;
    }
    for (const auto& file : filesOf(argv[i])) {
      seeds.push_back(readFile(file));
      run(seeds.back());
    }
  }
  for (long r = 0; r < runs; ++r) {
    Bytes input;
    if (r % 2 == 0) {
      input.resize(next() % 2048);
      for (auto& b : input) b = static_cast<std::uint8_t>(next());
    } else {
      input = seeds[next() % seeds.size()];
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
