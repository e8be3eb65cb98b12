/*
 * Writes a Picture to disk as PNG or 24-bit BMP, chosen by the path's ending. Pixels hold red in
 * the low byte, then green, then blue. Both writers unpack them through red, green and blue into
 * three bytes per pixel, in RGB order for PNG and BGR order for BMP.
 */
#include "support/picturefile.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Our pixels hold red in the low byte.
std::uint8_t red(std::uint32_t c) {
    return std::uint8_t(c);
}
std::uint8_t green(std::uint32_t c) {
    return std::uint8_t(c >> 8);
}
std::uint8_t blue(std::uint32_t c) {
    return std::uint8_t(c >> 16);
}

bool savepng(const Picture& p, std::FILE* f) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(size_t(p.width) * 3);
    // libpng reports a failure by jumping back here, where both structs are freed and false
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = p.at(x, y);
            row[size_t(x) * 3] = red(c);
            row[size_t(x) * 3 + 1] = green(c);
            row[size_t(x) * 3 + 2] = blue(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// Bottom row first, each row blue, green, red and padded to four bytes.
bool savebmp(const Picture& p, std::FILE* f) {
    // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes and gets 16, width 4
    // keeps 12.
    std::uint32_t stride = (std::uint32_t(p.width) * 3 + 3) & ~3u;
    std::uint32_t size = stride * std::uint32_t(p.height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, so it is also where the pixels
    // start.
    put(out, 54 + size, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, std::uint32_t(p.width), 4);
    put(out, std::uint32_t(p.height), 4);
    put(out, 1, 2);
    put(out, 24, 2);
    // Six zero words: no compression, and no stated image size, resolution or palette counts.
    for (int i = 0; i < 6; ++i) put(out, 0, 4);
    for (int y = p.height - 1; y >= 0; --y) {
        std::size_t start = out.size();
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = p.at(x, y);
            out.push_back(blue(c));
            out.push_back(green(c));
            out.push_back(red(c));
        }
        out.resize(start + stride, 0);
    }
    return std::fwrite(out.data(), 1, out.size(), f) == out.size();
}

} // namespace

bool savepicture(const Picture& p, const std::string& path) {
    if (p.width <= 0 || p.height <= 0) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // The ending is matched with its case, so ".PNG" gets a BMP file, as does a path that is only
    // ".png".
    bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    bool ok = png ? savepng(p, f) : savebmp(p, f);
    return std::fclose(f) == 0 && ok;
}
