#pragma once
// Errors of the unmanaged containers beyond Errors.h: a call that the object's state does not
// allow, a read or write past the end of a stream or block, and a fixed region that is full.
#include <stdexcept>

namespace Qk {

class InvalidOperationException : public std::logic_error {
  public:
    InvalidOperationException()
        : std::logic_error("Operation is not valid due to the current state of the object.") {}
    explicit InvalidOperationException(const char* text) : std::logic_error(text) {}
};

class EndOfStreamException : public std::runtime_error {
  public:
    EndOfStreamException() : std::runtime_error("Unable to read beyond the end of the stream.") {}
};

class OutOfMemoryException : public std::runtime_error {
  public:
    OutOfMemoryException()
        : std::runtime_error("Insufficient memory to continue the execution of the program.") {}
};

}  // namespace Qk
