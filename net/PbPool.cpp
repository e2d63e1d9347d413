/*
 * Loads protobuf descriptors at run time and makes messages of the types they describe. A load
 * parses a descriptor set, skips files already present, builds the rest with imports first in a
 * throwaway pool, and only then repeats that build in the real one. The recorded build order lets
 * a later load recreate the same state and lets the name listing walk the loaded files. Lookups
 * and message creation use the real pool alone.
 */
#include "net/PbPool.h"

#include <algorithm>
#include <map>

namespace pbuf = google::protobuf;

namespace {

// Joins build errors into one string for load to return, such as "a.proto: M.f: first; a.proto:
// M.g: second". The element part is left out when its name is empty.
class CollectErrors : public pbuf::DescriptorPool::ErrorCollector {
 public:
  void AddError(const std::string& filename, const std::string& element_name, const pbuf::Message*,
                ErrorLocation, const std::string& message) override {
    if (!text.empty()) text += "; ";
    text += filename;
    if (!element_name.empty()) text += ": " + element_name;
    text += ": " + message;
  }
  std::string text;
};

void collectNames(const pbuf::Descriptor* d, std::vector<std::string>& out) {
  out.push_back(d->full_name());
  for (int i = 0; i < d->nested_type_count(); ++i) {
    // Protobuf represents a map field by a generated nested entry type, which the schema does not
    // declare, so it is not listed.
    if (!d->nested_type(i)->options().map_entry()) collectNames(d->nested_type(i), out);
  }
}

}  // namespace

PbPool::PbPool()
    : pool_(std::make_unique<pbuf::DescriptorPool>()),
      factory_(std::make_unique<pbuf::DynamicMessageFactory>(pool_.get())) {}

// Members are destroyed in reverse order of declaration, so the factory goes before the pool whose
// descriptors it uses.
PbPool::~PbPool() = default;

std::string PbPool::load(std::string_view bytes) {
  pbuf::FileDescriptorSet set;
  if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
      !set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    return "not a serialized FileDescriptorSet";
  }

  // Files already loaded with the same content are skipped; a different file under a loaded name
  // would silently change the meaning of messages already in use.
  std::map<std::string, const pbuf::FileDescriptorProto*> loaded;
  for (const auto& f : files_) loaded[f.name()] = &f;
  std::vector<const pbuf::FileDescriptorProto*> pending;
  std::map<std::string, const pbuf::FileDescriptorProto*> incoming;
  for (const auto& f : set.file()) {
    auto old = loaded.find(f.name());
    auto same = incoming.find(f.name());
    const pbuf::FileDescriptorProto* prior =
        old != loaded.end() ? old->second : (same != incoming.end() ? same->second : nullptr);
    if (prior != nullptr) {
      if (prior->SerializeAsString() != f.SerializeAsString()) {
        return "conflicting definition of file '" + f.name() + "'";
      }
      continue;
    }
    incoming[f.name()] = &f;
    pending.push_back(&f);
  }
  if (pending.empty()) return "";

  // Build in a scratch pool first so a failure leaves the real pool untouched: descriptors cannot
  // be taken out of a pool once added.
  pbuf::DescriptorPool trial;
  CollectErrors errors;
  // New files may import loaded ones, so those are rebuilt first; files_ keeps build order, so
  // their imports are found.
  for (const auto& f : files_) {
    if (trial.BuildFileCollectingErrors(f, &errors) == nullptr) return errors.text;
  }
  std::vector<const pbuf::FileDescriptorProto*> order;
  while (!pending.empty()) {
    // Takes the first file whose imports are all built. If the set lists b, which imports a, and
    // then a, the first pass picks a and the second b.
    auto ready = std::find_if(pending.begin(), pending.end(), [&](const auto* f) {
      return std::all_of(f->dependency().begin(), f->dependency().end(),
                         [&](const std::string& dep) { return trial.FindFileByName(dep); });
    });
    if (ready == pending.end()) {
      // Nothing can be built next. Missing imports are looked for first, because a cycle is the
      // cause only when none is missing.
      for (const auto* f : pending) {
        for (const auto& dep : f->dependency()) {
          if (!trial.FindFileByName(dep) && incoming.find(dep) == incoming.end()) {
            return "unresolved import '" + dep + "' in '" + f->name() + "'";
          }
        }
      }
      return "circular imports in '" + pending.front()->name() + "'";
    }
    if (trial.BuildFileCollectingErrors(**ready, &errors) == nullptr) return errors.text;
    order.push_back(*ready);
    pending.erase(ready);
  }

  for (const auto* f : order) {
    if (pool_->BuildFileCollectingErrors(*f, &errors) == nullptr) return errors.text;
    files_.push_back(*f);
  }
  return "";
}

const pbuf::Descriptor* PbPool::findMessage(std::string_view name) const {
  return pool_->FindMessageTypeByName(std::string(name));
}

const pbuf::EnumDescriptor* PbPool::findEnum(std::string_view name) const {
  return pool_->FindEnumTypeByName(std::string(name));
}

// findMessage returns null for an unknown name, and null must not be passed here. The message must
// be destroyed before the factory that made it.
std::unique_ptr<pbuf::Message> PbPool::newMessage(const pbuf::Descriptor* type) {
  return std::unique_ptr<pbuf::Message>(factory_->GetPrototype(type)->New());
}

std::vector<std::string> PbPool::messageNames() const {
  std::vector<std::string> out;
  for (const auto& proto : files_) {
    const pbuf::FileDescriptor* f = pool_->FindFileByName(proto.name());
    if (f == nullptr) continue;
    for (int i = 0; i < f->message_type_count(); ++i) collectNames(f->message_type(i), out);
  }
  std::sort(out.begin(), out.end());
  return out;
}
