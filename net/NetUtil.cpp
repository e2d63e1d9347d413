/*
 * Turns the text given as a server address into an address and a family to connect with.
 * getIpAndFamily is the entry: text containing a dotted quad goes through GetIPType without a
 * lookup, and other text is resolved by GetIPAddress, first for IPv6 and then for IPv4. The
 * outputs are preset to the input text and IPv4, so they are defined even when nothing resolves.
 */
#include "net/NetUtil.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <exception>
#include <regex>
#include <vector>

#include "engine/Log.h"

namespace Core::Net {

namespace {

// Opens a throwaway socket; success shows that the system can create IPv6 sockets, not that an
// IPv6 route exists.
bool SystemHasIPv6() {
  const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Keeps empty parts and returns at least one: "a&&b" gives "a" and "b", "a&&" gives "a" and "".
// The separator must not be empty, or start would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

}  // namespace

bool NetUtil::IsIPAddress(std::string_view text) {
  // Static, so the costly pattern compilation happens once, on the first call.
  static const std::regex quad(R"(\b\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3}\b)");
  return std::regex_search(text.begin(), text.end(), quad);
}

std::optional<std::string> NetUtil::GetIPAddress(std::string_view hostName, ADDRESSFAM family) {
  if (hostName.empty()) return std::nullopt;
  if (family == ADDRESSFAM::IPv6 && !SystemHasIPv6()) return std::nullopt;
  addrinfo hints{};
  // Asks for both families and leaves the choice to the loop below; SOCK_STREAM avoids repeated
  // entries for other socket types.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* answer = nullptr;
  // A string_view need not end in a null byte, which getaddrinfo requires.
  const std::string name(hostName);
  const int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &answer);
  if (rc != 0) {
    engine::Log::error(std::string("GetIPAddress error: ") + ::gai_strerror(rc));
    return std::string();
  }
  std::string found;
  const int wanted = family == ADDRESSFAM::IPv6 ? AF_INET6 : AF_INET;
  for (const addrinfo* a = answer; a; a = a->ai_next) {
    if (a->ai_family != wanted) continue;
    char text[INET6_ADDRSTRLEN] = {};
    // The address bytes lie at different offsets in the two structures; the family test above
    // guarantees that the cast matches the entry.
    const void* raw =
        wanted == AF_INET6
            ? static_cast<const void*>(
                  &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
    if (::inet_ntop(wanted, raw, text, sizeof text)) found = text;
  }
  ::freeaddrinfo(answer);
  return found;
}

std::string NetUtil::GetIPv6(const std::string& address) { return address + "&&ipv4"; }

void NetUtil::GetIPType(const std::string& ipv4, std::string& address, ADDRESSFAM& family) {
  address = ipv4;
  family = ADDRESSFAM::IPv4;
  try {
    const auto parts = Split(GetIPv6(ipv4), "&&");
    if (parts.size() >= 2 && parts[1] == "ipv6") {
      address = parts[0];
      family = ADDRESSFAM::IPv6;
    }
  } catch (const std::exception& e) {
    engine::Log::error(std::string("GetIPv6 error: ") + e.what());
    // Set again because the exception may come after an output was changed.
    address = ipv4;
    family = ADDRESSFAM::IPv4;
  }
}

void NetUtil::getIpAndFamily(const std::string& text, std::string& address, ADDRESSFAM& family) {
  address = text;
  family = ADDRESSFAM::IPv4;
  if (IsIPAddress(text)) {
    std::string typed;
    ADDRESSFAM typedFamily = ADDRESSFAM::IPv4;
    GetIPType(text, typed, typedFamily);
    if (!typed.empty()) address = typed;
    family = typedFamily;
    return;
  }
  // An unset result and an empty one both fall through to the IPv4 lookup.
  const auto v6 = GetIPAddress(text, ADDRESSFAM::IPv6);
  if (v6 && !v6->empty()) {
    address = *v6;
    family = ADDRESSFAM::IPv6;
    return;
  }
  const auto v4 = GetIPAddress(text, ADDRESSFAM::IPv4);
  if (v4 && !v4->empty()) {
    address = *v4;
    family = ADDRESSFAM::IPv4;
    return;
  }
  engine::Log::error("Can't get IP address");
}

}  // namespace Core::Net
