#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The descriptors a script has loaded and the factory that makes messages of them.
class PbPool {
 public:
  PbPool();
  ~PbPool();
  PbPool(const PbPool&) = delete;
  PbPool& operator=(const PbPool&) = delete;

  // Adds every file of a serialized FileDescriptorSet, or none. Returns "" on success, else why.
  std::string load(std::string_view bytes);

  const google::protobuf::Descriptor* findMessage(std::string_view name) const;
  const google::protobuf::EnumDescriptor* findEnum(std::string_view name) const;
  std::unique_ptr<google::protobuf::Message> newMessage(const google::protobuf::Descriptor* type);

  // Full names of all loaded message types, nested ones included, sorted.
  std::vector<std::string> messageNames() const;

 private:
  std::vector<google::protobuf::FileDescriptorProto> files_;  // in build order
  std::unique_ptr<google::protobuf::DescriptorPool> pool_;
  std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_;
};
