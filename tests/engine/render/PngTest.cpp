// PNG writing and reading back through libpng, ordinary files from other
// writers included.
#include <gtest/gtest.h>
#include <png.h>

#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {

// Builds pictures in memory, passes them through the encoder and decoder, and compares pixels and
// header fields. Three kinds of input are used: the engine's own output, files produced directly
// with libpng in other colour types, and data that is broken or not PNG at all. For valid files
// the header must report the stored format, while decoding must give RGBA whatever that format
// was.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Flat areas, a gradient and noise, with alpha.
Image TestPicture(int w, int h) {
    Image image(w, h);
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.Pixel(x, y);
            // Advances for each pixel, flat ones too, so the noise at a pixel depends only on its
            // position and the width.
            noise = noise * 1103515245u + 12345u;
            // Splits the height into thirds: for 61 rows, rows 0 to 19 are flat, 20 to 39 hold the
            // ramp, and the rest have noise in red.
            const bool flat = y < h / 3, ramp = y < 2 * h / 3;
            p[0] = flat   ? 20
                   : ramp ? static_cast<std::uint8_t>(x * 255 / w)
                          : static_cast<std::uint8_t>(noise >> 24);
            p[1] = flat ? 40 : static_cast<std::uint8_t>(y);
            p[2] = flat ? 80 : static_cast<std::uint8_t>(noise >> 16);
            // Outside the flat part alpha runs from 128 to 255 and starts again every 128 columns.
            p[3] = static_cast<std::uint8_t>(flat ? 255 : 128 + (x & 127));
        }
    }
    return image;
}

TEST(PngTest, SavedFileHasAValidHeaderAndReadsBackPixelForPixel) {
    test::TempFolder folder;
    const std::string path = (folder.Path() / "shot.png").string();
    // Width and height differ, so swapping them would show in the checks below.
    const Image picture = TestPicture(97, 61);
    ASSERT_TRUE(SavePng(picture, path));
    const PngInfo info = ReadPngInfo(path);
    EXPECT_TRUE(info.valid) << info.error;
    EXPECT_EQ(info.width, 97);
    EXPECT_EQ(info.height, 61);
    EXPECT_EQ(info.bitDepth, 8);
    // 6 is the PNG colour type for RGB with alpha.
    EXPECT_EQ(info.colorType, 6);
    Image back;
    ASSERT_TRUE(LoadPng(path, back));
    EXPECT_EQ(back.width, 97);
    EXPECT_EQ(back.rgba, picture.rgba);
}

// Files as other programs write them: grey, grey with alpha, 16-bit colour, a palette.
std::vector<std::uint8_t> WriteWithLibpng(int colorType, int bitDepth, int w, int h) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            // libpng hands back the pointer given along with this function and may call it many
            // times, so each piece is appended to the output.
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    // Adam7 interlacing stores the picture in several passes, so the reader has to reassemble them
    // too.
    png_set_IHDR(png, info, w, h, bitDepth, colorType, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Marked sRGB, as image editors write them (libpng reads unmarked 16-bit data as linear light).
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
    // The palette must be set before png_write_info, which writes the chunks that precede the
    // image data.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    const int channels = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_PALETTE ? 1
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA                               ? 2
                                                                                                : 3;
    // Bytes per pixel: 16-bit colour takes 3 * 2 = 6, while a palette picture takes 1, the index.
    const int bytes = channels * (bitDepth / 8);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * bytes);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Both bytes of a 16-bit sample get the same value, so byte order does not matter, and
            // 0x4040 scales down to exactly 0x40.
            std::uint8_t* p = &rows[(static_cast<std::size_t>(y) * w + x) * bytes];
            // Left half value A (index 0 / 0x40), right half B (index 1 / 0xC0); alpha 0x80.
            for (int b = 0; b < bytes; ++b) p[b] = x < w / 2 ? 0x40 : 0xC0;
            // Palette pixels hold an index, so the grey value just filled in is replaced by 0 or
            // 1.
            if (colorType == PNG_COLOR_TYPE_PALETTE) p[0] = x < w / 2 ? 0 : 1;
            if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) p[1] = 0x80;
        }
    }
    std::vector<png_bytep> pointers(h);
    for (int y = 0; y < h; ++y) pointers[y] = &rows[static_cast<std::size_t>(y) * w * bytes];
    // Takes all rows at once and runs the interlacing passes itself, so the row pointers must
    // cover the full picture.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(PngTest, OrdinaryFilesOfEveryColourTypeReadBackAsRgba) {
    struct Case {
        const char* name;
        int colorType, bitDepth;
        std::uint8_t left[4], right[4];
    } cases[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, {0x40, 0x40, 0x40, 255}, {0xC0, 0xC0, 0xC0, 255}},
        {"grey+alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x40, 0x40, 0x40, 0x80}, {0xC0, 0xC0, 0xC0, 0x80}},
        {"16-bit colour", PNG_COLOR_TYPE_RGB, 16, {0x40, 0x40, 0x40, 255}, {0xC0, 0xC0, 0xC0, 255}},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, {10, 20, 30, 255}, {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> file = WriteWithLibpng(c.colorType, c.bitDepth, 10, 7);
        const PngInfo info = ReadPngInfo(file);
        EXPECT_TRUE(info.valid) << info.error;
        EXPECT_EQ(info.colorType, c.colorType);
        EXPECT_EQ(info.bitDepth, c.bitDepth);
        Image image;
        ASSERT_TRUE(DecodePng(file, image));
        ASSERT_EQ(image.width, 10);
        ASSERT_EQ(image.height, 7);
        for (int k = 0; k < 4; ++k) {
            // Columns 1 and 8 lie well inside the two halves, which meet at column 5. A difference
            // of 1 is allowed for rounding when samples are converted.
            EXPECT_NEAR(image.Pixel(1, 3)[k], c.left[k], 1) << k;
            EXPECT_NEAR(image.Pixel(8, 3)[k], c.right[k], 1) << k;
        }
    }
}

TEST(PngTest, DamagedOrForeignFilesAreReportedNotMisread) {
    std::vector<std::uint8_t> bytes = EncodePng(TestPicture(8, 8));
    // Each PNG chunk carries a checksum, so even one flipped bit can be detected.
    bytes[bytes.size() / 2] ^= 0x40;
    const PngInfo damaged = ReadPngInfo(bytes);
    EXPECT_FALSE(damaged.valid);
    EXPECT_FALSE(damaged.error.empty());
    // Installed only now, so the error checked below comes from DecodePng and not from the earlier
    // header read.
    LogCapture capture;
    Image out;
    EXPECT_FALSE(DecodePng(bytes, out));
    EXPECT_TRUE(capture.HasErrors());
    EXPECT_EQ(out.width, 0);  // nothing half-decoded left behind
    EXPECT_FALSE(ReadPngInfo(Bytes("GIF89a")).valid);
    const std::vector<std::uint8_t> whole = EncodePng(TestPicture(8, 8));
    // Stops here if encoding gave nothing or next to nothing, since cutting that in half would
    // prove little.
    ASSERT_GT(whole.size(), 40u);
    // The end of the data and IEND gone.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    EXPECT_FALSE(ReadPngInfo(cut).valid);
}

}  // namespace
