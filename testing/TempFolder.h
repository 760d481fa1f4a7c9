#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes away. Used by tests that need real files; header-only, so that tests of any layer
// include it without linking the test support library.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Platform {

class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "client") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace Platform
