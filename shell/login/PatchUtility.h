#pragma once
// Loads the hot-fix patch of the content bundles after the content update and hands it, with its
// detached signature (the asset at the same address plus ".sig"), to the hot-fix runtime, which
// applies it only when the signature is valid.
#include "platform/routine/Routine.h"

namespace Common {

class PatchUtility {
  public:
    // The patch's address: the setting "hotfix.patchAddress", by default "Patch/patch.json".
    static Platform::Routine ApplyPatch();
};

}  // namespace Common

namespace Login {
using Common::PatchUtility;
}
