/*
 * Makes one pass with a depth counter and an in-string flag, without recursing, so deep input
 * costs it no stack.
 */
#include "engine/core/JsonDepth.h"

namespace qv {

bool JsonDepthWithin(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counted before comparing: with maxDepth 2, "[[" passes and a third '[' stops the
            // scan.
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Skipped at depth zero, where a stray closer would wrap the unsigned counter.
            --depth;
        }
    }
    return true;
}

}  // namespace qv
