// PNG writing and reading back, with the standard check values of the checksums.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Deflate.h"
#include "engine/render/Png.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Flat areas, a gradient and noise: every filter and both literals and matches.
Image TestPicture(int w, int h) {
    Image image(w, h);
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.Pixel(x, y);
            noise = noise * 1103515245u + 12345u;
            const bool flat = y < h / 3, ramp = y < 2 * h / 3;
            p[0] = flat   ? 20
                   : ramp ? static_cast<std::uint8_t>(x * 255 / w)
                          : static_cast<std::uint8_t>(noise >> 24);
            p[1] = flat ? 40 : static_cast<std::uint8_t>(y);
            p[2] = flat ? 80 : static_cast<std::uint8_t>(noise >> 16);
            p[3] = static_cast<std::uint8_t>(flat ? 255 : 128 + (x & 127));
        }
    }
    return image;
}

TEST(PngTest, ChecksumsMatchTheirStandardCheckValues) {
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
}

TEST(PngTest, CompressedStreamsRoundTrip) {
    const std::string_view samples[] = {"", "a", "abcabcabcabcabcabc",
                                        std::string_view("\0\0\0\0\0\0\0\0\0\0", 10)};
    for (std::string_view s : samples) {
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(ZlibDecompress(ZlibCompress(Bytes(s)), back)) << s;
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(back.data()), back.size()), s);
    }
    std::vector<std::uint8_t> long_run(300000, 7);
    std::vector<std::uint8_t> back;
    const auto packed = ZlibCompress(long_run);
    EXPECT_LT(packed.size(), long_run.size() / 100);
    ASSERT_TRUE(ZlibDecompress(packed, back));
    EXPECT_EQ(back, long_run);
}

TEST(PngTest, SavedFileHasAValidHeaderAndReadsBackPixelForPixel) {
    test::TempFolder folder;
    const std::string path = (folder.Path() / "shot.png").string();
    const Image picture = TestPicture(97, 61);
    ASSERT_TRUE(SavePng(picture, path));
    const PngInfo info = ReadPngInfo(path);
    EXPECT_TRUE(info.valid) << info.error;
    EXPECT_EQ(info.width, 97);
    EXPECT_EQ(info.height, 61);
    EXPECT_EQ(info.bitDepth, 8);
    EXPECT_EQ(info.colorType, 6);
    Image back;
    ASSERT_TRUE(LoadPng(path, back));
    EXPECT_EQ(back.width, 97);
    EXPECT_EQ(back.rgba, picture.rgba);
}

TEST(PngTest, DamagedFileIsReportedNotMisread) {
    std::vector<std::uint8_t> bytes = EncodePng(TestPicture(8, 8));
    bytes[bytes.size() / 2] ^= 0x40;
    EXPECT_FALSE(ReadPngInfo(bytes).valid);
    EXPECT_EQ(ReadPngInfo(bytes).error, "chunk CRC mismatch");
    LogCapture capture;
    Image out;
    EXPECT_FALSE(DecodePng(bytes, out));
    EXPECT_TRUE(capture.HasErrors());
    EXPECT_FALSE(ReadPngInfo(Bytes("GIF89a")).valid);
}

}  // namespace
