#pragma once
// The zlib stream format (RFC 1950/1951) for PNG files, with no library: a
// compressor using LZ77 matching and the fixed Huffman codes (screenshots are
// mostly flat colour and shrink well that way), and a decompressor for
// stored and fixed-code blocks, which reads back what the compressor writes.
#include <cstdint>
#include <span>
#include <vector>

namespace qv {

std::uint32_t Adler32(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data);
// False (and `out` incomplete) for a damaged stream or dynamic Huffman blocks.
bool ZlibDecompress(std::span<const std::uint8_t> stream, std::vector<std::uint8_t>& out);

}  // namespace qv
