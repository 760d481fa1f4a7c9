#pragma once
// Tests only: measures text with a FreeType instance of its own (not the client's font cache), so
// that tests check the client's metrics against the font file itself.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <string_view>
#include <vector>

#include "platform/font/Font.h"

namespace Platform::testing {

class DirectFreeType {
  public:
    explicit DirectFreeType(const std::string& path = std::string(Font::kDefaultPath)) {
        ok_ = FT_Init_FreeType(&lib_) == 0 && FT_New_Face(lib_, path.c_str(), 0, &face_) == 0;
    }
    ~DirectFreeType() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    bool ok() const { return ok_; }
    float Advance(char32_t c, int px) {
        FT_Set_Pixel_Sizes(face_, 0, px);
        if (FT_Load_Char(face_, c, FT_LOAD_NO_BITMAP) != 0) return -1.0f;
        return face_->glyph->advance.x / 64.0f;
    }
    float Advance(std::string_view utf8, int px) {
        float sum = 0.0f;
        for (char32_t c : Decode(utf8)) sum += Advance(c, px);
        return sum;
    }
    float LineHeight(int px) {
        FT_Set_Pixel_Sizes(face_, 0, px);
        return face_->size->metrics.height / 64.0f;
    }
    static std::vector<char32_t> Decode(std::string_view utf8) {
        std::vector<char32_t> out;
        for (size_t pos = 0; pos < utf8.size();) out.push_back(DecodeUtf8(utf8, pos));
        return out;
    }

  private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

}  // namespace Platform::testing
