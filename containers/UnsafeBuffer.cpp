// Sections: string form; UnsafeAppendBuffer; UnsafeBlock; UnsafeBuffer; owning handles.
#include "containers/UnsafeBuffer.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <stdexcept>

namespace Qk {

namespace {

// The smallest capacity a growing resize asks for, so that a run of tiny appends does not
// reallocate each time.
constexpr int32_t kMinGrowBytes = 64;

void CheckLength(int32_t length) {
    // Lengths are later cast to size_t, where -1 would turn into a huge size, so negatives have to
    // stop here. Zero passes.
    if (length < 0) throw std::invalid_argument("Buffer: negative length");
}

// ---- string form: int32 count of UTF-16 units (-1 for null), then the units little-endian ----

void AppendUtf8(std::string& out, uint32_t cp) {
    // Surrogates are not filtered here; DecodeString replaces lone ones before it calls.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+8868 splits into 0x8, 0x21 and 0x28 and becomes E8
        // A1 A8.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-8 to UTF-16 code units; malformed sequences become U+FFFD.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    // One byte gives at most one unit, and a four-byte sequence gives two, so the byte count is
    // enough room for the result.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<uint8_t>(s[i]);
        // The default for a byte that cannot start a sequence: one replacement character, one byte
        // consumed.
        uint32_t cp = 0xFFFD;
        size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c < 0xF5) {
            // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so
            // those lead bytes do not get here.
            const size_t need = c < 0xE0 ? 2 : (c < 0xF0 ? 3 : 4);
            uint32_t v = c & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
            size_t k = 1;
            for (; k < need && i + k < s.size(); ++k) {
                const auto cc = static_cast<uint8_t>(s[i + k]);
                // The byte that breaks the sequence is not consumed, as it may start a character
                // itself: E8 41 gives U+FFFD and then "A".
                if ((cc & 0xC0) != 0x80) break;
                v = (v << 6) | (cc & 0x3F);
            }
            if (k == need) {
                const uint32_t min = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
                // Overlong forms, surrogates and values past the Unicode range keep the
                // replacement character, one for the whole sequence: ED A0 80 decodes to 0xD800
                // and yields a single U+FFFD for three bytes.
                if (v >= min && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) cp = v;
                n = need;
            } else {
                n = k;
            }
        }
        i += n;
        if (cp >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D
            // give D83D and whose lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

int32_t ReadInt32(const uint8_t* p) {
    // Built byte by byte, the value is little-endian on any host and `p` needs no alignment.
    // Widening first keeps the shift by 24 out of the sign bit of an int.
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

// Decodes the string form from `p` with `available` bytes; `consumed` gets its size in bytes.
// EndOfStreamException when the count is malformed or the units pass the end.
std::optional<std::string> DecodeString(const uint8_t* p, int64_t available, int32_t& consumed) {
    if (available < 4) throw EndOfStreamException();
    const int32_t count = ReadInt32(p);
    // Null and empty stay apart: a count of -1 gives nullopt, a count of 0 an empty string.
    if (count == -1) {
        consumed = 4;
        return std::nullopt;
    }
    // The product is taken in 64 bits because twice the count can pass the int32 range. The check
    // comes before the reserve, so a malformed count cannot ask for more memory than the input
    // justifies.
    if (count < 0 || int64_t(count) * 2 > available - 4) throw EndOfStreamException();
    consumed = 4 + count * 2;
    std::string out;
    out.reserve(static_cast<size_t>(count));
    const uint8_t* u = p + 4;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t unit = uint32_t(u[2 * i]) | uint32_t(u[2 * i + 1]) << 8;
        // A high surrogate needs a low one still inside the count. If the next unit is something
        // else, only this one is replaced and the next is decoded on its own.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            const uint32_t low = uint32_t(u[2 * i + 2]) | uint32_t(u[2 * i + 3]) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;  // a lone surrogate
        AppendUtf8(out, unit);
    }
    return out;
}

// The string form of `value` as bytes.
std::vector<uint8_t> EncodeString(std::optional<std::string_view> value) {
    std::vector<uint8_t> bytes;
    const std::u16string units = value ? ToUtf16(*value) : std::u16string();
    // Keeps the encoded size within int32: the largest count let through, 1073741819, takes
    // 2147483642 bytes with its prefix. Callers cast the size on the strength of this.
    if (units.size() > size_t(std::numeric_limits<int32_t>::max() / 2 - 4))
        throw std::length_error("Buffer: string too long");
    const int32_t count = value ? static_cast<int32_t>(units.size()) : -1;
    bytes.reserve(4 + units.size() * 2);
    for (int s = 0; s < 32; s += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> s));
    for (char16_t c : units) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

}  // namespace

// ---- UnsafeAppendBuffer ----

UnsafeAppendBuffer::UnsafeAppendBuffer(int32_t initialCapacity, int32_t alignment, Allocator label)
    : allocator(label), Alignment(alignment) {
    CheckLength(initialCapacity);
    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, while 12 & 11
    // is 8. Both argument checks come before the allocation, so a refusal leaves nothing to free.
    if (alignment <= 0 || (alignment & (alignment - 1)) != 0)
        throw std::invalid_argument("Buffer: alignment must be a power of two");
    Ptr = static_cast<uint8_t*>(Memory::Malloc(static_cast<size_t>(initialCapacity),
                                               static_cast<size_t>(alignment), label));
    Capacity = initialCapacity;
}

// Moves the data to a larger block. A block that is already big enough is left alone, so this
// never shrinks, and `keep` tells how many bytes to carry over.
void UnsafeAppendBuffer::SetCapacity(int32_t capacity, int32_t keep) {
    if (capacity <= Capacity && Ptr) return;
    auto* block = static_cast<uint8_t*>(
        Memory::Malloc(static_cast<size_t>(capacity), static_cast<size_t>(Alignment), allocator));
    if (Ptr) {
        // The clamp holds the copy inside the old block whatever the caller passes; the new block
        // is larger whenever an old one exists.
        Memory::Copy(block, Ptr, static_cast<size_t>(std::clamp(keep, 0, Capacity)));
        Memory::Free(Ptr, allocator);
    }
    Ptr = block;
    Capacity = capacity;
}

// Sets the length and leaves added bytes with whatever the memory holds. Growth at least doubles
// the capacity: from 100, a length of 101 gives 200 and a length of 500 gives 500; from 0, a
// length of 10 gives 64.
void UnsafeAppendBuffer::ResizeUninitialized(int32_t length) {
    CheckLength(length);
    if (length > Capacity || !Ptr) {
        const int64_t grown =
            std::max<int64_t>({int64_t(length), int64_t(Capacity) * 2, kMinGrowBytes});
        // Doubling is computed in 64 bits and capped here; the cap still covers the requested
        // length, which is itself an int32.
        SetCapacity(
            static_cast<int32_t>(std::min<int64_t>(grown, std::numeric_limits<int32_t>::max())));
    }
    Length = length;
}

void UnsafeAppendBuffer::Add(const void* ptr, int32_t size) {
    CheckLength(size);
    if (size == 0) return;
    const int64_t end = int64_t(Length) + size;
    if (end > std::numeric_limits<int32_t>::max()) throw std::length_error("Buffer: too large");
    // The source may lie in this buffer's own data, which moves when it grows.
    const auto* from = static_cast<const uint8_t*>(ptr);
    const bool inside = Ptr && from >= Ptr && from < Ptr + Length;
    const size_t offset = inside ? size_t(from - Ptr) : 0;
    // The resize advances Length, so the old end is remembered for the copy.
    const int32_t at = Length;
    ResizeUninitialized(static_cast<int32_t>(end));
    if (inside) from = Ptr + offset;
    // A source that starts before the old end may run on into the destination, so the ranges may
    // overlap.
    Memory::Move(Ptr + at, from, static_cast<size_t>(size));
}

// Clearing the fields makes a second call harmless. The allocator and alignment stay, so a later
// resize allocates afresh.
void UnsafeAppendBuffer::Dispose() {
    if (Ptr) Memory::Free(Ptr, allocator);
    Ptr = nullptr;
    Length = 0;
    Capacity = 0;
}

// ---- UnsafeBlock ----

const UnsafeBlock UnsafeBlock::Empty{};

// The end of the block as an offset into the buffer, not a count: length_ is itself an end offset.
// A block over 10 to 30 ends at 20 while the header's length is 20.
int32_t UnsafeBlock::Limit() const {
    // Parallel writers on other threads may advance the header's length while this block is used,
    // so it is read atomically (the writers move it with a compare-and-swap).
    return std::min(std::atomic_ref<int32_t>(Header().Length).load(std::memory_order_acquire),
                    length_);
}

int32_t UnsafeBlock::size() const {
    // A header cut back to before the block's start would give a negative size; the block then
    // counts as empty.
    return std::max(0, Limit() - position_);
}

UnsafeBlock::Reader UnsafeBlock::reader() const {
    return Reader(*this);
}
UnsafeBlock::Writer UnsafeBlock::writer() const {
    return Writer(*this);
}

// The address is worked out from the header on each call because growth moves the data. A pointer
// kept across a growth refers to the freed block, while the block itself remains usable.
uint8_t* UnsafeBlock::GetRangePtr(int32_t& size) const {
    size = this->size();
    return Header().Ptr + position_;
}

// The byte count comes from the block, so `src` must hold at least size() bytes.
void UnsafeBlock::CopyFrom(const void* src) const {
    int32_t n = 0;
    uint8_t* at = GetRangePtr(n);
    if (n > 0) Memory::Move(at, src, static_cast<size_t>(n));
}

void UnsafeBlock::Clear() const {
    int32_t n = 0;
    uint8_t* at = GetRangePtr(n);
    if (n > 0) Memory::Clear(at, static_cast<size_t>(n));
}

std::vector<uint8_t> UnsafeBlock::ToBytes() const {
    int32_t n = 0;
    const uint8_t* at = GetRangePtr(n);
    return std::vector<uint8_t>(at, at + n);
}

// Checks the range in 64 bits before moving the offset, so a refused read leaves the reader where
// it was. The result points into the buffer and copies nothing.
const uint8_t* UnsafeBlock::Reader::Read(int32_t length) {
    const int32_t at = position();
    if (length < 0 || int64_t(at) + length > block_.Limit()) throw EndOfStreamException();
    offset_ += length;
    return block_.Header().Ptr + at;
}

// Read does the bounds check and the advance; its pointer is dropped because the new block is
// described by offsets, which stay right when the data moves.
UnsafeBlock UnsafeBlock::Reader::ReadBlock(int32_t length) {
    const int32_t at = position();
    (void)Read(length);
    return UnsafeBlock(block_.buffer_, at, at + length);
}

std::optional<std::string> UnsafeBlock::Reader::ReadString() {
    const int32_t at = position();
    int32_t consumed = 0;
    auto value = DecodeString(block_.Header().Ptr + at, int64_t(block_.Limit()) - at, consumed);
    // Reached only when decoding succeeded, so a malformed string does not move the reader.
    offset_ += consumed;
    return value;
}

// Writes inside the block and never grows it; a range that passes the end throws before a byte is
// written.
void UnsafeBlock::Writer::Write(const void* ptr, int32_t length) {
    const int32_t at = position();
    if (length < 0 || int64_t(at) + length > block_.Limit()) throw EndOfStreamException();
    if (length > 0) Memory::Move(block_.Header().Ptr + at, ptr, static_cast<size_t>(length));
    offset_ += length;
}

// Without `isClear` the returned range keeps the bytes that were there.
UnsafeBlock UnsafeBlock::Writer::WriteBlock(int32_t length, bool isClear) {
    const int32_t at = position();
    if (length < 0 || int64_t(at) + length > block_.Limit()) throw EndOfStreamException();
    if (isClear && length > 0) Memory::Clear(block_.Header().Ptr + at, static_cast<size_t>(length));
    offset_ += length;
    return UnsafeBlock(block_.buffer_, at, at + length);
}

// ---- UnsafeBuffer ----

void UnsafeBuffer::setLength(int32_t length) {
    // Here length_ is the extent of the content and value_.Length the current position, which must
    // not exceed it.
    CheckLength(length);
    if (length > value_.Capacity) value_.SetCapacity(length, KeptBytes());
    // Bytes that become part of the content read as zero even if they held data before: going from
    // 10 to 4 and back to 10 clears bytes 4 to 9.
    if (length > length_)
        Memory::Clear(value_.Ptr + length_, static_cast<size_t>(length - length_));
    length_ = length;
    if (value_.Length > length) value_.Length = length;
}

void UnsafeBuffer::setPosition(int32_t position) {
    // A position equal to the length is allowed, as that is where appending starts.
    if (position < 0 || position > length_)
        throw InvalidOperationException("The position cannot be set beyond the buffer's length.");
    value_.Length = position;
}

std::vector<uint8_t> UnsafeBuffer::ToBytes() const {
    if (!value_.Ptr) return {};
    return std::vector<uint8_t>(value_.Ptr, value_.Ptr + length_);
}

UnsafeBuffer::Reader UnsafeBuffer::reader() {
    return Reader(this);
}
UnsafeBuffer::Writer UnsafeBuffer::writer() {
    return Writer(this);
}
// Parallel writes fill space that already exists, so the length has to be set before the writer is
// taken.
UnsafeBuffer::ParallelWriter UnsafeBuffer::parallelWriter() {
    return ParallelWriter(this, length_);
}

// Reader and writer move the same position, kept in value_.Length. To read back what was just
// written, the position must first be set to where it began.
const uint8_t* UnsafeBuffer::Reader::Read(int32_t length) {
    UnsafeBuffer& b = Buffer();
    const int32_t at = b.position();
    if (length < 0 || int64_t(at) + length > b.length()) throw EndOfStreamException();
    b.value_.Length = at + length;
    return b.value_.Ptr + at;
}

UnsafeBlock UnsafeBuffer::Reader::ReadBlock(int32_t length) {
    UnsafeBuffer& b = Buffer();
    const int32_t at = b.position();
    (void)Read(length);
    // The block refers to the header, not to the data, so it follows growth but must not outlive
    // this buffer. Setting the position back below the block's end shortens the block, because its
    // limit reads the same Length.
    return UnsafeBlock(&b.value_, at, at + length);
}

std::optional<std::string> UnsafeBuffer::Reader::ReadString() {
    UnsafeBuffer& b = Buffer();
    const int32_t at = b.position();
    int32_t consumed = 0;
    auto value = DecodeString(b.value_.Ptr + at, int64_t(b.length()) - at, consumed);
    b.value_.Length = at + consumed;
    return value;
}

void UnsafeBuffer::Writer::Write(const void* ptr, int32_t length) {
    UnsafeBuffer& b = Buffer();
    CheckLength(length);
    if (length == 0) return;
    const int32_t at = b.position();
    const int64_t end = int64_t(at) + length;
    if (end > std::numeric_limits<int32_t>::max()) throw std::length_error("Buffer: too large");
    const auto* from = static_cast<const uint8_t*>(ptr);
    // The whole capacity is tested, not just the part before the position, because a source may
    // also lie in content after it.
    const bool inside =
        b.value_.Ptr && from >= b.value_.Ptr && from < b.value_.Ptr + b.value_.Capacity;
    const size_t offset = inside ? size_t(from - b.value_.Ptr) : 0;
    // This also moves the position to the end of the written range.
    b.value_.ResizeUninitialized(static_cast<int32_t>(end));
    if (inside) from = b.value_.Ptr + offset;
    Memory::Move(b.value_.Ptr + at, from, static_cast<size_t>(length));
    b.GrowLength(static_cast<int32_t>(end));
}

void UnsafeBuffer::Writer::Write(std::optional<std::string_view> value) {
    // Encoding finishes in a separate vector first, so a view into this very buffer is read before
    // growth can move it.
    const std::vector<uint8_t> bytes = EncodeString(value);
    Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

UnsafeBlock UnsafeBuffer::Writer::WriteBlock(int32_t length, bool isClear) {
    UnsafeBuffer& b = Buffer();
    CheckLength(length);
    const int32_t at = b.position();
    const int64_t end = int64_t(at) + length;
    if (end > std::numeric_limits<int32_t>::max()) throw std::length_error("Buffer: too large");
    b.value_.ResizeUninitialized(static_cast<int32_t>(end));
    if (isClear && length > 0) Memory::Clear(b.value_.Ptr + at, static_cast<size_t>(length));
    b.GrowLength(static_cast<int32_t>(end));
    return UnsafeBlock(&b.value_, at, static_cast<int32_t>(end));
}

int32_t UnsafeBuffer::ParallelWriter::Reserve(int32_t length) {
    if (!buffer_) throw NullReferenceException();
    CheckLength(length);
    // A compare-and-swap that only ever moves the cursor to the end of a range that fits: a refused
    // write leaves no reservation behind, so no later range can overlap one that was written.
    std::atomic_ref<int32_t> cursor(buffer_->value_.Length);
    const int64_t limit = std::min<int64_t>(buffer_->value_.Capacity, Length);
    int32_t start = cursor.load(std::memory_order_acquire);
    do {
        // A failed exchange reloads `start`, so the fit is tested again each round. With a limit
        // of 100 and two threads asking for 60, one gets offset 0 and the other sees 120 and
        // throws.
        if (int64_t(start) + length > limit) throw OutOfMemoryException();
    } while (!cursor.compare_exchange_weak(start, start + length, std::memory_order_acq_rel,
                                           std::memory_order_acquire));
    return start;
}

// The reserved range belongs to this call alone, so the copy needs no lock. The cursor moves
// before the bytes arrive, so a new position seen by another thread does not mean the data is
// there. The buffer must not be grown or disposed meanwhile.
void UnsafeBuffer::ParallelWriter::Write(const void* ptr, int32_t length) {
    const int32_t start = Reserve(length);
    if (length > 0) Memory::Copy(buffer_->value_.Ptr + start, ptr, static_cast<size_t>(length));
}

UnsafeBlock UnsafeBuffer::ParallelWriter::WriteBlock(int32_t length, bool isClear) {
    const int32_t start = Reserve(length);
    if (isClear && length > 0)
        Memory::Clear(buffer_->value_.Ptr + start, static_cast<size_t>(length));
    return UnsafeBlock(&buffer_->value_, start, start + length);
}

// ---- owning handles ----

OwnedUnsafeBuffer::OwnedUnsafeBuffer(Allocator allocator, int32_t alignment,
                                     int32_t initialCapacity) {
    // Header and data are separate allocations. If the constructor throws, for instance on a bad
    // alignment, the header's memory is released before the exception goes on.
    void* raw = Memory::Malloc(sizeof(UnsafeBuffer), alignof(UnsafeBuffer), allocator);
    try {
        value_ = new (raw) UnsafeBuffer(initialCapacity, alignment, allocator);
    } catch (...) {
        Memory::Free(raw, allocator);
        throw;
    }
}

void OwnedUnsafeBuffer::Dispose() {
    UnsafeBuffer& b = Buffer();
    // Read out first, since the object is destroyed before its own memory is freed with this
    // label.
    const Allocator label = b.allocator();
    b.Dispose();
    b.~UnsafeBuffer();
    Memory::Free(value_, label);
    value_ = nullptr;
}

UnsafeAppendBufferEx::UnsafeAppendBufferEx(Allocator allocator) : allocator_(allocator) {
    void* raw = Memory::Malloc(sizeof(UnsafeAppendBuffer), alignof(UnsafeAppendBuffer), allocator);
    try {
        pointer_ = new (raw) UnsafeAppendBuffer(100, 4, allocator);
    } catch (...) {
        Memory::Free(raw, allocator);
        throw;
    }
}

void UnsafeAppendBufferEx::CopyFromOther(const UnsafeAppendBufferEx& other) {
    const UnsafeAppendBuffer& src = other.Header();
    // Appends to what is already here. Copying a buffer onto itself doubles its content, as Add
    // accepts a source inside its own data.
    Header().Add(src.Ptr, src.Length);
}

void UnsafeAppendBufferEx::Dispose() {
    // A repeated call ends here. The label is kept in the handle, so it is still at hand after the
    // header is destroyed.
    if (!pointer_) return;
    pointer_->Dispose();
    pointer_->~UnsafeAppendBuffer();
    Memory::Free(pointer_, allocator_);
    pointer_ = nullptr;
}

const uint8_t* UnsafeAppendBufferEx::ReaderEx::ReadNext(int32_t size) {
    // The length is asked for on each call, so bytes appended since the last read can be read too.
    // The returned pointer holds only until the owner grows or is disposed.
    const int32_t length = owner.Length();
    if (size < 0 || int64_t(offset) + size > length) throw EndOfStreamException();
    const uint8_t* at = owner.GetUnsafePtr() + offset;
    offset += size;
    return at;
}

}  // namespace Qk
