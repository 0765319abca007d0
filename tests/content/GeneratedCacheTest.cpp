// The generated-asset cache: a cold run stores, a warm run reads back the
// same thing, and a damaged, cut, foreign or misplaced entry is rebuilt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/procedural/CachedArt.h"
#include "content/procedural/GeneratedCache.h"
#include "content/sounds/ClipCache.h"
#include "tests/support/TempFolder.h"

using namespace qv::procedural;

namespace {
namespace fs = std::filesystem;

// Runs CachedClip and CachedImage against a temporary folder and tells a cache hit from a rebuild
// by counting how often the maker function ran. Clip raises made whenever the cache calls back, so
// a count that stands still means the stored entry was used. The cache's folder, switch and
// counters are shared by the process: SetUp sets all three before each test, and TearDown puts
// back the folder and the switch.
class GeneratedCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache::SetFolder(folder.Path());
        cache::SetEnabled(true);
        cache::ResetStats();
    }
    void TearDown() override {
        cache::ResetFolder();
        cache::SetEnabled(true);
    }
    // Makes a clip of `frames` samples and counts how often it had to.
    std::shared_ptr<qv::AudioClip> Clip(const std::string& path, int frames = 1000) {
        // Only path goes to CachedClip, not frames, so a second call with the same path and
        // another length does not by itself ask for a new clip.
        return quelvar::content::CachedClip(path, [&] {
            ++made;
            auto clip = std::make_shared<qv::AudioClip>();
            clip->name = path;
            for (int i = 0; i < frames; ++i) clip->samples.push_back(static_cast<float>(i % 97) / 97.0f);
            return clip;
        });
    }
    fs::path OnlyEntry(const std::string& kind) const {
        fs::path found;
        int count = 0;
        // Keeps the last entry seen, which is the only one when the count is 1. A missing
        // subfolder makes the iterator throw, which also fails the test.
        for (const auto& e : fs::directory_iterator(folder.Path() / kind)) found = e.path(), ++count;
        EXPECT_EQ(count, 1);
        return found;
    }
    qv::test::TempFolder folder;
    int made = 0;
};

TEST_F(GeneratedCacheTest, AColdRunStoresAndAWarmRunReadsTheSameClipBack) {
    const auto first = Clip("Sound/Test");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cache::Stats().written, 1);
    const auto second = Clip("Sound/Test");
    EXPECT_EQ(made, 1);  // read back, not made again
    EXPECT_EQ(cache::Stats().hits, 1);
    EXPECT_EQ(second->name, "Sound/Test");
    EXPECT_EQ(second->sampleRate, first->sampleRate);
    EXPECT_EQ(second->samples, first->samples);
    // Another name is another recipe.
    Clip("Sound/Other");
    EXPECT_EQ(made, 2);
}

TEST_F(GeneratedCacheTest, ADamagedCutOrForeignEntryIsRebuilt) {
    struct Case {
        const char* what;
        void (*spoil)(const fs::path&);
    } cases[] = {
        {"a flipped bit in the samples",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(200);
             f.put('\x55');
         }},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"empty", [](const fs::path& p) { fs::resize_file(p, 0); }},
        {"not an entry", [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << "GIF89a and more text here"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without entries, so OnlyEntry finds just the one stored next. The
        // folder itself goes too, and the cache has to create it again.
        fs::remove_all(folder.Path());
        made = 0;
        const auto good = Clip("Sound/Test");
        const fs::path entry = OnlyEntry("sound");
        c.spoil(entry);
        // Dropping the counts of the first store leaves rebuilt to show the spoilt read alone.
        cache::ResetStats();
        const auto again = Clip("Sound/Test");
        // One call made the good clip and one replaced the spoilt entry; a total of 1 would mean
        // the damaged file had been accepted.
        EXPECT_EQ(made, 2);  // made again, not misread
        EXPECT_EQ(cache::Stats().rebuilt, 1);
        EXPECT_EQ(again->samples, good->samples);
        // The fresh entry is whole: the next run reads it.
        Clip("Sound/Test");
        EXPECT_EQ(made, 2);
    }
}

TEST_F(GeneratedCacheTest, AnEntryUnderAnotherRecipesNameIsNotTaken) {
    Clip("Sound/A", 500);
    const fs::path a = OnlyEntry("sound");
    const cache::Key keyB = cache::MakeKey("sound", "Sound/B", "Sound/B", quelvar::content::SOUND_GENERATOR_VERSION);
    // The copied file is whole and undamaged; only its name belongs to B. The entry's contents
    // must therefore give away that it was stored for A.
    fs::copy_file(a, folder.Path() / "sound" / (keyB.Hex() + ".bin"));
    made = 0;
    const auto b = Clip("Sound/B", 700);
    EXPECT_EQ(made, 1);
    // The lengths differ on purpose: 500 frames here would mean A's clip had been returned for B.
    EXPECT_EQ(b->Frames(), 700);
}

TEST_F(GeneratedCacheTest, PicturesRoundTripAndADisabledCacheWritesNothing) {
    int drawn = 0;
    auto draw = [&] {
        ++drawn;
        qv::Image image(5, 3);
        // 5 by 3 pixels of four bytes make 60 values; the last, 59 * 7 = 413, wraps to 157 in a
        // byte.
        for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
        return image;
    };
    const qv::Image first = CachedImage("Test 5x3", draw);
    const qv::Image second = CachedImage("Test 5x3", draw);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(second.width, 5);
    EXPECT_EQ(second.rgba, first.rgba);

    cache::SetEnabled(false);
    fs::remove_all(folder.Path());
    CachedImage("Test 5x3", draw);
    CachedImage("Test 5x3", draw);
    // One drawing from the enabled cache plus two while disabled, where the second call finds
    // nothing stored by the first.
    EXPECT_EQ(drawn, 3);
    EXPECT_FALSE(fs::exists(folder.Path() / "picture"));
}

TEST_F(GeneratedCacheTest, AnUnwritableFolderOnlyCostsTheCache) {
    // On Linux /proc is a virtual file system in which ordinary folders cannot be created, so
    // storing fails while the clip must still arrive.
    cache::SetFolder("/proc/quelvar-cannot-be-here");
    const auto clip = Clip("Sound/Test");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 1000);
    EXPECT_EQ(cache::Stats().written, 0);
}

}  // namespace
