#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Core::Net {

// Picks the address and family the client connects to.
class NetUtil {
 public:
  enum class ADDRESSFAM { IPv4 = 0, IPv6 = 1 };

  // A dotted quad goes through GetIPType; a host name resolves to IPv6 when it
  // has such an address and the system supports it, otherwise to IPv4.
  static void getIpAndFamily(const std::string& text, std::string& address, ADDRESSFAM& family);
  // True when a dotted quad appears anywhere in the text.
  static bool IsIPAddress(std::string_view text);
  // The last address of the family in the resolver's answer; empty text when it
  // has none or the lookup fails; nothing for an empty name or an IPv6 request
  // on a system without IPv6.
  static std::optional<std::string> GetIPAddress(std::string_view hostName, ADDRESSFAM family);
  static void GetIPType(const std::string& ipv4, std::string& address, ADDRESSFAM& family);
  // Whether IPv4 servers are reached through an IPv6 network; never here.
  static std::string GetIPv6(const std::string& address);
};

}  // namespace Core::Net
