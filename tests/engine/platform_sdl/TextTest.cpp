// Text through SDL_ttf: fonts for all eight languages, layout, and the cache
// that keeps steady frames from rasterising again.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/sdl/SdlFonts.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/platform/sdl/SdlTextLayout.h"
#include "engine/platform/sdl/SdlVideo.h"
#include "engine/render/TextMeasure.h"
#include "engine/core/Utf8.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"

using namespace qv;

namespace {

// One sentence per language is sent through the text code at several levels. The first tests use
// SdlFonts and SdlTextLayout directly; the later ones go through TextMeasure and a DrawList, with
// an SdlOffscreenTarget supplying the real fonts and the cache. The fixture acquires the text
// library before each test body and releases it afterwards, so fonts, layouts and targets are
// locals of the body and are gone by then.
struct Sample {
    const char* language;
    const char* text;
};

// The cache test counts on eight rows, with 8 runs rasterised and 16 draw calls, so adding a
// language changes those numbers too.
const Sample SAMPLES[] = {
    {"English", "Wave 12 cleared! Tap to continue"},
    {"French", "Vague terminée ! Touchez pour continuer, cœur"},
    {"Indonesian", "Gelombang selesai! Ketuk untuk lanjut"},
    {"Portuguese", "Onda concluída! Toque para continuar, ação"},
    {"Spanish", "¡Oleada completada! Toca para seguir, año"},
    {"Russian", "Волна пройдена! Нажмите, чтобы продолжить"},
    {"Vietnamese", "Hoàn thành đợt tấn công! Chạm để tiếp tục, người"},
    {"Thai", "ผ่านด่านแล้ว! แตะเพื่อเล่นต่อ ที่นี่"},
};

class TextTest : public test::NoDisplayTest {
protected:
    void SetUp() override {
        NoDisplayTest::SetUp();
        ASSERT_TRUE(SdlVideo::AcquireText());
    }
    void TearDown() override {
        SdlVideo::ReleaseText();
        NoDisplayTest::TearDown();
    }
};

TEST_F(TextTest, EveryCharacterOfTheEightLanguagesHasAFace) {
    SdlFonts fonts;
    ASSERT_EQ(fonts.FaceCount(), 3);
    for (const Sample& s : SAMPLES) {
        const std::string_view text = s.text;
        // -1 means there is no previous face. After that each character passes on the face of the
        // one before it.
        int face = -1;
        // The loop has no step of its own because DecodeUtf8 moves pos past the character it
        // reads.
        for (std::size_t pos = 0; pos < text.size();) {
            const char32_t cp = DecodeUtf8(text, pos);
            face = fonts.FaceFor(cp, face);
            TTF_Font* font = fonts.Get(face, 32);
            ASSERT_NE(font, nullptr);
            // FaceFor returning a face that opens is not enough; the font itself is asked whether
            // it has the glyph, since a missing one would be drawn as a box.
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                << s.language << " U+" << std::hex << static_cast<int>(cp);
        }
    }
    // Thai goes to the Thai face, Latin stays on Noto Sans.
    EXPECT_NE(fonts.FaceFile(fonts.FaceFor(U'ผ', -1)).find("Thai"), std::string::npos);
    EXPECT_EQ(fonts.FaceFor(U'ộ', -1), 0);
}

TEST_F(TextTest, SamplesRasteriseAndWrapWithinTheirWidth) {
    SdlFonts fonts;
    SdlTextLayout layout(fonts);
    for (const Sample& s : SAMPLES) {
        TextStyle style;
        style.fontSize = 32;
        const Vector2 oneLine = layout.Measure(s.text, style);
        // At 60% of its one-line width a sentence can't fit on one line, so at least two are
        // needed; a 500-pixel line would get 300.
        style.wrapWidth = oneLine.x * 0.6f;
        const Vector2 wrapped = layout.Measure(s.text, style);
        EXPECT_LE(wrapped.x, style.wrapWidth) << s.language;
        // One pixel of slack allows for rounding in the line height.
        EXPECT_GE(wrapped.y, 2 * oneLine.y - 1) << s.language;
        SDL_Surface* surface = layout.Render(s.text, style, 0, 0);
        ASSERT_NE(surface, nullptr) << s.language;
        int inked = 0;
        for (int y = 0; y < surface->h; ++y) {
            // The pitch is the length of a row in bytes and may be more than four times the width,
            // so rows are found by bytes and only then read as 32-bit pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            // Alpha is the top byte. Only pixels more than half opaque count, which leaves out the
            // faint edges of the glyphs.
            for (int x = 0; x < surface->w; ++x) inked += (row[x] >> 24) > 128 ? 1 : 0;
        }
        EXPECT_GT(inked, 300) << s.language;
        // The surface belongs to the caller.
        SDL_FreeSurface(surface);
    }
}

TEST_F(TextTest, BackendMeasuresTextWithRealFontsWhileItLives) {
    TextStyle style;
    style.fontSize = 40;
    // No target exists yet, so this is the built-in estimate, kept to compare with at the end.
    const Vector2 estimate = TextMeasure::Measure("iiiiiiiiii", style);
    auto realWidths = [&] {
        // Real glyph widths, unlike the estimate's equal ones.
        return TextMeasure::Measure("iiiiiiiiii", style).x < TextMeasure::Measure("WWWWWWWWWW", style).x / 2;
    };
    {
        SdlOffscreenTarget window(64, 64);
        ASSERT_TRUE(window.Valid());
        EXPECT_TRUE(realWidths());
        const Vector2 w = TextMeasure::Measure("W", style);
        EXPECT_EQ(TextMeasure::Measure("W", style), w);  // one character: from the cache the second time
        EXPECT_GT(w.x, TextMeasure::Measure("i", style).x);
        {
            SdlOffscreenTarget screenshot(64, 64);  // a screenshot taken while a window is open
            EXPECT_TRUE(realWidths());
        }
        // Closing the inner target must leave the outer one's fonts in use, not fall back to the
        // estimate.
        EXPECT_TRUE(realWidths());
    }
    EXPECT_EQ(TextMeasure::Measure("iiiiiiiiii", style), estimate);
}

TEST_F(TextTest, SteadyFramesDrawTextFromTheCacheAndOldRunsMakeRoom) {
    SdlOffscreenTarget target(540, 960);
    ASSERT_TRUE(target.Valid());
    DrawList list;
    TextStyle style;
    style.effect = TextEffect::Shadow;
    for (const Sample& s : SAMPLES) list.AddText({0, 0, DrawSpace::Screen}, s.text, {10, 900}, style);
    list.Sort();
    target.Backend().Draw(list);
    const int afterFirst = target.Backend().TextCache().Rasterised();
    // Each run is rasterised once although its shadow and fill are drawn separately: 8 runs, 16
    // draw calls.
    EXPECT_EQ(afterFirst, 8);
    EXPECT_EQ(target.Backend().LastFrame().drawCalls, 16);  // shadow and fill per run
    for (int frame = 0; frame < 3; ++frame) target.Backend().Draw(list);
    EXPECT_EQ(target.Backend().TextCache().Rasterised(), afterFirst);

    DrawList many;
    // Every string is different, so no two can share an entry, and ten more than fit forces older
    // runs out.
    for (int i = 0; i < SdlTextCache::DEFAULT_CAPACITY + 10; ++i) {
        many.AddText({0, 0, DrawSpace::Screen}, "Score " + std::to_string(i), {10, 900}, style);
    }
    many.Sort();
    target.Backend().Draw(many);
    EXPECT_EQ(target.Backend().TextCache().Size(), SdlTextCache::DEFAULT_CAPACITY);
}

}  // namespace
