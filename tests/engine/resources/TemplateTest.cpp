// Object templates by resource path and their instantiation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

using namespace qv;

namespace {
// Runs template builders through the static registry and checks what ends up in the world. The
// journal is the shared record: the builder and each part's Awake append to it, so its order shows
// whether waking happened during or after building. It outlives a single test, so the fixture
// empties it before each one and clears the registry afterwards.
std::vector<std::string> journal;

// On Awake, notes whether the whole template was already there.
class Part : public Component {
public:
    explicit Part(std::string tag_) : tag(std::move(tag_)) {}
    // Climbs to the topmost ancestor below "Stage", then looks down from there. From the turret
    // the walk goes Turret, Hull, Enemy3 and stops, as the next parent is the stage; without that
    // stop "Hull/Turret" would be searched from the wrong object.
    void Awake() override {
        const Transform* root = &transform();
        while (root->Parent() != nullptr && root->Parent()->gameObject().Name() != "Stage")
            root = root->Parent();
        const Transform* turret = root->Find("Hull/Turret");
        // The turret object exists before its Part is added, so finding the object alone would not
        // prove the template complete.
        const bool complete = turret != nullptr && turret->gameObject().GetComponent<Part>() != nullptr;
        journal.push_back(tag + (complete ? ".Awake(complete)" : ".Awake(partial)"));
    }
    std::string tag;
};

class TemplateRegistry : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    void TearDown() override { Resources::Clear(); }
    World world;
};

// The journal entries sit between the steps on purpose: were Awake to run inside AddComponent,
// "ship.Awake(partial)" would come before "built ship".
GameObject* BuildShip(World& w, Transform* parent) {
    GameObject* ship = w.CreateObject("Enemy3", parent);
    ship->AddComponent<Part>("ship");
    journal.push_back("built ship");
    GameObject* hull = w.CreateObject("Hull", &ship->transform());
    hull->AddComponent<Part>("hull");
    GameObject* turret = w.CreateObject("Turret", &hull->transform());
    turret->AddComponent<Part>("turret");
    journal.push_back("built turret");
    return ship;
}
}  // namespace

TEST_F(TemplateRegistry, InstantiateWakesTheHierarchyOnlyOnceItIsComplete) {
    ASSERT_TRUE(Resources::RegisterTemplate("Enemy/EnemyShip/Enemy3", BuildShip));
    GameObject* stage = world.CreateObject("Stage");
    GameObject* ship = Resources::Instantiate("Enemy/EnemyShip/Enemy3", &stage->transform());
    ASSERT_NE(ship, nullptr);
    // Both build entries come first, then the parts wake from parent to child.
    EXPECT_EQ(journal, (std::vector<std::string>{"built ship", "built turret", "ship.Awake(complete)",
                                                 "hull.Awake(complete)", "turret.Awake(complete)"}));
    EXPECT_EQ(ship->transform().Parent(), &stage->transform());
    EXPECT_EQ(Resources::LoadTemplate("Enemy/EnemyShip/Enemy3")->Name(), "Enemy3");
}

TEST_F(TemplateRegistry, ARootBuiltWithoutTheParentIsStillPlacedUnderIt) {
    // Ignores the parent it is handed, so the root starts out unattached and Instantiate has to
    // place it.
    Resources::RegisterTemplate("View/StartView", [](World& w, Transform*) {
        GameObject* view = w.CreateObject("StartView");
        view->transform().SetLocalPosition({0, 2, 0});
        return view;
    });
    GameObject* root = world.CreateObject("UIRoot");
    // The offset tells the two ways of attaching apart: keeping the local position gives (0, 2,
    // 0), while keeping the world position would give (-5, 2, 0).
    root->transform().SetPosition({5, 0, 0});
    GameObject* view = Resources::Instantiate(world, "View/StartView", &root->transform());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform().Parent(), &root->transform());
    EXPECT_EQ(view->transform().LocalPosition(), (Vector3{0, 2, 0}));
}

TEST_F(TemplateRegistry, AMissingTemplateYieldsNoneAndLogsOneErrorPerCall) {
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Enemy/EnemyShip/Enemy99"), nullptr);
    EXPECT_EQ(log.Count("Enemy/EnemyShip/Enemy99"), 1);
    EXPECT_EQ(Resources::Instantiate("Enemy/EnemyShip/Enemy99"), nullptr);
    EXPECT_EQ(Resources::Instantiate(world, "Enemy/EnemyShip/Enemy99"), nullptr);
    // One line from LoadTemplate and one from each Instantiate overload.
    EXPECT_EQ(log.Count("Template not found: Enemy/EnemyShip/Enemy99"), 3);
    EXPECT_FALSE(Resources::HasTemplate("Enemy/EnemyShip/Enemy99"));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(TemplateRegistry, ABuilderThatBuildsNothingIsLogged) {
    Resources::RegisterTemplate("Broken", [](World&, Transform*) -> GameObject* { return nullptr; });
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken built nothing"));
}

TEST_F(TemplateRegistry, UnusablePathsAreRefused) {
    LogCapture log;
    for (const char* path :
         {"", "/Enemy", "Enemy/", "Enemy//Ship", "../Enemy", "Enemy/./Ship", "C:\\Enemy"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::RegisterTemplate(path, BuildShip));
        EXPECT_FALSE(Resources::IsValidPath(path));
    }
    // Seven paths with two calls each leave seven lines, so a bad path is not reported by both
    // calls.
    EXPECT_EQ(log.Count("Not a resource path"), 7);
    EXPECT_TRUE(Resources::IsValidPath("Player/Gun/Gun1"));
}

TEST_F(TemplateRegistry, RegisteringAgainReplacesTheTemplateButNotCopiesAlreadyHeld) {
    Resources::RegisterTemplate("Player/Ship/Ship1",
                                [](World& w, Transform* p) { return w.CreateObject("Old", p); });
    // Taken before the second registration, so it still runs the builder that names its object
    // "Old".
    auto held = Resources::LoadTemplate("Player/Ship/Ship1");
    Resources::RegisterTemplate("Player/Ship/Ship1",
                                [](World& w, Transform* p) { return w.CreateObject("New", p); });
    EXPECT_EQ(Resources::Instantiate("Player/Ship/Ship1")->Name(), "New");
    EXPECT_EQ(Resources::Instantiate(*held)->Name(), "Old");
}
