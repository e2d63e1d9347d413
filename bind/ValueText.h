#pragma once

#include <initializer_list>
#include <string>

namespace bind {

// "(1.00, 2.00)": the components of a value type, each printed with `fmt`.
std::string valueText(const char* fmt, std::initializer_list<float> values);

}  // namespace bind
