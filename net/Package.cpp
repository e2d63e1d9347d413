/*
 * Joins a header and a body into one message and copies the body size into the header whenever
 * either is attached, so the order of SetHeader and SetData does not matter. GetBytes lays the two
 * out for sending. The encode, decode and SetKey here do nothing and serve as hooks for derived
 * packets.
 */
#include "net/Package.h"

#include <algorithm>

namespace Core::Net {

bool Package::encode() { return true; }
bool Package::decode() { return true; }
void Package::SetKey(std::uint32_t) {}

std::uint32_t Package::MessageID() const { return header ? header->MessageId() : 0; }

// Leaves an existing header alone, so a packet whose constructor attached another header kind
// keeps it when ids are set.
void Package::EnsureHeader() {
  if (header) return;
  header = std::make_unique<PackageHeader>();
  header->SetLength(data ? static_cast<std::int32_t>(data->size()) : 0);
}

void Package::SetMessageID(std::uint32_t id) {
  EnsureHeader();
  header->SetMessageId(id);
}

std::uint32_t Package::ErrorID() const { return header ? header->ErrorId() : 0; }

void Package::SetErrorID(std::uint32_t id) {
  EnsureHeader();
  header->SetErrorId(id);
}

// Null is accepted and detaches the header, after which both ids read as 0.
void Package::SetHeader(std::unique_ptr<PackageHeader> h) {
  if (h) h->SetLength(data ? static_cast<std::int32_t>(data->size()) : 0);
  header = std::move(h);
}

void Package::SetData(std::optional<Bytes> body) {
  if (body && header) header->SetLength(static_cast<std::int32_t>(body->size()));
  data = std::move(body);
}

int Package::AllSize() const { return header ? header->Size() + header->Length() : 0; }

std::optional<Package::Bytes> Package::GetBytes() const {
  if (!header) return std::nullopt;
  const std::size_t headerSize = static_cast<std::size_t>(header->Size());
  // Leaves room in front for the header: a 12-byte header and a 5-byte body give 17 bytes, with
  // the body starting at index 12.
  Bytes out(headerSize + (data ? data->size() : 0));
  if (data) std::copy(data->begin(), data->end(), out.begin() + static_cast<long>(headerSize));
  header->Serial(out, 0);
  return out;
}

}  // namespace Core::Net
