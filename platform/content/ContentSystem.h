#pragma once
// The process-wide content provider and its entry points. The composition root installs a
// provider (a FolderContentProvider over the content folder, or a test's own); without one, the
// first use installs a FolderContentProvider over DefaultContentRoot(). The frame loop calls
// Pump() once per frame.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/content/IContentProvider.h"

namespace Platform::Content {

class ContentSystem {
  public:
    // $CLIENT_CONTENT_DIR when set, else "content" under the working folder.
    static std::filesystem::path DefaultContentRoot();

    static void SetProvider(std::shared_ptr<IContentProvider> provider);
    static std::shared_ptr<IContentProvider> provider();

    static TextAssetRequestPtr LoadTextAsync(std::string_view address);
    static void Release(const TextAssetRequestPtr& request);
    static void Pump();
};

}  // namespace Platform::Content
