#pragma once
// The platform errors that containers raise besides their own fixed texts: use of a value that
// holds no object, and an index outside its array.
#include <stdexcept>

namespace Qk {

class NullReferenceException : public std::runtime_error {
  public:
    NullReferenceException()
        : std::runtime_error("Object reference not set to an instance of an object.") {}
};

class IndexOutOfRangeException : public std::out_of_range {
  public:
    IndexOutOfRangeException() : std::out_of_range("Index was outside the bounds of the array.") {}
};

}  // namespace Qk

// Checks that cost time on hot paths (indexers and ranges of unmanaged lists) are compiled into
// debug builds; the release build trusts its callers there.
#ifndef QK_DEBUG_CHECKS
#ifdef NDEBUG
#define QK_DEBUG_CHECKS 0
#else
#define QK_DEBUG_CHECKS 1
#endif
#endif
