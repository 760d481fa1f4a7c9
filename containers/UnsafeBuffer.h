#pragma once
// Byte buffers in unmanaged memory with cursor-based readers and writers.
//
//  - UnsafeAppendBuffer: the growable byte area (header: data, Length, Capacity, allocator,
//    alignment). Growth moves the data, never the header.
//  - UnsafeBuffer: content `length` plus one cursor (`position`, the append buffer's Length) that
//    reads and writes share. It must stay at one address while readers, writers or blocks refer to
//    it; UnsafeBufferEx and NativeBuffer allocate one in unmanaged memory so that the handle can be
//    copied freely (every copy refers to the same buffer).
//  - UnsafeBlock: a sub-range [position, end) of an append buffer, holding the header's address so
//    it stays valid while the data area moves.
//  - UnsafeBuffer::ParallelWriter: several threads fill a region prepared by the owner (capacity
//    and length set, position at its start); each reservation is one atomic step on the cursor.
//  - UnsafeAppendBufferEx: an owning handle of a plain append buffer, with a forward reader.
//
// Strings are written as a 32-bit count of UTF-16 code units (-1 for null) followed by the units,
// little-endian; the client's strings are UTF-8 and are converted on the way in and out.
//
// Readers check what remains: a read past the content throws EndOfStreamException and leaves the
// cursor where it was, so bytes that came from outside cannot make a reader run off its buffer.
// Their `isVail` ("is valid": something is left to read) is the name the callers use.
//
// Sections: append buffer; blocks; buffer, its reader, writer and parallel writer; owning handles;
// shared faces.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "containers/Errors.h"
#include "containers/Memory.h"
#include "containers/NativeExceptions.h"

namespace Qk {

namespace BufferDetail {
// The object a handle refers to; NullReferenceException for an empty handle.
template <typename T>
T& Deref(T* p) {
    if (!p) throw NullReferenceException();
    return *p;
}
}  // namespace BufferDetail

// ---- append buffer ----

struct UnsafeAppendBuffer {
    uint8_t* Ptr = nullptr;
    int32_t Length = 0;
    int32_t Capacity = 0;
    Allocator allocator = Allocator::Invalid;
    int32_t Alignment = 1;

    UnsafeAppendBuffer() = default;
    UnsafeAppendBuffer(int32_t initialCapacity, int32_t alignment, Allocator label);

    bool IsCreated() const { return Ptr != nullptr; }
    // Grows the data area to hold at least `capacity` bytes (never shrinks below Length); the
    // bytes up to Length move with it.
    void SetCapacity(int32_t capacity) { SetCapacity(capacity, Length); }
    // The same, keeping the first `keep` bytes (those an owner's content holds beyond the cursor).
    void SetCapacity(int32_t capacity, int32_t keep);
    // Sets Length, growing the data area when needed; new bytes are not initialised.
    void ResizeUninitialized(int32_t length);
    void Add(const void* ptr, int32_t size);
    void Reset() { Length = 0; }
    // Releases the data area.
    void Dispose();
};

// ---- blocks ----

class UnsafeBlock {
  public:
    class Reader;
    class Writer;

    UnsafeBlock() = default;
    UnsafeBlock(UnsafeAppendBuffer* buffer, int32_t position, int32_t length)
        : buffer_(buffer), position_(position), length_(length) {}
    static const UnsafeBlock Empty;

    bool isCreated() const { return buffer_ != nullptr; }
    // min(header Length, end) - start, never below 0.
    int32_t size() const;
    int32_t start() const { return position_; }
    int32_t end() const { return length_; }
    Reader reader() const;
    Writer writer() const;
    // Address of the first byte (moves when the buffer grows: take it again after a write).
    [[nodiscard]] uint8_t* GetRangePtr(int32_t& size) const;
    // Copies `size()` bytes from `src` into the block.
    void CopyFrom(const void* src) const;
    void Clear() const;
    std::vector<uint8_t> ToBytes() const;

  private:
    friend class Reader;
    friend class Writer;
    UnsafeAppendBuffer& Header() const { return BufferDetail::Deref(buffer_); }
    int32_t Limit() const;  // min(end, header Length)

    UnsafeAppendBuffer* buffer_ = nullptr;
    int32_t position_ = 0;
    int32_t length_ = 0;  // end offset, exclusive
};

class UnsafeBlock::Reader {
  public:
    Reader() = default;
    explicit Reader(const UnsafeBlock& block) : block_(block) {}
    bool isCreated() const { return block_.isCreated(); }
    bool isVail() const { return block_.position_ + offset_ < block_.length_; }
    int32_t position() const { return block_.position_ + offset_; }
    [[nodiscard]] const uint8_t* Read(int32_t length);
    [[nodiscard]] UnsafeBlock ReadBlock(int32_t length);
    [[nodiscard]] std::optional<std::string> ReadString();
    template <typename T>
    [[nodiscard]] T Read() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v;
        std::memcpy(&v, Read(static_cast<int32_t>(sizeof(T))), sizeof(T));
        return v;
    }

  private:
    int32_t offset_ = 0;
    UnsafeBlock block_;
};

class UnsafeBlock::Writer {
  public:
    Writer() = default;
    explicit Writer(const UnsafeBlock& block) : block_(block) {}
    bool isCreated() const { return block_.isCreated(); }
    int32_t position() const { return block_.position_ + offset_; }
    // A write that would pass min(end, header Length) throws EndOfStreamException and writes
    // nothing.
    void Write(const void* ptr, int32_t length);
    UnsafeBlock WriteBlock(int32_t length, bool isClear);

  private:
    int32_t offset_ = 0;
    UnsafeBlock block_;
};

// ---- buffer, its reader, writer and parallel writer ----

class UnsafeBuffer {
  public:
    class Reader;
    class Writer;
    class ParallelWriter;

    UnsafeBuffer() = default;
    UnsafeBuffer(int32_t initialCapacity, int32_t alignment, Allocator allocator)
        : value_(initialCapacity, alignment, allocator) {}

    bool isCreated() const { return value_.IsCreated(); }
    Allocator allocator() const { return value_.allocator; }
    int32_t capacity() const { return value_.Capacity; }
    // Growth keeps every byte up to `length`, wherever the cursor stands.
    void setCapacity(int32_t capacity) { value_.SetCapacity(capacity, KeptBytes()); }
    int32_t length() const { return length_; }
    // Below `position` the cursor moves back too; above the data area the area grows and the new
    // bytes read as zero.
    void setLength(int32_t length);
    int32_t position() const { return value_.Length; }
    // Beyond `length` (or negative): InvalidOperationException, the cursor stays.
    void setPosition(int32_t position);

    void Reset() {
        length_ = 0;
        value_.Length = 0;
    }
    void Dispose() {
        length_ = 0;
        value_.Dispose();
    }
    [[nodiscard]] uint8_t* GetRangePtr(int32_t& size) const {
        size = length_;
        return value_.Ptr;
    }
    std::vector<uint8_t> ToBytes() const;

    Reader reader();
    Writer writer();
    ParallelWriter parallelWriter();

    UnsafeAppendBuffer* header() { return &value_; }

  private:
    friend class Reader;
    friend class Writer;
    friend class ParallelWriter;
    void GrowLength(int32_t end) {
        if (end > length_) length_ = end;
    }
    int32_t KeptBytes() const { return length_ > value_.Length ? length_ : value_.Length; }

    int32_t length_ = 0;
    UnsafeAppendBuffer value_;
};

class UnsafeBuffer::Reader {
  public:
    Reader() = default;
    explicit Reader(UnsafeBuffer* buffer) : buffer_(buffer) {}
    bool isCreated() const { return buffer_ != nullptr; }
    bool isVail() const { return Buffer().position() < Buffer().length(); }
    int32_t position() const { return Buffer().position(); }
    // Address of the next `length` bytes; the cursor moves past them.
    [[nodiscard]] const uint8_t* Read(int32_t length);
    [[nodiscard]] UnsafeBlock ReadBlock(int32_t length);
    [[nodiscard]] std::optional<std::string> ReadString();
    template <typename T>
    [[nodiscard]] T Read() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v;
        std::memcpy(&v, Read(static_cast<int32_t>(sizeof(T))), sizeof(T));
        return v;
    }
    template <typename T>
    [[nodiscard]] std::vector<T> ReadArray(int32_t length) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (length < 0) throw EndOfStreamException();
        const int64_t bytes = int64_t(length) * int64_t(sizeof(T));
        if (bytes > Buffer().length() - Buffer().position()) throw EndOfStreamException();
        std::vector<T> out(static_cast<size_t>(length));
        if (bytes > 0)
            std::memcpy(out.data(), Read(static_cast<int32_t>(bytes)), static_cast<size_t>(bytes));
        return out;
    }

  private:
    UnsafeBuffer& Buffer() const { return BufferDetail::Deref(buffer_); }
    UnsafeBuffer* buffer_ = nullptr;
};

class UnsafeBuffer::Writer {
  public:
    Writer() = default;
    explicit Writer(UnsafeBuffer* buffer) : buffer_(buffer) {}
    bool isCreated() const { return buffer_ != nullptr; }
    int32_t position() const { return Buffer().position(); }
    // Copies `length` bytes to the cursor, growing the data area when needed.
    void Write(const void* ptr, int32_t length);
    // A UTF-8 string (or null) in the buffer's string form.
    void Write(std::optional<std::string_view> value);
    template <typename T>
    requires(
        std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> &&
        !std::is_convertible_v<T, std::optional<std::string_view>>) void Write(const T& value) {
        Write(&value, static_cast<int32_t>(sizeof(T)));
    }
    // Reserves `length` bytes at the cursor (zeroed when isClear) and returns their block.
    UnsafeBlock WriteBlock(int32_t length, bool isClear);

  private:
    UnsafeBuffer& Buffer() const { return BufferDetail::Deref(buffer_); }
    UnsafeBuffer* buffer_ = nullptr;
};

class UnsafeBuffer::ParallelWriter {
  public:
    ParallelWriter() = default;
    ParallelWriter(UnsafeBuffer* buffer, int32_t length) : Length(length), buffer_(buffer) {}
    bool isCreated() const { return buffer_ != nullptr; }
    // Reserves a range of the prepared region and fills it. A write that does not fit the region
    // (or the capacity) throws OutOfMemoryException and reserves nothing.
    void Write(const void* ptr, int32_t length);
    UnsafeBlock WriteBlock(int32_t length, bool isClear);

    int32_t Length = 0;  // end of the region this writer may fill

  private:
    int32_t Reserve(int32_t length);  // start of the reserved range
    UnsafeBuffer* buffer_ = nullptr;
};

// ---- owning handles ----

// The common face of the owning buffer handles: an UnsafeBuffer allocated in unmanaged memory.
class OwnedUnsafeBuffer {
  public:
    bool isCreated() const { return value_ != nullptr; }
    int32_t length() const { return Buffer().length(); }
    void setLength(int32_t length) { Buffer().setLength(length); }
    int32_t position() const { return Buffer().position(); }
    void setPosition(int32_t position) { Buffer().setPosition(position); }
    UnsafeBuffer::Reader reader() const { return Buffer().reader(); }
    UnsafeBuffer::Writer writer() const { return Buffer().writer(); }
    uint8_t* GetRangePtr(int32_t& size) const { return Buffer().GetRangePtr(size); }
    std::vector<uint8_t> ToBytes() const { return Buffer().ToBytes(); }
    // Only the cursor goes back to 0: the content stays and can be read again from the start.
    void Reset() { Buffer().setPosition(0); }
    // Empties and releases the buffer and its memory; the handle (not its copies) becomes empty.
    void Dispose();
    UnsafeBuffer* get() const { return value_; }

  protected:
    OwnedUnsafeBuffer() = default;
    OwnedUnsafeBuffer(Allocator allocator, int32_t alignment, int32_t initialCapacity);
    UnsafeBuffer& Buffer() const { return BufferDetail::Deref(value_); }
    UnsafeBuffer* value_ = nullptr;
};

class NativeBuffer : public OwnedUnsafeBuffer {
  public:
    NativeBuffer() = default;
    NativeBuffer(Allocator allocator, int32_t alignment, int32_t initialCapacity)
        : OwnedUnsafeBuffer(allocator, alignment, initialCapacity) {}
};

class UnsafeBufferEx : public OwnedUnsafeBuffer {
  public:
    UnsafeBufferEx() = default;
    UnsafeBufferEx(Allocator allocator, int32_t alignment, int32_t initialCapacity)
        : OwnedUnsafeBuffer(allocator, alignment, initialCapacity) {}
    Allocator allocator() const { return Buffer().allocator(); }
    int32_t capacity() const { return Buffer().capacity(); }
    void setCapacity(int32_t capacity) { Buffer().setCapacity(capacity); }
    UnsafeBuffer::ParallelWriter parallelWriter() const { return Buffer().parallelWriter(); }
};

class UnsafeAppendBufferEx {
  public:
    class ReaderEx;

    UnsafeAppendBufferEx() = default;
    // An append buffer with 100 bytes of capacity and alignment 4.
    explicit UnsafeAppendBufferEx(Allocator allocator);

    bool IsCreated() const { return pointer_ != nullptr; }
    int32_t Length() const { return Header().Length; }
    bool IsEmpty() const { return Header().Length == 0; }
    void Add(const void* ptr, int32_t structSize) { Header().Add(ptr, structSize); }
    template <typename T>
    requires std::is_trivially_copyable_v<T>
    void Add(const T& value) { Add(&value, static_cast<int32_t>(sizeof(T))); }
    void Reset() { Header().Reset(); }
    // Appends every byte of `other`.
    void CopyFromOther(const UnsafeAppendBufferEx& other);
    ReaderEx AsReader() const;
    const uint8_t* GetUnsafePtr() const { return Header().Ptr; }
    // Releases the data and the header; a second Dispose does nothing.
    void Dispose();

  private:
    UnsafeAppendBuffer& Header() const { return BufferDetail::Deref(pointer_); }
    Allocator allocator_ = Allocator::Invalid;
    UnsafeAppendBuffer* pointer_ = nullptr;
};

class UnsafeAppendBufferEx::ReaderEx {
  public:
    explicit ReaderEx(const UnsafeAppendBufferEx& owner) : owner(owner) {}
    bool EndOfBuffer() const { return offset == owner.Length(); }
    // Address of the next `size` bytes; EndOfStreamException past the end.
    [[nodiscard]] const uint8_t* ReadNext(int32_t size);
    template <typename T>
    [[nodiscard]] T ReadNext() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v;
        std::memcpy(&v, ReadNext(static_cast<int32_t>(sizeof(T))), sizeof(T));
        return v;
    }

    UnsafeAppendBufferEx owner;
    int32_t offset = 0;
};

inline UnsafeAppendBufferEx::ReaderEx UnsafeAppendBufferEx::AsReader() const {
    return ReaderEx(*this);
}

// ---- shared faces ----

// The faces the buffers share, for code that takes any of them.
template <typename B>
concept IUnsafeBuffer = requires(const B b, int32_t& size) {
    { b.GetRangePtr(size) } -> std::same_as<uint8_t*>;
};
template <typename R>
concept INativeReader = requires(R r, int32_t n) {
    { r.position() } -> std::convertible_to<int32_t>;
    { r.ReadBlock(n) } -> std::same_as<UnsafeBlock>;
};
template <typename R>
concept IUnsafeReader = INativeReader<R> && requires(R r, int32_t n) {
    { r.Read(n) } -> std::same_as<const uint8_t*>;
    { r.ReadString() } -> std::same_as<std::optional<std::string>>;
};
template <typename W>
concept INativeWriter = requires(W w, int32_t n, bool clear) {
    { w.WriteBlock(n, clear) } -> std::same_as<UnsafeBlock>;
};
template <typename W>
concept IUnsafeWriter = INativeWriter<W> && requires(W w, const void* p, int32_t n) {
    w.Write(p, n);
};

static_assert(IUnsafeBuffer<UnsafeBuffer> && IUnsafeBuffer<UnsafeBufferEx> &&
              IUnsafeBuffer<NativeBuffer> && IUnsafeBuffer<UnsafeBlock>);
static_assert(IUnsafeReader<UnsafeBuffer::Reader> && IUnsafeReader<UnsafeBlock::Reader>);
static_assert(IUnsafeWriter<UnsafeBuffer::Writer> && IUnsafeWriter<UnsafeBlock::Writer> &&
              IUnsafeWriter<UnsafeBuffer::ParallelWriter>);

}  // namespace Qk
