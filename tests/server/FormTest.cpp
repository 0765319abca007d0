/*
 * Checks how Form::Parse splits and decodes an encoded form, how Find looks up a field, and which
 * escapes make the whole parse fail.
 */
#include "server/Form.h"

#include <gtest/gtest.h>

namespace {

TEST(Form, DecodesPlusPercentAndKeepsFieldOrder) {
    // The escaped & and = inside text must not split it, so fields are separated before they are
    // decoded.
    auto form = qserver::Form::Parse("uuid=42&name=red+fox&text=%3Ca%26b%3D%27c%27%3E&empty=&bare");
    ASSERT_TRUE(form);
    ASSERT_EQ(form->Fields().size(), 5u);
    EXPECT_EQ(form->Fields()[0].first, "uuid");
    EXPECT_EQ(*form->Find("name"), "red fox");
    EXPECT_EQ(*form->Find("text"), "<a&b='c'>");
    EXPECT_EQ(*form->Find("empty"), "");
    EXPECT_EQ(*form->Find("bare"), "");
    EXPECT_EQ(form->Find("missing"), nullptr);
}

TEST(Form, TheFirstOfARepeatedFieldCounts) {
    auto form = qserver::Form::Parse("uuid=1&uuid=2");
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->Find("uuid"), "1");
}

TEST(Form, BadEscapesMakeTheWholeFormInvalid) {
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "a=%4g", "%=1", "a=1&b=%G0"}) {
        EXPECT_FALSE(qserver::Form::Parse(bad)) << bad;
    }
}

TEST(Form, DecodesBytesOutsideAscii) {
    auto form = qserver::Form::Parse("n=%C3%A9%E2%82%AC&z=%00");
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->Find("n"), "\xC3\xA9\xE2\x82\xAC");
    // The size is compared because a decoded zero byte has to count as content.
    EXPECT_EQ(form->Find("z")->size(), 1u);
}

}  // namespace
