/*
 * Exercises the byte buffers end to end: bytes, strings and blocks go in through writers, the
 * cursor is moved back, and readers or ToBytes show what was kept. Because a buffer's readers and
 * writers share one cursor, a test has to rewind between writing and reading. Refused operations
 * are checked twice, for the exception and for a cursor that did not move. Live allocation counts
 * taken before and after reveal a buffer that was not released, so each additional buffer is
 * disposed inside the test that creates it.
 */
#include "containers/UnsafeBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <thread>

namespace {

using Qk::Allocator;
using Qk::Memory;

struct BufferFixture : ::testing::Test {
    // A test may dispose the buffer itself, and Dispose on an empty handle throws, hence the check
    // first.
    void TearDown() override {
        if (buffer.isCreated()) buffer.Dispose();
        EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
    }
    // Members initialise in declaration order, so this must stay above the buffer; below it, the
    // baseline would include the buffer's own memory and the comparison in TearDown would fail.
    int64_t live = Memory::LiveAllocations(Allocator::Persistent);  // before the buffer
    Qk::UnsafeBufferEx buffer{Allocator::Persistent, 4, 8};
};

TEST_F(BufferFixture, SharedCursorReadsBackWhatWasWritten) {
    const uint32_t halves[2] = {0x11223344u, 0xAABBCCDDu};
    auto w = buffer.writer();
    w.Write(halves, 8);
    EXPECT_EQ(buffer.length(), 8);
    EXPECT_EQ(buffer.position(), 8);
    // The write left the cursor at 8, equal to the length, so without this step the reader would
    // find nothing left.
    buffer.setPosition(0);
    auto r = buffer.reader();
    EXPECT_TRUE(r.isVail());
    EXPECT_EQ(r.Read<uint32_t>(), halves[0]);
    uint32_t second = 0;
    std::memcpy(&second, r.Read(4), 4);
    EXPECT_EQ(second, halves[1]);
    EXPECT_FALSE(r.isVail());
    // Nothing remains: a further read is refused and the cursor stays.
    EXPECT_THROW((void)r.Read(1), Qk::EndOfStreamException);
    EXPECT_EQ(r.position(), 8);
}

TEST_F(BufferFixture, LengthIsTheHighWaterMark) {
    uint8_t bytes[10];
    std::iota(bytes, bytes + 10, 0);
    auto w = buffer.writer();
    w.Write(bytes, 10);
    buffer.setPosition(4);
    // Ends at 4 + 2 = 6, inside the 10 bytes of content: bytes 4 and 5 are replaced and the length
    // stays.
    w.Write(bytes, 2);
    EXPECT_EQ(buffer.length(), 10);
    EXPECT_EQ(buffer.ToBytes(), (std::vector<uint8_t>{0, 1, 2, 3, 0, 1, 6, 7, 8, 9}));
    buffer.setPosition(4);
    // Ends at 4 + 8 = 12, past the old length of 10, so this time the length follows.
    w.Write(bytes, 8);
    EXPECT_EQ(buffer.length(), 12);

    buffer.setPosition(5);
    // The cursor at 5 would lie outside the shortened content, so it is pulled back to 3; position
    // 4 is then out of range.
    buffer.setLength(3);
    EXPECT_EQ(buffer.position(), 3);
    EXPECT_THROW(buffer.setPosition(4), Qk::InvalidOperationException);
    EXPECT_EQ(buffer.position(), 3);
    // Growing the length past the data area grows it; the new bytes read as zero.
    buffer.setLength(300);
    EXPECT_GE(buffer.capacity(), 300);
    buffer.setPosition(290);
    auto r = buffer.reader();
    // Reads bytes 290 to 297, all inside the tail gained by growing from 3 to 300.
    EXPECT_EQ(r.Read<uint64_t>(), 0u);
}

// Growing the data area, by length or by capacity, keeps every byte up to the length wherever
// the cursor stands; the bytes the length gains read as zero.
TEST_F(BufferFixture, GrowthKeepsTheContentUpToTheLength) {
    struct Case {
        const char* what;
        int32_t length;    // set after the cursor went back to 0 (0: unchanged)
        int32_t capacity;  // set after that (0: unchanged)
    };
    const Case cases[] = {
        {"length grows", 100, 0},
        {"capacity grows", 0, 1000},
        {"capacity, then length", 40, 1000},
    };
    std::vector<uint8_t> written(10);
    std::iota(written.begin(), written.end(), uint8_t{1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Qk::UnsafeBufferEx grown{Allocator::Persistent, 4, 8};
        grown.writer().Write(written.data(), 10);
        // With the cursor at 0 the append buffer's own Length is 0 although 10 bytes are content.
        // Growth that moved only the bytes up to the cursor would lose them; setCapacity keeps
        // max(10, 0) = 10.
        grown.setPosition(0);
        if (c.length) grown.setLength(c.length);
        if (c.capacity) grown.setCapacity(c.capacity);
        std::vector<uint8_t> expected = written;
        // A length of 0 in the table means unchanged, so the content never drops below the 10
        // written bytes; for length 40 the expectation is those 10 followed by 30 zeros.
        expected.resize(static_cast<size_t>(std::max(10, c.length)), 0);
        EXPECT_EQ(grown.ToBytes(), expected);
        EXPECT_EQ(grown.position(), 0);
        EXPECT_GE(grown.capacity(), std::max(c.length, c.capacity));
        grown.Dispose();
    }
}

TEST_F(BufferFixture, Strings) {
    auto w = buffer.writer();
    w.Write(std::nullopt);
    w.Write("");
    w.Write("卡牌 Card 🂡");
    w.Write(std::string("\xFF"));  // malformed UTF-8 becomes a replacement character
    buffer.Reset();
    // Null and empty each take just the 4-byte count. The third string has 10 UTF-16 units, since
    // the last character needs a surrogate pair, and the replacement character has one: 4 + 4 + 24
    // + 6 = 38 bytes.
    EXPECT_EQ(buffer.length(), 4 + 4 + (4 + 2 * 10) + (4 + 2));
    auto r = buffer.reader();
    EXPECT_EQ(r.ReadString(), std::nullopt);
    EXPECT_EQ(r.ReadString(), std::optional<std::string>(""));
    EXPECT_EQ(r.ReadString(), std::optional<std::string>("卡牌 Card 🂡"));
    EXPECT_EQ(r.ReadString(), std::optional<std::string>("\xEF\xBF\xBD"));
    EXPECT_FALSE(r.isVail());
}

TEST_F(BufferFixture, MalformedStringCountsAreRefused) {
    // Counts from outside: beyond the content, or negative other than -1.
    for (int32_t count : {5, -2, INT32_MAX, INT32_MIN}) {
        // Drops the previous round's bytes and takes the cursor back to 0, so each count is
        // followed by exactly one unit.
        buffer.setLength(0);
        auto w = buffer.writer();
        w.Write(count);
        w.Write(uint16_t{'a'});
        buffer.Reset();
        auto r = buffer.reader();
        // Only 2 bytes follow the count, while 5 units need 10. Doubled in 32 bits, INT32_MAX
        // would wrap to -2 and INT32_MIN to 0, so a check on a wrapped byte count could accept
        // them.
        EXPECT_THROW((void)r.ReadString(), Qk::EndOfStreamException) << count;
        // The cursor stands before the count again, not after it, even though the count itself
        // could be read.
        EXPECT_EQ(r.position(), 0);
    }
}

TEST_F(BufferFixture, ResetKeepsTheContentOfAnOwnedBuffer) {
    Qk::NativeBuffer native(Allocator::Persistent, 4, 4);
    native.writer().Write(uint32_t{7});
    native.Reset();
    EXPECT_EQ(native.length(), 4);
    EXPECT_EQ(native.reader().Read<uint32_t>(), 7u);
    // A copy of the handle refers to the same buffer.
    Qk::NativeBuffer copy = native;
    // Reading through the first handle moved the cursor to 4, and the copy sees that move.
    EXPECT_EQ(copy.position(), 4);
    // Only this handle becomes empty; the copy keeps the old address and must not be used from
    // here on.
    native.Dispose();
    EXPECT_FALSE(native.isCreated());
    EXPECT_THROW(native.Dispose(), Qk::NullReferenceException);

    Qk::UnsafeBuffer plain(4, 4, Allocator::Persistent);
    plain.writer().Write(uint32_t{7});
    // Unlike Reset on the owning handles, this one sets the length to 0 as well as the cursor.
    plain.Reset();
    EXPECT_EQ(plain.length(), 0);
    EXPECT_EQ(plain.position(), 0);
    plain.Dispose();
    EXPECT_FALSE(plain.isCreated());
}

TEST_F(BufferFixture, BlocksFollowTheDataWhenItMoves) {
    auto w = buffer.writer();
    // Non-zero bytes, so that the clearing done by WriteBlock can be seen.
    w.Write(uint32_t{0xFFFFFFFF});
    buffer.setPosition(0);
    Qk::UnsafeBlock block = w.WriteBlock(4, true);
    EXPECT_EQ(block.size(), 4);
    EXPECT_EQ(block.ToBytes(), (std::vector<uint8_t>(4, 0)));
    buffer.setPosition(4);
    std::vector<uint8_t> big(1000, 0x5A);
    w.Write(big.data(), 1000);  // the data area moves
    const uint8_t fill[4] = {1, 2, 3, 4};
    // The block was taken before the move, yet it reaches the new data area because it looks the
    // address up through the header.
    block.CopyFrom(fill);
    EXPECT_EQ(buffer.ToBytes()[2], 3);
    auto br = block.reader();
    EXPECT_EQ(br.Read<uint32_t>(), 0x04030201u);
    EXPECT_FALSE(br.isVail());
    EXPECT_THROW((void)br.Read(1), Qk::EndOfStreamException);

    // A block writer stays inside its block.
    auto bw = block.writer();
    bw.Write(fill, 3);
    // One byte of the block is left, so a write of two is refused whole instead of being cut
    // short, and the position stays at 3.
    EXPECT_THROW(bw.Write(fill, 2), Qk::EndOfStreamException);
    EXPECT_EQ(bw.position(), 3);
    block.Clear();
    EXPECT_EQ(block.ToBytes(), (std::vector<uint8_t>(4, 0)));

    // A block read from the buffer and a nested one.
    buffer.setPosition(0);
    auto r = buffer.reader();
    Qk::UnsafeBlock head = r.ReadBlock(4);
    EXPECT_EQ(head.start(), 0);
    EXPECT_EQ(head.end(), 4);
    EXPECT_EQ(r.position(), 4);
    EXPECT_FALSE(Qk::UnsafeBlock::Empty.isCreated());
}

TEST_F(BufferFixture, ParallelWritersFillTheRegionWithoutOverlap) {
    buffer.setCapacity(200);
    buffer.setLength(200);
    buffer.setPosition(0);
    auto pw = buffer.parallelWriter();
    // Each thread works on its own copy of the writer, but the copies point to one buffer and so
    // reserve from the same cursor.
    std::thread a([pw]() mutable {
        std::vector<uint8_t> bytes(100, 0xA1);
        pw.Write(bytes.data(), 100);
    });
    std::thread b([pw]() mutable {
        std::vector<uint8_t> bytes(100, 0xB2);
        pw.Write(bytes.data(), 100);
    });
    a.join();
    b.join();
    const std::vector<uint8_t> out = buffer.ToBytes();
    ASSERT_EQ(out.size(), 200u);
    // Which thread reserves first is not fixed, so each half is compared with its own first byte,
    // and the halves only have to differ.
    EXPECT_TRUE(
        std::all_of(out.begin(), out.begin() + 100, [&](uint8_t v) { return v == out[0]; }));
    EXPECT_TRUE(
        std::all_of(out.begin() + 100, out.end(), [&](uint8_t v) { return v == out[100]; }));
    EXPECT_NE(out[0], out[100]);
    uint8_t one = 1;
    EXPECT_THROW(pw.Write(&one, 1), Qk::OutOfMemoryException);
    // The refused byte must not leave the cursor at 201.
    EXPECT_EQ(buffer.position(), 200);
}

TEST_F(BufferFixture, RefusedParallelWritesLeaveNoReservation) {
    // Many threads race for a region too small for all of them; every byte that was accepted is
    // written exactly once, and the cursor ends at the sum of accepted writes.
    buffer.setCapacity(1000);
    buffer.setLength(1000);
    buffer.setPosition(0);
    auto pw = buffer.parallelWriter();
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([pw, t, &accepted]() mutable {
            for (int i = 0; i < 200; ++i) {
                // Sizes run from 1 to 13, for example 1, 8, 2 for thread 0. Together the threads
                // ask for far more than 1000 bytes, so refusals are certain, and a small write may
                // still fit after a larger one was refused.
                const int size = 1 + (i * 7 + t) % 13;
                std::vector<uint8_t> bytes(size, static_cast<uint8_t>(size));
                try {
                    pw.WriteBlock(size, false).CopyFrom(bytes.data());
                    // Reached only when WriteBlock did not throw, so refused sizes stay out of the
                    // sum.
                    accepted.fetch_add(size);
                } catch (const Qk::OutOfMemoryException&) {
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(buffer.position(), accepted.load());
    // The region reads as a run of records, each `size` bytes of value `size`.
    const auto out = buffer.ToBytes();
    int at = 0;
    while (at < accepted.load()) {
        const int size = out[at];
        // Besides detecting a gap, this stops the walk at a zero byte, which would otherwise never
        // advance.
        ASSERT_GE(size, 1);
        for (int k = 0; k < size; ++k) ASSERT_EQ(out[at + k], size) << at;
        at += size;
    }
    EXPECT_EQ(at, accepted.load());
}

TEST(UnsafeAppendBufferEx, AppendCopyAndReadForward) {
    const int64_t live = Memory::LiveAllocations(Allocator::Persistent);
    Qk::UnsafeAppendBufferEx a(Allocator::Persistent);
    Qk::UnsafeAppendBufferEx b(Allocator::Persistent);
    EXPECT_TRUE(a.IsEmpty());
    // 40 values of 4 bytes make 160.
    for (int i = 0; i < 40; ++i) a.Add(i);  // grows past the first 100 bytes
    EXPECT_EQ(a.Length(), 160);
    // Puts 8 bytes in front, so the copy has to append at offset 8 rather than overwrite: 8 + 160
    // = 168.
    b.Add(int64_t{-1});
    b.CopyFromOther(a);
    EXPECT_EQ(b.Length(), 168);
    auto r = b.AsReader();
    EXPECT_EQ(r.ReadNext<int64_t>(), -1);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(r.ReadNext<int>(), i);
    EXPECT_TRUE(r.EndOfBuffer());
    EXPECT_THROW((void)r.ReadNext(1), Qk::EndOfStreamException);
    a.Reset();
    EXPECT_TRUE(a.IsEmpty());
    a.Dispose();
    b.Dispose();
    // A repeated Dispose is allowed for this handle, whereas NativeBuffer throws.
    b.Dispose();
    EXPECT_FALSE(a.IsCreated());
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
}

}  // namespace
