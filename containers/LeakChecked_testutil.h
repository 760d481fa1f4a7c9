#pragma once
// Test support: a fixture that fails a test which ends with more (or fewer) persistent blocks alive
// than it started with. Fixtures that own stores release them in ReleaseAll().
#include <gtest/gtest.h>

#include "containers/Memory.h"

namespace Qk {

class LeakCheckedTest : public ::testing::Test {
  protected:
    void SetUp() override { live_ = Memory::LiveAllocations(Allocator::Persistent); }
    void TearDown() override {
        ReleaseAll();
        EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live_)
            << "persistent blocks leaked";
    }
    virtual void ReleaseAll() {}
    int64_t liveAtStart() const { return live_; }

  private:
    int64_t live_ = 0;
};

}  // namespace Qk
