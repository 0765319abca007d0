// What a UI tree adds to the frame's draw list.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

using namespace qv;
using namespace qv::test;

namespace {

// Builds small widget trees, steps the scene a frame and checks the items that reach the UI
// sorting layer of the render system's last draw list. A test adds widgets, calls Frame to step
// and fetch the list, then hands it to Drawn, which gives pointers to the items in draw order.
// Those pointers lead into the list, so they must be read before it changes. Widget positions are
// units from the screen centre, which the expected values put at pixel (540, 960).
class UIDrawTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so these names are registered again even
    // after a test has cleared the registries.
    UIDrawTest() {
        Textures::Create("ui-test-back", Image(4, 4));
        Textures::Create("ui-test-front", Image(4, 4));
        Textures::Create("ui-test-row", Image(4, 4));
    }
    const DrawList& Frame() {
        scene.Step();
        return scene.world.FindSystem<RenderSystem>()->LastList();
    }
    // The UI items of the list in draw order.
    std::vector<const DrawItem*> Drawn(const DrawList& list) {
        std::vector<const DrawItem*> out;
        for (std::uint32_t i : list.Sorted()) {
            // Other layers can share the frame's list, so the counts in the tests hold for UI
            // items alone.
            if (list.Items()[i].sortingLayer == SortingLayers::Find("UI")) out.push_back(&list.Items()[i]);
        }
        return out;
    }
    UISprite* Sprite(const std::string& name, const std::string& sprite, Transform* parent, Vector2 at,
                     int depth) {
        UISprite* s = scene.Add<UISprite>(name, parent, at, {100, 50}, depth, false);
        s->SetSpriteName(sprite);
        return s;
    }
    UITestScene scene;
};

TEST_F(UIDrawTest, WidgetsGoOutInDepthOrderInScreenPixels) {
    // The front sprite is created first, so creation order cannot produce the expected result.
    Sprite("Front", "ui-test-front", nullptr, {0, 0}, 2);
    Sprite("Back", "ui-test-back", nullptr, {10, 20}, 0);
    UILabel* label = scene.Add<UILabel>("Score", nullptr, {0, 100}, {400, 30}, 1, false);
    label->SetFontSize(30);
    label->SetPivot(UIPivot::Left);
    label->SetText("HP [FF0000]low[-]");
    label->SetAlpha(0.5f);
    const DrawList& list = Frame();
    const auto drawn = Drawn(list);
    // Two sprites and two text runs: the colour tag splits the label into "HP " and "low".
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0]->texture, Textures::IdOf("ui-test-back"));
    EXPECT_EQ(drawn[1]->kind, DrawKind::Text);
    EXPECT_EQ(drawn[2]->kind, DrawKind::Text);
    EXPECT_EQ(drawn[3]->texture, Textures::IdOf("ui-test-front"));
    EXPECT_EQ(drawn[0]->space, DrawSpace::Screen);
    // The back sprite: 100 x 50 around (10, 20) units, one pixel each, from the screen centre.
    const auto corners = list.VerticesOf(*drawn[0]);
    // The corners work out as (500, 955) here and (600, 1005) for the opposite one.
    EXPECT_EQ(corners[0].position, (Vector2{540 + 10 - 50, 960 + 20 - 25}));
    EXPECT_EQ(corners[2].position, (Vector2{540 + 10 + 50, 960 + 20 + 25}));
    // The label: one run per colour, placed by their top-left, with the label's alpha.
    const TextRun& plain = list.TextOf(*drawn[1]);
    const TextRun& red = list.TextOf(*drawn[2]);
    EXPECT_EQ(list.StringOf(plain), "HP ");
    EXPECT_EQ(list.StringOf(red), "low");
    // The Left pivot puts (0, 100) at the middle of the left edge, so the top is half the height
    // of 30 further up, at 1075.
    EXPECT_EQ(plain.position, (Vector2{540, 960 + 100 + 15}));
    // The red run starts after the three characters of "HP ", each 0.55 of the font size wide: 540
    // + 3 * 16.5 = 589.5.
    EXPECT_FLOAT_EQ(red.position.x, 540 + 3 * 0.55f * 30);
    EXPECT_EQ(red.style.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(plain.style.color, (Color{1, 1, 1, 0.5f}));
    EXPECT_FLOAT_EQ(plain.style.fontSize, 30);
}

TEST_F(UIDrawTest, ClippedRowsAreCutToThePanelOrLeftOut) {
    GameObject* list = scene.world.CreateObject("List", &scene.rootObject->transform());
    auto* panel = list->AddComponent<UIPanel>();
    // The region is a centre and a size, so it spans y -100 to 100. The rows are 50 high: Edge
    // covers 75 to 125 and is cut, Outside covers 375 to 425 and is dropped.
    panel->SetBaseClipRegion({0, 0, 400, 200});
    Sprite("Inside", "ui-test-row", &list->transform(), {0, 0}, 0);
    Sprite("Edge", "ui-test-row", &list->transform(), {0, 100}, 0);
    Sprite("Outside", "ui-test-row", &list->transform(), {0, 400}, 0);
    Sprite("Unclipped", "ui-test-front", nullptr, {0, 400}, 0);
    const DrawList& frame = Frame();
    int rows = 0;
    for (const DrawItem* item : Drawn(frame)) {
        if (item->texture == Textures::IdOf("ui-test-row")) {
            ++rows;
            // A clip of -1 means no clip, so this must stop the test before the value is used as
            // an index.
            ASSERT_GE(item->clip, 0);
            EXPECT_EQ(frame.Clips()[item->clip], (Rect{540 - 200, 960 - 100, 400, 200}));
        } else {
            EXPECT_EQ(item->clip, -1);
        }
    }
    EXPECT_EQ(rows, 2);  // the row wholly outside is not drawn

    // Scrolling the panel's clip moves what is cut away.
    panel->SetClipOffset({0, 400});
    rows = 0;
    for (const DrawItem* item : Drawn(Frame()))
        rows += item->texture == Textures::IdOf("ui-test-row") ? 1 : 0;
    EXPECT_EQ(rows, 1);
}

TEST_F(UIDrawTest, FilledAndTransparentPicturesDrawWhatShows) {
    UITexture* bar = scene.Add<UITexture>("Bar", nullptr, {0, 0}, {200, 20}, 0, false);
    bar->SetTextureName("ui-test-row");
    bar->SetFillAmount(0.25f);
    Sprite("Gone", "ui-test-back", nullptr, {0, 0}, 1)->SetAlpha(0);
    scene.Add<UISprite>("NoSprite", nullptr, {0, 0}, {10, 10}, 2, false)->SetSpriteName("not-registered");
    const DrawList& frame = Frame();
    const auto drawn = Drawn(frame);
    // Just the bar remains: a sprite with zero alpha and one whose name finds nothing add no item
    // at all.
    ASSERT_EQ(drawn.size(), 1u);
    const auto v = frame.VerticesOf(*drawn[0]);
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 50);  // a quarter of 200
    // The texture coordinate stops at a quarter too, so the picture is cut off rather than
    // squeezed into the shorter bar.
    EXPECT_FLOAT_EQ(v[1].uv.x, 0.25f);
}

// A widget keeps the sprite it found between frames: it must still show what
// its names name now, whatever was registered, shadowed or forgotten since.
TEST_F(UIDrawTest, ASpriteShowsWhatItsNameFindsNowAfterAtlasesChange) {
    const TextureId first = Textures::Create("ui-test-sheet-1", Image(8, 8));
    const TextureId second = Textures::Create("ui-test-sheet-2", Image(8, 8));
    UISprite* icon = Sprite("Icon", "ui-test-icon", nullptr, {0, 0}, 0);
    // Steps a new frame on each call, and gives 0 unless exactly one item was drawn, so 0 stands
    // for an icon that shows nothing.
    auto shown = [&]() -> TextureId {
        const auto drawn = Drawn(Frame());
        return drawn.size() == 1 ? drawn[0]->texture : 0;
    };
    EXPECT_EQ(shown(), 0u) << "not registered yet";
    Sprites::CreateAtlas("ui-test-atlas-1", first).Add("ui-test-icon", {0, 0, 4, 4});
    EXPECT_EQ(shown(), first);
    Sprites::CreateAtlas("ui-test-atlas-2", second).Add("ui-test-icon", {0, 0, 4, 4});
    EXPECT_EQ(shown(), second) << "the newest atlas wins";
    icon->SetAtlasName("ui-test-atlas-1");
    EXPECT_EQ(shown(), first) << "its own atlas once named";
    icon->SetAtlasName("");
    icon->SetSpriteName("ui-test-back");
    EXPECT_EQ(shown(), Textures::IdOf("ui-test-back")) << "a whole texture by name";
    // The icon shows a whole texture by now, not an atlas entry, so the textures are cleared along
    // with the atlases. GetSprite is then asked without another frame, so the lookup itself has to
    // notice the loss.
    Sprites::Clear();
    Textures::Clear();
    EXPECT_EQ(icon->GetSprite(), nullptr) << "forgotten";
}

}  // namespace
