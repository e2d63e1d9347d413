#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "net/PackageHeader.h"

namespace Core::Net {

class Client;

// One message: a header (possibly absent) and an opaque body (possibly absent).
// Whenever both are present the header's length equals the body's length.
// Carries no lock: one thread touches a packet at a time.
class Package {
 public:
  using Bytes = std::vector<std::uint8_t>;

  virtual ~Package() = default;

  // Plain packets are sent as they are.
  virtual bool encode();
  virtual bool decode();
  // No packet kind encrypts; the client still hands over its key.
  virtual void SetKey(std::uint32_t key);

  // 0 without a header.
  std::uint32_t MessageID() const;
  // Attaches a plain 12-byte header first when there is none.
  void SetMessageID(std::uint32_t id);
  std::uint32_t ErrorID() const;
  void SetErrorID(std::uint32_t id);

  PackageHeader* Header() const { return header.get(); }
  // The new header's length is set to the current body length first.
  void SetHeader(std::unique_ptr<PackageHeader> h);

  const std::optional<Bytes>& Data() const { return data; }
  // Keeps an attached header's length in step with the body.
  void SetData(std::optional<Bytes> body);

  // The client the packet arrived on; empty once that client is gone.
  std::shared_ptr<Client> C() const { return c.lock(); }
  void SetC(const std::shared_ptr<Client>& client) { c = client; }

  // Bytes on the wire: header size + header length; 0 without a header.
  int AllSize() const;
  // Header then body; nothing without a header.
  std::optional<Bytes> GetBytes() const;

 protected:
  std::unique_ptr<PackageHeader> header;
  std::optional<Bytes> data;
  // Weak: packets wait in their client's handler, which the client holds.
  std::weak_ptr<Client> c;

 private:
  void EnsureHeader();
};

}  // namespace Core::Net
