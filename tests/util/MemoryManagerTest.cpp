/*
 * Checks the running memory totals that one process-wide object keeps per type. The test records
 * the totals it finds at the start and compares later readings with them, so amounts booked
 * earlier in the same process do not matter.
 */
#include <gtest/gtest.h>

#include "util/MemoryManager.h"

namespace {

using Core::Util::MEM_TYPE;
using Core::Util::MemoryManager;

TEST(MemoryManager, TotalsPerTypeAndInvalidTypesIgnored) {
  MemoryManager& m = MemoryManager::getInstance();
  EXPECT_EQ(&m, &MemoryManager::getInstance());

  const double actor = m.getMemorySize(MEM_TYPE::MEM_ACTOR);
  const double skill = m.getMemorySize(MEM_TYPE::MEM_SKILL);
  const double audio = m.getMemorySize(MEM_TYPE::MEM_AUDIO);

  m.AddMemory(MEM_TYPE::MEM_ACTOR, 100.5);
  m.AddMemory(MEM_TYPE::MEM_AUDIO, 7);
  // 100.5 added and 0.5 removed leave a net 100, and both fractions are exact in binary, so exact
  // comparison works.
  m.RemoveMemory(MEM_TYPE::MEM_ACTOR, 0.5);
  EXPECT_EQ(m.getMemorySize(MEM_TYPE::MEM_ACTOR), actor + 100);
  EXPECT_EQ(m.getMemorySize(MEM_TYPE::MEM_SKILL), skill);
  EXPECT_EQ(m.getMemorySize(MEM_TYPE::MEM_AUDIO), audio + 7);

  // Totals may go below zero.
  m.RemoveMemory(MEM_TYPE::MEM_SKILL, skill + 3);
  // skill - (skill + 3) gives -3 for the starting total, so no baseline is added here.
  EXPECT_EQ(m.getMemorySize(MEM_TYPE::MEM_SKILL), -3);

  // MEM_AMOUNT, 0 and other values are no slots: nothing changes, size is 0.
  for (int raw : {0, 4, 5, -1, 1000}) {
    const auto t = static_cast<MEM_TYPE>(raw);
    m.AddMemory(t, 1e6);
    m.RemoveMemory(t, 5);
    EXPECT_EQ(m.getMemorySize(t), 0) << raw;
  }
  EXPECT_EQ(m.getMemorySize(MEM_TYPE::MEM_ACTOR), actor + 100);
  EXPECT_EQ(m.getMemorySize(MEM_TYPE::MEM_SKILL), -3);
  EXPECT_EQ(m.getMemorySize(MEM_TYPE::MEM_AUDIO), audio + 7);
}

}  // namespace
