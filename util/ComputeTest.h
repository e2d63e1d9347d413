#pragma once

#include <string>

#include "engine/Component.h"
#include "util/ComputeStringFloat.h"
#include "util/ComputeStringInt.h"

// A diagnostic scene component for the decimal number classes: when it starts it logs, in
// order, -1 / 3 as a fraction; then, after setting the process-wide division precision to 3,
// 1111111111111222.2222 / 3; then the integer 2 / -1; and last the integer 2 times the integer
// part of 2.3. The precision stays at 3 afterwards, for the whole process.
class ComputeTest : public engine::ComponentOf<ComputeTest> {
 public:
  std::string a = "-1";
  std::string b = "1111111111111222.2222";
  Sqrt::ComputeStringInt c{2};
  Sqrt::ComputeStringFloat d{"2.3"};

  void start() override;

  // Registers the type with the component registry; c and d are set from their texts.
  static void registerType();
};
