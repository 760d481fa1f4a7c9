/*
 * An RGBA buffer is written to disk as an 8-bit PNG through libpng, with failures logged and
 * returned as false. Cleanup is shared by the success and error paths once the file is open.
 */
#include "platform/sdl/PngWriter.h"

#include <png.h>

#include <cstdio>

#include "platform/log/Log.h"

namespace Platform {

bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgbaTopDown) {
    // Checked before fopen, whose "wb" mode would empty an existing file.
    if (width <= 0 || height <= 0 || rgbaTopDown.size() != size_t(width) * height * 4) {
        Debug::LogError("screenshot: pixel buffer does not match its size; \"" + path +
                        "\" not written");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Debug::LogError("screenshot: cannot open \"" + path + "\" for writing");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng reports errors by jumping back here with a non-zero value, which clears ok and skips
    // the remaining writes. It must be set before the calls below.
    if (ok && setjmp(png_jmpbuf(png)))
        ok = false;
    else if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The fastest deflate: a window tour writes a full-size picture per step, and the
        // default level spent more time compressing than drawing (the pixels are the same).
        png_set_compression_level(png, 1);
        // Stores each row as its difference from the row above, a single cheap filter instead of
        // trying several per row.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgbaTopDown.data() + size_t(y) * width * 4);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Buffered bytes may reach the disk only at close, so a failed fclose counts as a failed
    // write.
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        Debug::LogError("screenshot: writing \"" + path + "\" failed");
        return false;
    }
    return true;
}

}  // namespace Platform
