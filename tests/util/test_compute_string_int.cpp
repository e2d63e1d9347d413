/*
 * Checks that "7" plus 5 is added as numbers, giving "12".
 */
#include <gtest/gtest.h>

#include "util/ComputeStringInt.h"
TEST(ComputeStringInt, Smoke) { EXPECT_EQ((Sqrt::ComputeStringInt("7") + 5).Body(), "12"); }
