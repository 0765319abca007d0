/*
 * Turns images into PNG bytes and back through libpng, with file reading and writing around the
 * in-memory work. Loading and decoding both end in one decoder that always asks for 8-bit RGBA,
 * and saving encodes to memory before it touches the disk. Inspection first reads the header
 * through libpng's lower-level API, then runs the same decoder to prove the rest of the file.
 * Failures come back as false, an empty vector or an error text.
 */
#include "engine/render/Png.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace qv {
namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path, bool& ok) {
    // ok tells only whether the file opened: an empty file gives true and no bytes, and is left
    // for the PNG code to refuse.
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return ok ? std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}) : std::vector<std::uint8_t>{};
}

// libpng's simplified API: whole images from and to memory, no setjmp of ours.
bool Decode(std::span<const std::uint8_t> file, Image& out, std::string& error) {
    // Begin parses the header and fills in width and height; finish converts the pixels. The
    // output format has to be set between the two. Pixels go into a local image that is moved out
    // only on success, so a failed decode leaves out as it was.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    Image decoded(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows, top row first; the null background and colour
    // map are not needed for RGBA output.
    if (png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    out = std::move(decoded);
    return true;
}

// The header's own fields (the simplified API reports only its output format).
struct HeaderReader {
    std::span<const std::uint8_t> file;
    std::size_t at = 0;
};

void ReadFromSpan(png_structp png, png_bytep data, png_size_t length) {
    auto* reader = static_cast<HeaderReader*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in ReadHeader, so the copy below never
    // runs for a short file.
    if (reader->at + length > reader->file.size()) png_error(png, "file ends early");
    std::copy_n(reader->file.data() + reader->at, length, data);
    reader->at += length;
}

// Replaces libpng's default handler, which would print warnings to stderr.
void QuietWarning(png_structp, png_const_charp) {}

bool ReadHeader(std::span<const std::uint8_t> file, PngInfo& info) {
    // The size test comes first because the signature check reads eight bytes.
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
        info.error = "not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, QuietWarning);
    png_infop header = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (header == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        info.error = "out of memory";
        return false;
    }
    // Starts at 0, signature included: the check above looked at the bytes without consuming them,
    // and libpng reads them again itself.
    HeaderReader reader{file};
    // Nothing with a destructor lives between here and the end: libpng's
    // errors return here by longjmp.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &header, nullptr);
        info.error = "damaged header";
        return false;
    }
    png_set_read_fn(png, &reader, ReadFromSpan);
    png_read_info(png, header);
    // These describe the file, not the decoded image: a 16-bit grey PNG reports depth 16 and
    // colour type 0, though it decodes to 8-bit RGBA.
    info.width = static_cast<int>(png_get_image_width(png, header));
    info.height = static_cast<int>(png_get_image_height(png, header));
    info.bitDepth = png_get_bit_depth(png, header);
    info.colorType = png_get_color_type(png, header);
    png_destroy_read_struct(&png, &header, nullptr);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out the size needed; the second call writes the bytes
    // and sets size to the count written.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        Log::Error(std::string("[Png] Cannot encode: ") + png.message);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        Log::Error(std::string("[Png] Cannot encode: ") + png.message);
        return {};
    }
    out.resize(size);
    return out;
}

bool SavePng(const Image& image, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    // Checked before the file is opened, since opening truncates: a failed encode leaves an
    // existing file untouched.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so a write that fails only then is still caught by
    // the test below.
    out.close();
    if (!out) {
        Log::Error("[Png] Cannot write " + path);
        return false;
    }
    return true;
}

PngInfo ReadPngInfo(std::span<const std::uint8_t> file) {
    PngInfo info;
    if (!ReadHeader(file, info)) return info;
    // Valid only if the whole file decodes: every chunk's CRC and the image data.
    Image ignored;
    // When this fails, the header fields stay filled in beside the error.
    info.valid = Decode(file, ignored, info.error);
    return info;
}

PngInfo ReadPngInfo(const std::string& path) {
    bool ok = false;
    const std::vector<std::uint8_t> bytes = ReadFile(path, ok);
    if (!ok) {
        PngInfo info;
        info.error = "cannot read " + path;
        return info;
    }
    return ReadPngInfo(bytes);
}

bool DecodePng(std::span<const std::uint8_t> file, Image& out) {
    std::string error;
    if (Decode(file, out, error)) return true;
    Log::Error("[Png] Cannot decode: " + error);
    return false;
}

bool LoadPng(const std::string& path, Image& out) {
    bool ok = false;
    const std::vector<std::uint8_t> bytes = ReadFile(path, ok);
    if (!ok) {
        Log::Error("[Png] Cannot read " + path);
        return false;
    }
    std::string error;
    if (Decode(bytes, out, error)) return true;
    Log::Error("[Png] Cannot decode " + path + ": " + error);
    return false;
}

}  // namespace qv
