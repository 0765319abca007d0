// A UI root keeps its sorted draw list between frames: every change that
// decides what is drawn, in which order and under which clip must still show
// in the very next frame, and a steady tree must cost no allocation.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "UITestScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;
using namespace qv::test;

namespace {

// The tree every case starts from:
//   root
//     Back (sprite "a", depth 0)
//     Group (panel depth 0, no clip) - Left (sprite "b", depth 1), Right (sprite "c", depth 1)
//     Front (sprite "d", depth 2) - Badge (label, depth 3)
//     Dialog (panel depth 5, alpha 1) - Window (sprite "e", depth 0)
struct Tree {
    explicit Tree(UITestScene& scene) {
        back = Sprite(scene, "Back", "kept-a", nullptr, {0, 0}, 0);
        group = scene.world.CreateObject("Group", &scene.rootObject->transform());
        groupPanel = group->AddComponent<UIPanel>();
        left = Sprite(scene, "Left", "kept-b", &group->transform(), {-300, 0}, 1);
        right = Sprite(scene, "Right", "kept-c", &group->transform(), {300, 0}, 1);
        front = Sprite(scene, "Front", "kept-d", nullptr, {0, 300}, 2);
        badge = scene.Add<UILabel>("Badge", &front->transform(), {0, 0}, {200, 30}, 3, false);
        badge->SetText("7");
        dialog = scene.world.CreateObject("Dialog", &scene.rootObject->transform());
        dialogPanel = dialog->AddComponent<UIPanel>();
        dialogPanel->SetDepth(5);
        window = Sprite(scene, "Window", "kept-e", &dialog->transform(), {0, -300}, 0);
    }
    static UISprite* Sprite(UITestScene& scene, const std::string& name, const std::string& sprite,
                            Transform* parent, Vector2 at, int depth) {
        UISprite* s = scene.Add<UISprite>(name, parent, at, {100, 50}, depth, false);
        s->SetSpriteName(sprite);
        return s;
    }
    UISprite *back, *left, *right, *front, *window;
    UILabel* badge;
    GameObject *group, *dialog;
    UIPanel *groupPanel, *dialogPanel;
};

class UIKeptDrawOrderTest : public ::testing::Test {
protected:
    UIKeptDrawOrderTest() {
        for (const char* name : {"kept-a", "kept-b", "kept-c", "kept-d", "kept-e"})
            Textures::Create(name, Image(4, 4));
    }
    // The UI items of the next frame, in draw order: picture, clip, alpha, place.
    static std::string NextFrame(UITestScene& scene) {
        scene.Step();
        const DrawList& list = scene.world.FindSystem<RenderSystem>()->LastList();
        std::string out;
        char line[160];
        for (std::uint32_t i : list.Sorted()) {
            const DrawItem& item = list.Items()[i];
            if (item.sortingLayer != SortingLayers::Find("UI")) continue;
            std::string clip = "-";
            if (item.clip >= 0) {
                const Rect& r = list.Clips()[item.clip];
                std::snprintf(line, sizeof line, "%g,%g,%g,%g", r.x, r.y, r.width, r.height);
                clip = line;
            }
            if (item.kind == DrawKind::Text) {
                const TextRun& run = list.TextOf(item);
                std::snprintf(line, sizeof line, "text '%s' clip %s alpha %g at %g,%g\n",
                              std::string(list.StringOf(run)).c_str(), clip.c_str(), run.style.color.a,
                              run.position.x, run.position.y);
            } else {
                const DrawVertex& v = list.VerticesOf(item)[0];
                std::snprintf(line, sizeof line, "texture %u clip %s alpha %d at %g,%g\n", item.texture,
                              clip.c_str(), static_cast<int>(v.color.a), v.position.x, v.position.y);
            }
            out += line;
        }
        return out;
    }
    // What a root that keeps nothing draws of the tree as it stands: a root
    // enabled afresh walks and sorts its tree again.
    static std::string FreshFrame(UITestScene& scene) {
        scene.root->SetEnabled(false);
        scene.root->SetEnabled(true);
        return NextFrame(scene);
    }
};

struct Change {
    const char* what;
    std::function<void(UITestScene&, Tree&)> apply;
    std::function<void(Tree&)> prepare = nullptr;  // set up before the first kept frame
};

TEST_F(UIKeptDrawOrderTest, EveryChangeThatDecidesTheDrawShowsInTheNextFrame) {
    const Change changes[] = {
        {"an object deactivated", [](UITestScene&, Tree& t) { t.left->gameObject().SetActive(false); }},
        {"a parent deactivated", [](UITestScene&, Tree& t) { t.group->SetActive(false); }},
        {"a widget disabled", [](UITestScene&, Tree& t) { t.right->SetEnabled(false); }},
        {"a widget's depth", [](UITestScene&, Tree& t) { t.back->SetDepth(4); }},
        {"a panel's depth", [](UITestScene&, Tree& t) { t.groupPanel->SetDepth(9); }},
        {"a panel starts clipping",
         [](UITestScene&, Tree& t) {
             t.groupPanel->SetBaseClipRegion({-300, 0, 200, 200});
             t.groupPanel->SetClipping(UIClipping::HardClip);
         }},
        {"a widget moved under another parent",
         [](UITestScene&, Tree& t) { t.back->transform().SetParent(&t.dialog->transform()); }},
        {"a sibling moved first", [](UITestScene&, Tree& t) { t.right->transform().SetSiblingIndex(0); }},
        {"a widget added to an object",
         [](UITestScene&, Tree& t) {
             auto* extra = t.group->AddComponent<UISprite>();
             extra->SetSpriteName("kept-a");
             extra->SetDepth(1);
         }},
        {"a new object under the root",
         [](UITestScene& s, Tree&) { Tree::Sprite(s, "Late", "kept-e", nullptr, {0, 500}, 1); }},
        {"a widget destroyed", [](UITestScene& s, Tree& t) { s.world.Destroy(t.front); }},
        {"an object destroyed", [](UITestScene& s, Tree& t) { s.world.Destroy(t.dialog); }},
        {"a widget's alpha", [](UITestScene&, Tree& t) { t.window->SetAlpha(0.5f); }},
        {"a parent widget's alpha", [](UITestScene&, Tree& t) { t.front->SetAlpha(0.25f); }},
        {"a panel's alpha", [](UITestScene&, Tree& t) { t.dialogPanel->SetAlpha(0.5f); }},
        {"a panel faded out", [](UITestScene&, Tree& t) { t.groupPanel->SetAlpha(0); }},
        // The tree stands still; only what the panel cuts moves.
        {"a clip region moved", [](UITestScene&, Tree& t) { t.groupPanel->SetClipOffset({300, 0}); },
         [](Tree& t) { t.groupPanel->SetBaseClipRegion({0, 0, 1000, 200}); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        UITestScene scene;
        Tree tree(scene);
        if (change.prepare) change.prepare(tree);
        const std::string before = NextFrame(scene);
        ASSERT_EQ(NextFrame(scene), before);  // the kept list draws the same
        change.apply(scene, tree);
        const std::string after = NextFrame(scene);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, FreshFrame(scene));
    }
}

TEST_F(UIKeptDrawOrderTest, ASteadyTreeAndAFadingPanelDrawWithoutAllocating) {
    UITestScene scene;
    Tree tree(scene);
    scene.Step(3);
    AllocationCounter counter;
    for (int frame = 0; frame < 30; ++frame) {
        tree.dialogPanel->SetAlpha(1.0f - static_cast<float>(frame) / 30.0f);
        scene.Step();
    }
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
