/*
 * Exercises the memory calls that hand out 16-bit handles: array allocation and resizing, locking,
 * freeing and copying text. The tests use handles they allocated themselves, or zero, which
 * MemLock, MemUnlock and MemFree refuse while MemRelease accepts it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/host/memory.h"

namespace {

TEST(Memory, ArraysAreZeroedAndResizeKeepsTheCommonPart) {
    uint16_t handle;
    void* pointer;
    ASSERT_EQ(MemAllocArray(4, 8, &handle, &pointer), kDbOk);
    ASSERT_NE(handle, 0);
    auto* bytes = static_cast<uint8_t*>(pointer);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(bytes[i], 0);
    std::memset(bytes, 0x5A, 32);
    // The last argument repeats the old element count. Growing from 4 to 6 elements of 8 bytes
    // keeps bytes 0 to 31 and zeroes the new ones from 32 on.
    ASSERT_EQ(MemResizeArray(6, 8, &handle, &pointer, 4), kDbOk);
    bytes = static_cast<uint8_t*>(pointer);
    EXPECT_EQ(bytes[31], 0x5A);
    EXPECT_EQ(bytes[32], 0);
    ASSERT_EQ(MemResizeArray(2, 8, &handle, &pointer, 6), kDbOk);
    EXPECT_EQ(static_cast<uint8_t*>(pointer)[15], 0x5A);
    EXPECT_EQ(MemRelease(&handle), kDbOk);
    EXPECT_EQ(handle, 0);
}

TEST(Memory, HandleZeroIsRefused) {
    EXPECT_EQ(MemUnlock(0), kSysBadHandle);
    EXPECT_EQ(MemFree(0), kSysBadHandle);
    EXPECT_EQ(MemLock(0), nullptr);
    uint16_t none = 0;
    EXPECT_EQ(MemRelease(&none), kDbOk);
}

TEST(Memory, FreedHandleIsNoLongerUsable) {
    uint16_t handle;
    ASSERT_EQ(MemAlloc(16, MemKind::FixedZeroed, &handle), kDbOk);
    EXPECT_EQ(MemFree(handle), kDbOk);
    EXPECT_EQ(MemLock(handle), nullptr);
    EXPECT_EQ(MemFree(handle), kSysBadHandle);
}

TEST(Memory, CopyTextKeepsTheTerminator) {
    uint16_t handle;
    ASSERT_EQ(MemCopyText("SAMMLUNG.ZBK", &handle), kDbOk);
    EXPECT_STREQ(static_cast<const char*>(MemLock(handle)), "SAMMLUNG.ZBK");
    MemRelease(&handle);
    EXPECT_EQ(MemCopyText(nullptr, &handle), kSysShortTransfer);
}

}  // namespace
