#pragma once
// UTF-8 helpers the text layout needs beyond the render layer's decoder.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/render/Utf8.h"

namespace qv::utf8 {

void Append(std::string& out, char32_t codePoint);
// The first `count` code points of `text`.
std::string_view Prefix(std::string_view text, std::size_t count);

}  // namespace qv::utf8
