#pragma once

#include "script/Runtime.h"

// Publishes Sqrt.ComputeStringInt and Sqrt.ComputeStringFloat with their operators. The
// operators take a number of either class, a script number or a text on either side; an
// integer mixed with a fraction computes as a fraction. Division by zero and texts that are
// not numbers become script errors.
void publishDecimal(script::Runtime& rt);
