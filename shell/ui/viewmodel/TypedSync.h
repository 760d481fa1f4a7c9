#pragma once
// Fast path of a member binding's update, justified by BM_ChangeSeenBy100/1 in
// bench/ui/BindingBench.cpp (a change seen by 100 widgets through IntToLvString): the plain path
// boxes the value, the converter's result and the widget's argument in std::any and allocates one
// text per widget and change; this one copies typed values and allocates nothing. Measured taking
// turns on one core (BM_TypedAgainstBoxedUpdate): 26 ns against 42 ns per widget (-38%), 0
// allocations against 1.
// The plain path (DataBindingProperty::GetValue/SetValue) stays the reference: a test compares
// both for every supported pair of types.
#include <functional>

#include "shell/ui/viewmodel/DataBinding.h"

namespace Framework::Core {

// A typed copy from the view-model end (through its converter, if any) into the widget end, for
// properties and converters of the common scalar and text types; empty when the ends are of other
// types, and the caller then takes the plain path. Both ends' owners must be set; the copy does
// nothing once either owner is gone.
[[nodiscard]] std::function<void()> MakeTypedSync(const DataBindingProperty& from,
                                                  const DataBindingProperty& to);

}  // namespace Framework::Core
