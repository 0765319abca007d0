/*
 * Packs bytes into a zlib stream and unpacks such streams again. The compressor finds earlier
 * repeats through hash chains and writes literals and matches through BitWriter as one block of
 * fixed Huffman codes. The decompressor reads stored and fixed-code blocks through BitReader and
 * refuses dynamic ones. Both directions share the length and distance tables, and both end with
 * the Adler-32 checksum of the uncompressed bytes.
 */
#include "engine/render/Deflate.h"

#include <algorithm>
#include <array>

namespace qv {
namespace {

constexpr int WINDOW = 32768;
constexpr int MIN_MATCH = 3, MAX_MATCH = 258;
constexpr int HASH_BITS = 15;
// Caps the candidates tried at each position, trading some compression for bounded time on
// repetitive input.
constexpr int MAX_CHAIN = 48;

// Entry l belongs to symbol 257 + l: the shortest length it covers, with LENGTH_EXTRA[l] more bits
// to add to it. The distance tables work the same way, indexed by the distance code itself.
constexpr std::array<int, 29> LENGTH_BASE = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DIST_BASE = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                           33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DIST_EXTRA = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& o) : out(o) {}
    // Extra bits and block headers go least significant bit first.
    void Bits(std::uint32_t value, int count) {
        // Fewer than 8 bits are pending between calls, so the 64-bit buffer has ample room. The
        // value must fit in count bits, or its excess would be mixed into whatever is written
        // next.
        buffer |= static_cast<std::uint64_t>(value) << used;
        used += count;
        while (used >= 8) {
            out.push_back(static_cast<std::uint8_t>(buffer));
            buffer >>= 8;
            used -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void Code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        // Mirrors the code because Bits sends the low bit first: 01101 becomes 10110.
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    void Flush() {
        if (used > 0) out.push_back(static_cast<std::uint8_t>(buffer));
        buffer = 0;
        used = 0;
    }

private:
    std::vector<std::uint8_t>& out;
    std::uint64_t buffer = 0;
    int used = 0;
};

// Writes a symbol in the fixed code, whose length depends on the range: 65 becomes 0x71 in 8 bits,
// 200 becomes 0x1C8 in 9, and 269 becomes 13 in 7.
void LiteralOrLength(BitWriter& w, int symbol) {
    if (symbol < 144)
        w.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.Code(symbol - 256, 7);
    else
        w.Code(0xC0 + symbol - 280, 8);
}

void Match(BitWriter& w, int length, int distance) {
    // Searches down from the largest base, so length 258 gets its own symbol with no extra bits.
    // Length 20 stops at base 19 (l = 12): symbol 269, then 1 in 2 extra bits. Distance 100 stops
    // at base 97: code 13, then 3 in 5 extra bits.
    int l = 28;
    while (LENGTH_BASE[l] > length) --l;
    LiteralOrLength(w, 257 + l);
    w.Bits(length - LENGTH_BASE[l], LENGTH_EXTRA[l]);
    int d = 29;
    while (DIST_BASE[d] > distance) --d;
    w.Code(d, 5);
    w.Bits(distance - DIST_BASE[d], DIST_EXTRA[d]);
}

// Reads three bytes, so the caller must have that many left. Different triples may share a slot;
// that costs time only, as the match loop compares the real bytes.
std::uint32_t Hash(const std::uint8_t* p) {
    const std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16;
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> d) : data(d) {}
    bool Bits(int count, std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (pos >= data.size()) return false;
            value |= static_cast<std::uint32_t>((data[pos] >> bit) & 1u) << i;
            if (++bit == 8) bit = 0, ++pos;
        }
        return true;
    }
    // Appends to what code already holds, so the caller must start it at zero and can lengthen a
    // code by calling again.
    bool Code(int count, std::uint32_t& code) {  // one Huffman bit at a time, most significant first
        for (int i = 0; i < count; ++i) {
            std::uint32_t b;
            if (!Bits(1, b)) return false;
            code = code << 1 | b;
        }
        return true;
    }
    void AlignToByte() {
        if (bit != 0) bit = 0, ++pos;
    }
    std::size_t Position() const { return pos; }
    void Skip(std::size_t bytes) { pos += bytes; }

private:
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
    int bit = 0;
};

// Tries 7, then 8, then 9 bits, which works because no short code begins a longer one. For 0x71
// the first 7 bits give 0x38, above 0x17, so one more bit is read and the symbol is 65.
bool FixedSymbol(BitReader& r, int& symbol) {
    std::uint32_t code = 0;
    if (!r.Code(7, code)) return false;
    if (code <= 0x17) return symbol = 256 + static_cast<int>(code), true;
    if (!r.Code(1, code)) return false;
    if (code >= 0x30 && code <= 0xBF) return symbol = static_cast<int>(code - 0x30), true;
    if (code >= 0xC0 && code <= 0xC7) return symbol = 280 + static_cast<int>(code - 0xC0), true;
    if (!r.Code(1, code)) return false;
    if (code >= 0x190 && code <= 0x1FF) return symbol = 144 + static_cast<int>(code - 0x190), true;
    return false;
}

}  // namespace

std::uint32_t Adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1, b = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        // 5552 bytes is the most that can be summed before b might overflow.
        const std::size_t end = std::min(data.size(), i + 5552);
        for (; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 4 + 64);
    out.push_back(0x78);  // deflate, 32 KB window
    out.push_back(0x01);  // fastest-level flag; 0x7801 is divisible by 31
    BitWriter w(out);
    w.Bits(1, 1);  // one final block
    w.Bits(1, 2);  // fixed Huffman codes
    std::vector<int> head(1u << HASH_BITS, -1);
    // A ring indexed by position modulo the window: each slot holds the previous position with the
    // same hash, and head holds the newest one.
    std::vector<int> prev(WINDOW, -1);
    const int n = static_cast<int>(data.size());
    auto insert = [&](int at) {
        // The last two positions have too few bytes to hash and cannot start a match.
        if (at + MIN_MATCH > n) return;
        const std::uint32_t h = Hash(&data[at]);
        prev[at & (WINDOW - 1)] = head[h];
        head[h] = at;
    };
    int i = 0;
    while (i < n) {
        int bestLength = 0, bestDistance = 0;
        if (i + MIN_MATCH <= n) {
            const int limit = std::min(MAX_MATCH, n - i);
            int candidate = head[Hash(&data[i])];
            for (int chain = 0; candidate >= 0 && i - candidate <= WINDOW && chain < MAX_CHAIN; ++chain) {
                // The compared ranges may overlap: in "aaaaaa" position 1 matches position 0 for 5
                // bytes at distance 1, which the decoder rebuilds byte by byte.
                int length = 0;
                while (length < limit && data[candidate + length] == data[i + length]) ++length;
                // Candidates come nearest first, so requiring a longer match keeps the smallest
                // distance among equal lengths.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - candidate;
                    if (length == limit) break;
                }
                const int next = prev[candidate & (WINDOW - 1)];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= MIN_MATCH) {
            Match(w, bestLength, bestDistance);
            // Positions inside the match are entered too, so later data can match from the middle
            // of it.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            LiteralOrLength(w, data[i]);
            insert(i);
            ++i;
        }
    }
    // Empty input comes straight here and still gives a valid stream: 78 01 03 00 00 00 00 01.
    LiteralOrLength(w, 256);  // end of block
    w.Flush();
    const std::uint32_t adler = Adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

// Appends to out, which should be empty on entry, since back-references and the checksum cover all
// it holds. After a false return it may contain partial output.
bool ZlibDecompress(std::span<const std::uint8_t> stream, std::vector<std::uint8_t>& out) {
    if (stream.size() < 6 || (stream[0] & 0x0F) != 8 || ((stream[0] << 8) | stream[1]) % 31 != 0)
        return false;
    BitReader r(stream.subspan(2));
    std::uint32_t final = 0;
    do {
        std::uint32_t type;
        if (!r.Bits(1, final) || !r.Bits(2, type)) return false;
        if (type == 0) {
            r.AlignToByte();
            // The reader starts behind the 2-byte header, so its position is shifted to index
            // stream.
            const std::size_t at = 2 + r.Position();
            if (at + 4 > stream.size()) return false;
            const std::uint32_t len = stream[at] | stream[at + 1] << 8;
            const std::uint32_t nlen = stream[at + 2] | stream[at + 3] << 8;
            // The second length must be the bitwise complement of the first, which exposes a
            // damaged or misaligned block.
            if ((len ^ 0xFFFFu) != nlen || at + 4 + len > stream.size()) return false;
            out.insert(out.end(), stream.begin() + at + 4, stream.begin() + at + 4 + len);
            r.Skip(4 + len);
        } else if (type == 1) {
            for (;;) {
                int symbol;
                if (!FixedSymbol(r, symbol)) return false;
                if (symbol < 256) {
                    out.push_back(static_cast<std::uint8_t>(symbol));
                    continue;
                }
                if (symbol == 256) break;
                const int l = symbol - 257;
                // The fixed code can also yield symbols 286 and 287, which have no table entry.
                if (l >= 29) return false;
                std::uint32_t extra, d = 0;
                if (!r.Bits(LENGTH_EXTRA[l], extra)) return false;
                const int length = LENGTH_BASE[l] + static_cast<int>(extra);
                if (!r.Code(5, d) || d >= 30 || !r.Bits(DIST_EXTRA[d], extra)) return false;
                const std::size_t distance = DIST_BASE[d] + extra;
                if (distance > out.size()) return false;
                // The source index moves on as out grows, so a distance shorter than the length
                // repeats bytes just written.
                for (int k = 0; k < length; ++k) out.push_back(out[out.size() - distance]);
            }
        } else {
            return false;  // dynamic codes: not written by this encoder
        }
    } while (final == 0);
    // The checksum begins on a whole byte, so leftover bits of the last block are dropped first.
    r.AlignToByte();
    const std::size_t at = 2 + r.Position();
    if (at + 4 > stream.size()) return false;
    const std::uint32_t expected = static_cast<std::uint32_t>(stream[at]) << 24 | stream[at + 1] << 16 |
                                   stream[at + 2] << 8 | stream[at + 3];
    return expected == Adler32(out);
}

}  // namespace qv
