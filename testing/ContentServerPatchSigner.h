#pragma once
// The patch signer of the content server's tests: the content publisher's signing, shared with
// the hot-fix runtime's own tests (platform/hotfix/fixtures/PatchSigner.h).
#include "platform/hotfix/fixtures/PatchSigner.h"

namespace Testing {

using PatchSigner = Platform::Testing::PatchSigner;

}  // namespace Testing
