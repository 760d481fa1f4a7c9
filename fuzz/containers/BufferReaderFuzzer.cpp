// Fills a byte buffer with arbitrary bytes and reads it back as a stream that describes itself:
// each step reads an operation byte, then the values (integers, floats, strings, counted arrays,
// blocks, cursor moves) it asks for, counts and lengths included. Reads past the end must throw
// EndOfStreamException and leave the cursor where it was; a cursor move beyond the content must
// throw InvalidOperationException; decoded strings must survive a write and a second read. The
// same bytes also go through a block reader and the append buffer's forward reader. Anything else
// escaping, a cursor that moves on a refused read, or a leaked allocation is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "containers/Memory.h"
#include "containers/NativeExceptions.h"
#include "containers/UnsafeBuffer.h"

using namespace Qk;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Runs one read; a refused read must leave `position()` unchanged. False when it was refused.
template <typename Reader, typename F>
bool Guarded(Reader& reader, F&& read) {
    const int32_t before = reader.position();
    try {
        read();
        return true;
    } catch (const EndOfStreamException&) {
        Check(reader.position() == before);
        return false;
    }
}

// A decoded string written back in the buffer's string form reads back unchanged.
void CheckStringRoundTrip(const std::optional<std::string>& value) {
    UnsafeBuffer scratch(8, 1, Allocator::Persistent);
    scratch.writer().Write(value ? std::optional<std::string_view>(*value) : std::nullopt);
    scratch.setPosition(0);
    Check(scratch.reader().ReadString() == value);
    Check(!scratch.reader().isVail());
    scratch.Dispose();
}

void ReadBlockContent(const UnsafeBlock& block) {
    UnsafeBlock::Reader reader = block.reader();
    for (int step = 0; step < 64 && reader.isVail(); ++step) {
        bool ok = false;
        switch (step % 3) {
            case 0:
                ok = Guarded(reader, [&] { (void)reader.Read<int32_t>(); });
                break;
            case 1:
                ok = Guarded(reader, [&] { CheckStringRoundTrip(reader.ReadString()); });
                break;
            default:
                ok = Guarded(reader, [&] { (void)reader.Read<uint8_t>(); });
                break;
        }
        if (!ok) (void)reader.Read<uint8_t>();  // skip a byte and go on
        Check(reader.position() <= block.end());
    }
}

void ReadStream(UnsafeBuffer& buffer) {
    UnsafeBuffer::Reader reader = buffer.reader();
    const int32_t length = buffer.length();
    for (int step = 0; step < 4 * length + 16 && reader.isVail(); ++step) {
        const uint8_t op = reader.Read<uint8_t>();
        switch (op % 10) {
            case 0:
                Guarded(reader, [&] { (void)reader.Read<int32_t>(); });
                break;
            case 1:
                Guarded(reader, [&] { (void)reader.Read<float>(); });
                break;
            case 2:
                Guarded(reader, [&] { (void)reader.Read<double>(); });
                break;
            case 3:
                Guarded(reader, [&] { (void)reader.Read<int64_t>(); });
                break;
            case 4:
                Guarded(reader, [&] { CheckStringRoundTrip(reader.ReadString()); });
                break;
            case 5: {
                int32_t count = 0;
                if (!Guarded(reader, [&] { count = reader.Read<int32_t>(); })) break;
                Guarded(reader,
                        [&] { Check(reader.ReadArray<int32_t>(count).size() == size_t(count)); });
                break;
            }
            case 6: {
                uint8_t count = 0;
                if (!Guarded(reader, [&] { count = reader.Read<uint8_t>(); })) break;
                Guarded(reader, [&] { Check(reader.ReadArray<float>(count).size() == count); });
                break;
            }
            case 7: {
                uint16_t n = 0;
                if (!Guarded(reader, [&] { n = reader.Read<uint16_t>(); })) break;
                UnsafeBlock block;
                if (!Guarded(reader, [&] { block = reader.ReadBlock(n); })) break;
                Check(block.size() == n);
                ReadBlockContent(block);
                break;
            }
            case 8: {
                uint16_t to = 0;
                if (!Guarded(reader, [&] { to = reader.Read<uint16_t>(); })) break;
                const int32_t before = reader.position();
                // Only forward moves, so the stream always ends.
                const int32_t target = before + to % 64;
                try {
                    buffer.setPosition(target);
                    Check(target <= length && reader.position() == target);
                } catch (const InvalidOperationException&) {
                    Check(target > length && reader.position() == before);
                }
                break;
            }
            default: {
                int32_t n = 0;
                if (!Guarded(reader, [&] { n = reader.Read<int32_t>(); })) break;
                const int32_t before = reader.position();
                const bool ok = Guarded(reader, [&] { (void)reader.Read(n); });
                Check(ok == (n >= 0 && int64_t(before) + n <= length));
                break;
            }
        }
        Check(reader.position() >= 0 && reader.position() <= length);
    }
}

void ReadForward(const uint8_t* data, int32_t size) {
    UnsafeAppendBufferEx append(Allocator::Persistent);
    append.Add(data, size);
    auto reader = append.AsReader();
    int32_t i = 0;
    while (!reader.EndOfBuffer()) {
        const int32_t want = 1 + (i++ % 8);
        const int32_t before = reader.offset;
        try {
            (void)reader.ReadNext(want);
        } catch (const EndOfStreamException&) {
            Check(reader.offset == before && before + want > size);
            (void)reader.ReadNext(1);
        }
    }
    append.Dispose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const int64_t live = Memory::LiveAllocations(Allocator::Persistent);
    const auto n = static_cast<int32_t>(size);
    {
        // Alignment and initial capacity from the first byte, so growth and moves are exercised.
        const int32_t alignment = size ? 1 << (data[0] % 5) : 1;
        UnsafeBuffer buffer(size ? data[0] % 32 : 0, alignment, Allocator::Persistent);
        buffer.writer().Write(data, n);
        Check(buffer.length() == n && buffer.position() == n);
        buffer.setPosition(0);
        ReadStream(buffer);
        buffer.Dispose();
    }
    ReadForward(data, n);
    Check(Memory::LiveAllocations(Allocator::Persistent) == live);
    return 0;
}
