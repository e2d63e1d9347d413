/*
 * Makes a signing key, stores the private half in a file and prints the public half. The checks
 * run in an order that keeps an existing key untouched and prints the public text only once the
 * private half is stored.
 */
#include "app/KeygenCommand.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/CommandLine.h"
#include "host/ScriptSigner.h"

const char* const kKeygenHelp =
    "usage: luahost keygen --out KEY.pem\n"
    "  Makes an RSA-1024 signing key, writes its private half as PEM to KEY.pem\n"
    "  (readable by the owner only; an existing file is not overwritten) and prints\n"
    "  the 200-character public-key text to put into the app's luahost.json as \"pk\".\n";

int runKeygen(const std::vector<std::string>& args) {
  CommandLine cl({"out"}, {"help"});
  std::string error;
  if (!cl.parse(args, &error) || cl.has("help") || !cl.value("out") || !cl.positionals().empty()) {
    if (!error.empty()) std::cerr << "luahost keygen: " << error << "\n";
    // Asked-for help is the output; help after a mistake goes with the error.
    (cl.has("help") && error.empty() ? std::cout : std::cerr) << kKeygenHelp;
    return cl.has("help") ? 0 : 2;
  }
  std::string out = *cl.value("out");
  struct stat st {};
  if (::stat(out.c_str(), &st) == 0) {
    std::cerr << "luahost keygen: " << out << " exists; not overwriting a key\n";
    return 1;
  }
  auto signer = ScriptSigner::generate();
  if (!signer) {
    std::cerr << "luahost keygen: key generation failed\n";
    return 1;
  }
  // The mask takes away all group and other rights at creation, so the file is never readable by
  // others, not even briefly. It belongs to the whole process, hence the restore right after.
  mode_t old = ::umask(077);
  std::ofstream file(out, std::ios::binary);
  file << signer->privateKeyPem();
  file.close();
  ::umask(old);
  // A failed open, write or close leaves the stream in a failed state, so this single test covers
  // all three.
  if (!file) {
    std::cerr << "luahost keygen: cannot write " << out << "\n";
    return 1;
  }
  std::cout << signer->publicKeyText() << "\n";
  return 0;
}
