#include "engine/render/Png.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Deflate.h"

namespace qv {
namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Get32(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}

void Chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span<const std::uint8_t>(out).subspan(typeAt)));
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Rows with a filter byte each; per row the filter (none, sub or up) whose
// output has the smallest sum of magnitudes, the usual cheap heuristic.
std::vector<std::uint8_t> FilterRows(const Image& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * image.height);
    std::vector<std::uint8_t> candidate[3];
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rgba.data() + stride * y;
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        long best = -1;
        int bestFilter = 0;
        for (int f = 0; f < 3; ++f) {
            auto& c = candidate[f];
            c.resize(stride);
            long cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                const int left = i >= 4 ? row[i - 4] : 0, up = above != nullptr ? above[i] : 0;
                const int value = f == 0 ? row[i] : row[i] - (f == 1 ? left : up);
                c[i] = static_cast<std::uint8_t>(value);
                cost += std::abs(static_cast<std::int8_t>(c[i]));
            }
            if (best < 0 || cost < best) best = cost, bestFilter = f;
        }
        raw.push_back(static_cast<std::uint8_t>(bestFilter));
        raw.insert(raw.end(), candidate[bestFilter].begin(), candidate[bestFilter].end());
    }
    return raw;
}

bool Unfilter(std::span<const std::uint8_t> raw, Image& out) {
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    if (raw.size() != (stride + 1) * out.height) return false;
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t filter = raw[(stride + 1) * y];
        const std::uint8_t* in = raw.data() + (stride + 1) * y + 1;
        std::uint8_t* row = out.rgba.data() + stride * y;
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= 4 ? row[i - 4] : 0, b = above != nullptr ? above[i] : 0;
            const int c = (i >= 4 && above != nullptr) ? above[i - 4] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    predicted = 0;
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = Paeth(a, b, c);
                    break;
                default:
                    return false;
            }
            row[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    return true;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Walks the chunks, checking CRCs; collects IDAT data when asked.
PngInfo Parse(std::span<const std::uint8_t> file, std::vector<std::uint8_t>* idat) {
    PngInfo info;
    if (file.size() < SIGNATURE.size() || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), file.begin())) {
        info.error = "not a PNG signature";
        return info;
    }
    std::size_t at = SIGNATURE.size();
    bool sawHeader = false, sawEnd = false;
    while (at + 12 <= file.size() && !sawEnd) {
        const std::uint32_t length = Get32(file, at);
        if (at + 12 + static_cast<std::size_t>(length) > file.size()) break;
        const auto typed = file.subspan(at + 4, 4 + length);
        if (Crc32(typed) != Get32(file, at + 8 + length)) {
            info.error = "chunk CRC mismatch";
            return info;
        }
        const std::string type(typed.begin(), typed.begin() + 4);
        const auto data = typed.subspan(4);
        if (!sawHeader && type != "IHDR") {
            info.error = "first chunk is not IHDR";
            return info;
        }
        if (type == "IHDR") {
            if (length != 13) {
                info.error = "IHDR has the wrong length";
                return info;
            }
            info.width = static_cast<int>(Get32(data, 0));
            info.height = static_cast<int>(Get32(data, 4));
            info.bitDepth = data[8];
            info.colorType = data[9];
            sawHeader = true;
        } else if (type == "IDAT" && idat != nullptr) {
            idat->insert(idat->end(), data.begin(), data.end());
        } else if (type == "IEND") {
            sawEnd = true;
        }
        at += 12 + length;
    }
    if (!sawEnd) {
        info.error = "file ends before IEND";
        return info;
    }
    info.valid = info.width > 0 && info.height > 0;
    if (!info.valid) info.error = "zero size";
    return info;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
    const auto& table = CrcTable();
    crc = ~crc;
    for (std::uint8_t b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> out(SIGNATURE.begin(), SIGNATURE.end());
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(image.width));
    Put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", ZlibCompress(FilterRows(image)));
    Chunk(out, "IEND", {});
    return out;
}

bool SavePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("[Png] Cannot save an empty or malformed image to " + path);
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        Log::Error("[Png] Cannot write " + path);
        return false;
    }
    return true;
}

PngInfo ReadPngInfo(std::span<const std::uint8_t> file) {
    return Parse(file, nullptr);
}

PngInfo ReadPngInfo(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        PngInfo info;
        info.error = "cannot read " + path;
        return info;
    }
    return ReadPngInfo(bytes);
}

bool DecodePng(std::span<const std::uint8_t> file, Image& out) {
    std::vector<std::uint8_t> idat;
    const PngInfo info = Parse(file, &idat);
    if (!info.valid || info.bitDepth != 8 || info.colorType != 6) {
        Log::Error("[Png] Unsupported or damaged PNG: " +
                   (info.valid ? std::string("not 8-bit RGBA") : info.error));
        return false;
    }
    std::vector<std::uint8_t> raw;
    if (!ZlibDecompress(idat, raw)) {
        Log::Error("[Png] Image data is damaged or compressed in a way this reader does not know");
        return false;
    }
    Image image(info.width, info.height);
    if (!Unfilter(raw, image)) {
        Log::Error("[Png] Image data has the wrong size or an unknown row filter");
        return false;
    }
    out = std::move(image);
    return true;
}

bool LoadPng(const std::string& path, Image& out) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        Log::Error("[Png] Cannot read " + path);
        return false;
    }
    return DecodePng(bytes, out);
}

}  // namespace qv
