// The one UTF-8 helper: decoding with replacement marks, writing, cutting
// after a number of code points, and telling well-formed text from the rest.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"

using namespace qv;

namespace {

TEST(Utf8, WellFormedTextIsToldFromMalformedText) {
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    } cases[] = {
        {"ascii", "Start", true},
        {"Thai and Vietnamese", "\xE0\xB9\x80\xE0\xB8\xA3 B\xE1\xBA\xAFt", true},
        {"a real replacement mark", "\xEF\xBF\xBD", true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"a lone continuation byte", "a\x80z", false},
        {"an overlong slash", "\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short at the end", "ok\xE0\xB8", false},
        {"a stray lead byte", "\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::IsValid(c.text), c.valid) << c.what;
}

TEST(Utf8, CodePointsRoundTripAndPrefixesCutBetweenThem) {
    std::string text;
    for (char32_t cp : {U'A', U'\u00E9', U'\u0E01', U'\U0001F680'}) utf8::Append(text, cp);
    EXPECT_EQ(text.size(), 1u + 2u + 3u + 4u);
    EXPECT_EQ(CountCodePoints(text), 4u);
    std::size_t pos = 0;
    EXPECT_EQ(DecodeUtf8(text, pos), U'A');
    EXPECT_EQ(DecodeUtf8(text, pos), U'\u00E9');
    EXPECT_EQ(DecodeUtf8(text, pos), U'\u0E01');
    EXPECT_EQ(DecodeUtf8(text, pos), U'\U0001F680');
    EXPECT_EQ(pos, text.size());
    EXPECT_EQ(utf8::Prefix(text, 2), "A\xC3\xA9");
    EXPECT_EQ(utf8::Prefix(text, 10), text);
    // Malformed bytes read as one replacement mark each and still advance.
    const std::string broken = "a\xFF" "b";
    pos = 1;
    EXPECT_EQ(DecodeUtf8(broken, pos), REPLACEMENT_CHARACTER);
    EXPECT_EQ(pos, 2u);
}

}  // namespace
