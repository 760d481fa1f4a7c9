// content_bundle_builder <content folder> <output folder>
// The build step that makes the content server's files (catalogue and bundles) from a content
// folder; grouping and file names are described in platform/content/ContentBuilder.h.
#include <cstdio>

#include "platform/content/ContentBuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> <output folder>\n", argv[0]);
        return 2;
    }
    const auto result = Platform::Content::BuildContentBundles(argv[1], argv[2]);
    if (!result.ok) {
        std::fprintf(stderr, "content_bundle_builder: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("content_bundle_builder: %zu bundles, catalogue version %s\n",
                result.catalogue.bundles().size(), result.catalogue.version().c_str());
    return 0;
}
