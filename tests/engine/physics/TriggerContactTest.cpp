// Trigger contacts: reported once per new contact, to both sides, with the
// layer matrix, enable state and destruction inside callbacks respected.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;
using qv::test::MakeBox;
using qv::test::MakeCircle;
using qv::test::StepOnce;
using qv::test::TriggerLog;

// Two circles of radius 0.5 touch while their centres are less than 1 apart, so B's x alone
// decides whether there is a contact.
TEST(TriggerContact, NewContactReachesBothSidesOnceAndReentryCountsAgain) {
    World world;
    GameObject* a = MakeCircle(world, "A", {0, 0}, 0.5f);
    GameObject* b = MakeCircle(world, "B", {3, 0}, 0.5f);
    auto* logA = a->AddComponent<TriggerLog>();
    auto* logB = b->AddComponent<TriggerLog>();
    struct Frame {
        float bx;
        std::size_t heard;  // contacts each side has heard of after the frame
    };
    // The counts are running totals. 0.9 starts the first contact, which lasts through 0.5, 0.0
    // and 0.6 without a new report; 1.5 ends it, 0.8 starts the second, and 0.2 after 5.0 the
    // third. A repeated or a lost report would upset every later row too.
    const Frame script[] = {{3.0f, 0}, {1.2f, 0}, {0.9f, 1}, {0.5f, 1}, {0.0f, 1}, {0.6f, 1},
                            {1.5f, 1}, {0.8f, 2}, {0.8f, 2}, {5.0f, 2}, {0.2f, 3}};
    for (const Frame& f : script) {
        b->transform().SetPosition({f.bx, 0});
        StepOnce(world);
        EXPECT_EQ(logA->heard.size(), f.heard) << "B at x = " << f.bx;
        EXPECT_EQ(logB->heard.size(), f.heard) << "B at x = " << f.bx;
    }
    // Each side is handed the other's collider, so the names have to come out crossed.
    EXPECT_EQ(logA->heard.front(), "B");
    EXPECT_EQ(logB->heard.front(), "A");
}

TEST(TriggerContact, EveryActiveEnabledComponentOfEachSideHearsIt) {
    World world;
    GameObject* a = MakeCircle(world, "A", {0, 0}, 0.5f);
    GameObject* b = MakeCircle(world, "B", {0.5f, 0}, 0.5f);
    auto* first = a->AddComponent<TriggerLog>();
    auto* second = a->AddComponent<TriggerLog>();
    auto* muted = a->AddComponent<TriggerLog>();
    // Only this component is disabled. Its object and collider still take part, as the two logs
    // beside it show by hearing the contact.
    muted->SetEnabled(false);
    auto* other = b->AddComponent<TriggerLog>();
    StepOnce(world);
    EXPECT_EQ(first->heard.size(), 1u);
    EXPECT_EQ(second->heard.size(), 1u);
    EXPECT_TRUE(muted->heard.empty());
    EXPECT_EQ(other->heard.size(), 1u);
}

// Exact shape tests, through colliders placed, scaled and turned by their transforms.
TEST(TriggerContact, ShapesTouchExactlyNotByTheirBounds) {
    struct Case {
        const char* what;
        // The names are fixed because the loop finds "A" by name to attach its log.
        std::function<void(World&)> build;  // builds "A" and "B"
        bool touch;
    };
    const Case cases[] = {
        {"circles just overlapping",
         [](World& w) {
             MakeCircle(w, "A", {0, 0}, 0.5f);
             // The radii add up to 1.0: centres 0.99 apart overlap, and 1.01 in the next case do
             // not.
             MakeCircle(w, "B", {0.99f, 0}, 0.5f);
         },
         true},
        {"circles just apart",
         [](World& w) {
             MakeCircle(w, "A", {0, 0}, 0.5f);
             MakeCircle(w, "B", {1.01f, 0}, 0.5f);
         },
         false},
        {"circle against box side",
         [](World& w) {
             MakeCircle(w, "A", {0, 0}, 0.5f);
             // The box's left side is at 0.99 - 0.5 = 0.49, just inside the circle's edge at 0.5.
             MakeBox(w, "B", {0.99f, 0}, {1, 1});
         },
         true},
        {"circle near box corner, bounds overlap",
         [](World& w) {
             MakeCircle(w, "A", {0, 0}, 0.5f);
             // The box's nearest corner is at (0.4, 0.4), 0.566 from the circle's centre and so
             // beyond its radius of 0.5, though the circle's bounds reach 0.5 on both axes.
             MakeBox(w, "B", {0.9f, 0.9f}, {1, 1});
         },
         false},
        {"circle over box corner",
         [](World& w) {
             MakeCircle(w, "A", {0, 0}, 0.5f);
             // Here the corner is at (0.3, 0.3), 0.424 from the centre, so it lies inside the
             // circle.
             MakeBox(w, "B", {0.8f, 0.8f}, {1, 1});
         },
         true},
        {"turned box tip reaches",
         [](World& w) {
             MakeBox(w, "A", {0, 0}, {1, 1});
             // Turned by 45 degrees, the box reaches 0.707 from its centre instead of 0.5. Its tip
             // is at 1.2 - 0.707 = 0.493, inside A's side at 0.5; from 1.25 in the next case it
             // gets only to 0.543.
             MakeBox(w, "B", {1.2f, 0}, {1, 1}, 45);
         },
         true},
        {"turned box tip short",
         [](World& w) {
             MakeBox(w, "A", {0, 0}, {1, 1});
             MakeBox(w, "B", {1.25f, 0}, {1, 1}, 45);
         },
         false},
        {"diamond and box, bounds overlap",
         [](World& w) {
             MakeBox(w, "A", {0, 0}, {1, 1}, 45);
             // The diamond covers the points where |x| + |y| is at most 0.707. B's nearest corner
             // (0.45, 0.45) adds up to 0.9, so they are apart, although the diamond's bounds reach
             // 0.707 on both axes.
             MakeBox(w, "B", {0.95f, 0.95f}, {1, 1});
         },
         false},
        {"circle and turned box, bounds overlap",
         [](World& w) {
             MakeBox(w, "A", {0, 0}, {2, 0.2f}, 45);
             // The bar lies along the rising diagonal and the circle's centre is 0.849 from that
             // line, far more than the bar's half thickness 0.1 plus the radius 0.3. Turned the
             // wrong way, the bar would run straight through the circle, so this also checks the
             // sense of rotation.
             MakeCircle(w, "B", {0.6f, -0.6f}, 0.3f);
         },
         false},
        {"circle grows with the larger scale",
         [](World& w) {
             // The x scale of 2 makes the radius 1.0, so the circles reach 1.5 against a distance
             // of 1.4. With the smaller scale they would reach 1.0 and miss.
             MakeCircle(w, "A", {0, 0}, 0.5f)->transform().SetLocalScale({2, 1, 1});
             MakeCircle(w, "B", {1.4f, 0}, 0.5f);
         },
         true},
        {"box stretched by scale",
         [](World& w) {
             // Half the height becomes 0.5 * 3 = 1.5, past the circle's lowest point at 1.9 - 0.5
             // = 1.4.
             MakeBox(w, "A", {0, 0}, {1, 1})->transform().SetLocalScale({1, 3, 1});
             MakeCircle(w, "B", {0, 1.9f}, 0.5f);
         },
         true},
        {"offset moves the shape",
         [](World& w) {
             // The offset puts A's circle at (2, 0), 0.5 from B's centre with radii adding up to
             // 0.6. Without it the centres would be over 2 apart.
             MakeCircle(w, "A", {0, 0}, 0.3f)->GetComponent<CircleCollider2D>()->SetOffset({2, 0});
             MakeCircle(w, "B", {2, 0.5f}, 0.3f);
         },
         true},
        {"offset turns with the parent",
         [](World& w) {
             GameObject* parent = w.CreateObject("Parent");
             parent->transform().SetRotationZ(90);
             GameObject* a = MakeCircle(w, "A", {0, 0}, 0.3f);
             // Passing false keeps A's local placement, so the parent's turn of 90 degrees carries
             // over to it and to its offset.
             a->transform().SetParent(&parent->transform(), false);
             a->GetComponent<CircleCollider2D>()->SetOffset({2, 0});  // now at (0, 2)
             // B waits where the offset would point if it ignored the parent's rotation, so a
             // contact here would mean the turn was lost.
             MakeCircle(w, "B", {2, 0}, 0.3f);
         },
         false},
    };
    for (const Case& c : cases) {
        World world;
        c.build(world);
        auto* log = world.Find("A")->AddComponent<TriggerLog>();
        StepOnce(world);
        // One step in a new world: a touching pair is a new contact and is heard once, and a pair
        // that is apart leaves the log empty.
        EXPECT_EQ(log->heard.size(), c.touch ? 1u : 0u) << c.what;
    }
}

TEST(TriggerContact, LayerMatrixDecidesWhoMeets) {
    struct Case {
        int layerA, layerB;
        int ignoreX, ignoreY;  // a layer pair made blind to each other, -1 for none
        bool touch;
    };
    // The pair is ignored whichever way round it is named, as 8/9 and 9/8 show. A layer can be
    // blind to itself, and ignoring 8/8 must leave 8/9 alone. Layer 31 is the top bit of a 32-bit
    // mask.
    const Case cases[] = {
        {0, 0, -1, -1, true}, {8, 9, -1, -1, true}, {8, 9, 8, 9, false},   {8, 9, 9, 8, false},
        {8, 8, 8, 8, false},  {8, 9, 8, 8, true},   {31, 0, 0, 31, false},
    };
    for (const Case& c : cases) {
        // Ignored pairs must not outlive their world: the sixth row expects 8 and 9 to meet after
        // two earlier rows made them blind to each other.
        World world;
        GameObject* a = MakeCircle(world, "A", {0, 0}, 0.5f, c.layerA);
        // The circles are 0.5 apart with radii adding up to 1.0, so they always overlap and the
        // layers alone decide.
        MakeCircle(world, "B", {0.5f, 0}, 0.5f, c.layerB);
        if (c.ignoreX >= 0) Physics2D::IgnoreLayerCollision(c.ignoreX, c.ignoreY);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.layerA, c.layerB), !c.touch);
        auto* log = a->AddComponent<TriggerLog>();
        StepOnce(world);
        EXPECT_EQ(log->heard.size(), c.touch ? 1u : 0u)
            << "layers " << c.layerA << "/" << c.layerB << " ignoring " << c.ignoreX << "/" << c.ignoreY;
    }
}

TEST(TriggerContact, DisabledColliderAndInactiveObjectTakeNoPartUntilBack) {
    World world;
    GameObject* a = MakeCircle(world, "A", {0, 0}, 0.5f);
    GameObject* b = MakeCircle(world, "B", {0.5f, 0}, 0.5f);
    GameObject* parent = world.CreateObject("Parent");
    GameObject* c = MakeCircle(world, "C", {-0.5f, 0}, 0.5f);
    c->transform().SetParent(&parent->transform());
    auto* log = a->AddComponent<TriggerLog>();
    b->GetComponent<CircleCollider2D>()->SetEnabled(false);
    // C's own active flag is not touched; it has to drop out because its parent is inactive.
    parent->SetActive(false);
    for (int i = 0; i < 3; ++i) StepOnce(world);
    EXPECT_TRUE(log->heard.empty());
    // Only A is counted: a disabled collider and one under an inactive parent leave the physics
    // altogether instead of staying on as members that are skipped.
    EXPECT_EQ(world.System<PhysicsWorld2D>().ColliderCount(), 1);

    b->GetComponent<CircleCollider2D>()->SetEnabled(true);  // overlapping already: a new contact
    StepOnce(world);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"B"}));
    parent->SetActive(true);
    StepOnce(world);
    // The whole list is compared, so this also shows that B, still in contact, is not reported
    // again when C arrives.
    EXPECT_EQ(log->heard, (std::vector<std::string>{"B", "C"}));

    // Leaving for one step, even without moving, ends the contact.
    b->SetActive(false);
    StepOnce(world);
    b->SetActive(true);
    StepOnce(world);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"B", "C", "B"}));
}

namespace {
// Does something drastic when it hears of a contact.
class Rampage : public Component {
public:
    enum Mode { DESTROY_OTHER_NOW, DESTROY_SELF_NOW, DESTROY_OTHER_LATER, DISABLE_OTHER, GROW };
    // The tally belongs to the test and is shared by all components built with it, so counts
    // survive the components that made them.
    Rampage(Mode m, int& tally) : mode(m), heard(tally) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        // Counted before anything else, because in DESTROY_SELF_NOW this component no longer
        // exists after the switch.
        ++heard;
        GameObject& go = other.gameObject();
        switch (mode) {
            case DESTROY_OTHER_NOW:
                world().DestroyImmediate(&go);
                break;
            case DESTROY_SELF_NOW:
                // This destroys the object whose method is running, so nothing after it may touch
                // a member; the case just breaks and returns.
                world().DestroyImmediate(&gameObject());
                break;
            case DESTROY_OTHER_LATER:
                // Unlike DestroyImmediate, this leaves the object in place for the rest of the
                // delivery: the table expects a target to hear all 20 bullets even when each side
                // destroys the other this way.
                world().Destroy(&go);
                break;
            case DISABLE_OTHER:
                go.SetActive(false);
                break;
            case GROW:  // components added mid-delivery grow the list being walked
                for (int i = 0; i < 8; ++i) gameObject().AddComponent<TriggerLog>();
                break;
        }
    }
    Mode mode;
    int& heard;  // outlives the component, which may destroy itself
};
}  // namespace

TEST(TriggerContact, CallbacksMayDestroyDisableOrAddWhileContactsAreDelivered) {
    struct Case {
        Rampage::Mode target, bullets;
        int targetHears;     // of the 20 bullets overlapping it; -1 where the delivery order decides
        int targetSurvives;  // 1, 0, or -1 where the delivery order decides
    };
    // A count is certain only if neither side can cut the other's deliveries short. With bullets
    // that GROW, the target hears all 20 and survives. If bullets destroy or disable things at
    // once, whoever is told first decides how much the target hears. A disabled target still
    // exists, so the last row expects it to survive.
    const Case cases[] = {
        {Rampage::DESTROY_OTHER_NOW, Rampage::DESTROY_OTHER_NOW, -1, -1},
        {Rampage::DESTROY_SELF_NOW, Rampage::DESTROY_SELF_NOW, -1, -1},
        {Rampage::DESTROY_OTHER_NOW, Rampage::GROW, 20, 1},
        {Rampage::DESTROY_OTHER_LATER, Rampage::DESTROY_OTHER_LATER, 20, 0},
        {Rampage::DISABLE_OTHER, Rampage::GROW, 20, 1},
        {Rampage::DISABLE_OTHER, Rampage::DESTROY_SELF_NOW, -1, 1},
        {Rampage::GROW, Rampage::DISABLE_OTHER, -1, 1},
    };
    for (const Case& c : cases) {
        World world;
        GameObject* target = MakeBox(world, "Target", {0, 0}, {2, 2});
        int targetHeard = 0, bulletsHeard = 0;
        // The Ref turns false once its object is destroyed, so it can be asked at the end, when
        // the raw pointer may no longer be used.
        Ref<GameObject> targetRef = target;
        target->AddComponent<Rampage>(c.target, targetHeard);
        std::vector<Ref<GameObject>> bullets;
        for (int i = 0; i < 20; ++i) {
            // x runs from -0.9 to 0.81 and y from 0 to 0.2, all inside the target's box, which
            // reaches 1 each way. Many neighbours are only about 0.135 apart with radii adding up
            // to 0.2, so bullets also hear of, and act on, each other.
            GameObject* b = MakeCircle(world, "Bullet", {-0.9f + 0.09f * i, 0.1f * (i % 3)}, 0.1f);
            b->AddComponent<Rampage>(c.bullets, bulletsHeard);
            bullets.emplace_back(b);
        }
        for (int frame = 0; frame < 4; ++frame) StepOnce(world);
        if (c.targetHears >= 0) {
            EXPECT_EQ(targetHeard, c.targetHears);
        }
        // Guards the rows whose counts are left open: at least one callback must have run.
        EXPECT_GT(targetHeard + bulletsHeard, 0);
        if (c.targetSurvives >= 0) {
            EXPECT_EQ(static_cast<bool>(targetRef), c.targetSurvives == 1);
        }
        // Whatever happened, the next steps run on what is left.
        float x = 10;
        for (auto& b : bullets) {
            // Survivors are set 2 apart along y = 10, far from each other and from the target, so
            // all contacts must end. Destroyed bullets are skipped through their Ref.
            if (b) b->transform().SetPosition({x += 2, 10});
        }
        for (int frame = 0; frame < 3; ++frame) StepOnce(world);
        EXPECT_EQ(world.System<PhysicsWorld2D>().ContactCount(), 0);
    }
}

TEST(TriggerContact, SteadyStepsAllocateNothing) {
    World world;
    std::vector<GameObject*> bullets;
    for (int i = 0; i < 10; ++i) MakeBox(world, "Target", {-4.5f + i, 3}, {0.8f, 0.8f}, 0, 9);
    for (int i = 0; i < 300; ++i) {
        bullets.push_back(MakeCircle(world, "Bullet", {0, 0}, 0.05f, 8));
        // Room is reserved up front so that the logs' own growth is not counted as an allocation
        // of the step. A bullet stays within one column and so meets at most one target a step,
        // far fewer than 1000 over the 300 frames.
        bullets.back()->AddComponent<TriggerLog>()->heard.reserve(1000);
    }
    // Thirty bullets share each column, so without this they would make contacts among themselves.
    Physics2D::IgnoreLayerCollision(8, 8);
    // Bullets rise through the targets and wrap round, so contacts begin and end every step.
    auto place = [&](int frame) {
        for (int i = 0; i < 300; ++i) {
            // y runs from -2.0 to 5.92 in steps of 0.08. A bullet touches its target between 2.55
            // and 3.45, which holds for 12 of the 100 heights (57 to 68). Since 13 and 100 share
            // no factor, the 300 bullets fill each height three times, giving 36 contacts in every
            // frame.
            float y = static_cast<float>((frame * 7 + i * 13) % 100) * 0.08f - 2.0f;
            bullets[i]->transform().SetPosition({-4.5f + static_cast<float>(i % 10) + 0.01f * (i % 7), y});
        }
    };
    // Positions repeat after 100 frames, as 7 * 100 is a multiple of 100. These 200 frames run the
    // full pattern twice, letting every buffer reach its largest size before counting starts.
    for (int frame = 0; frame < 200; ++frame) {
        place(frame);
        StepOnce(world);
    }
    std::size_t allocations = 0;
    int contacts = 0;
    for (int frame = 200; frame < 300; ++frame) {
        place(frame);
        // Created after the bullets are placed, so that only allocations made during the step are
        // counted.
        test::AllocationCounter counter;
        StepOnce(world);
        allocations += counter.Count();
        contacts += world.System<PhysicsWorld2D>().ContactCount();
    }
    // Without contacts, zero allocations would prove little.
    EXPECT_GT(contacts, 100);
    EXPECT_EQ(allocations, 0u);
}

// The physics copies world placements only when a transform says it changed:
// a change made to a parent, or a new layer, must still be seen.
TEST(TriggerContact, MovesOfAParentAndLayerChangesAfterJoiningAreSeen) {
    World world;
    Physics2D::IgnoreLayerCollision(8, 10);
    GameObject* a = MakeCircle(world, "A", {0, 0}, 0.5f, 8);
    auto* log = a->AddComponent<TriggerLog>();
    GameObject* carrier = world.CreateObject("Carrier");
    carrier->transform().SetPosition({5, 0});
    GameObject* b = MakeCircle(world, "B", {0, 0}, 0.25f, 9);
    // With false, B keeps its local position (0, 0) and so lands at the carrier's (5, 0) in the
    // world.
    b->transform().SetParent(&carrier->transform(), false);
    StepOnce(world);
    EXPECT_TRUE(log->heard.empty()) << "B rides 5 units away";
    // Only the parent's transform is written. B ends up 0.5 from A with radii adding up to 0.75,
    // so the change has to reach B's collider through the hierarchy.
    carrier->transform().SetPosition({0.5f, 0});
    StepOnce(world);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"B"}));

    GameObject* c = MakeCircle(world, "C", {-0.5f, 0}, 0.25f, 10);
    StepOnce(world);
    EXPECT_EQ(log->heard.size(), 1u) << "layer 10 is blind to layer 8";
    // C has overlapped A since it was made and does not move here, so the new layer alone must
    // bring about the contact.
    c->SetLayer(9);
    StepOnce(world);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"B", "C"}));
}

TEST(TriggerContact, ShapeSettersAfterJoiningAreSeenByTheNextStep) {
    struct Case {
        const char* what;
        std::function<GameObject*(World&)> build;    // A, not yet touching B at (1, 0)
        std::function<void(GameObject*)> grow;       // makes A touch B
        std::function<void(GameObject*)> shrink;     // makes it leave again
    };
    // B's near edge is at x = 0.8. The radius of 0.9 and the half width of 0.9 both pass it, and
    // the offset puts A's centre 0.1 from B's. The last shrink does not go back to zero: it moves
    // A to the far side, 1.9 away.
    const Case cases[] = {
        {"circle radius", [](World& w) { return MakeCircle(w, "A", {0, 0}, 0.2f); },
         [](GameObject* a) { a->GetComponent<CircleCollider2D>()->SetRadius(0.9f); },
         [](GameObject* a) { a->GetComponent<CircleCollider2D>()->SetRadius(0.2f); }},
        {"box size", [](World& w) { return MakeBox(w, "A", {0, 0}, {0.4f, 0.4f}); },
         [](GameObject* a) { a->GetComponent<BoxCollider2D>()->SetSize({1.8f, 0.4f}); },
         [](GameObject* a) { a->GetComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f}); }},
        {"offset", [](World& w) { return MakeCircle(w, "A", {0, 0}, 0.2f); },
         [](GameObject* a) { a->GetComponent<CircleCollider2D>()->SetOffset({0.9f, 0}); },
         [](GameObject* a) { a->GetComponent<CircleCollider2D>()->SetOffset({-0.9f, 0}); }},
    };
    for (const Case& c : cases) {
        World world;
        GameObject* a = c.build(world);
        MakeCircle(world, "B", {1, 0}, 0.2f);
        auto* log = a->AddComponent<TriggerLog>();
        StepOnce(world);
        EXPECT_TRUE(log->heard.empty()) << c.what;
        // No transform changes here, so the physics has to learn of the new shape from the setter
        // itself.
        c.grow(a);
        StepOnce(world);
        EXPECT_EQ(log->heard.size(), 1u) << c.what;
        // The log only ever grows, while ContactCount gives the contacts that hold now. Both are
        // needed to tell a contact that ended from one never reported again.
        EXPECT_EQ(world.System<PhysicsWorld2D>().ContactCount(), 1) << c.what;
        c.shrink(a);
        StepOnce(world);
        EXPECT_EQ(world.System<PhysicsWorld2D>().ContactCount(), 0) << c.what;
        c.grow(a);
        StepOnce(world);
        EXPECT_EQ(log->heard.size(), 2u) << c.what << ": touching again is a new contact";
    }
}

namespace {
// Has no handler of its own. It takes up places in the component list, so that removing it shifts
// the handlers behind it.
class Bystander : public Component {};
class NamedLog : public Component {
public:
    NamedLog(std::vector<std::string>& j, std::string n) : journal(j), name(std::move(n)) {}
    void OnTriggerEnter2D(Collider2D&) override { journal.push_back(name); }
    // One journal shared by several components, so it records the order between them and not just
    // how often each was told.
    std::vector<std::string>& journal;
    std::string name;
};
}  // namespace

TEST(TriggerContact, HandlersAreToldInOrderAfterComponentsBeforeThemLeave) {
    World world;
    GameObject* a = MakeCircle(world, "A", {0, 0}, 0.5f);
    std::vector<std::string> journal;
    auto* first = a->AddComponent<Bystander>();
    a->AddComponent<NamedLog>(journal, "one");
    auto* second = a->AddComponent<Bystander>();
    a->AddComponent<NamedLog>(journal, "two");
    // Removing the two bystanders moves "one" and "two" forward in the list, and "three" then
    // joins behind them. A position remembered from before the removal would skip a handler or
    // call the wrong one.
    world.Destroy(first);
    world.Destroy(second);
    a->AddComponent<NamedLog>(journal, "three");
    GameObject* b = MakeCircle(world, "B", {0.5f, 0}, 0.5f);
    StepOnce(world);
    EXPECT_EQ(journal, (std::vector<std::string>{"one", "two", "three"}));
    // Many components: those past the tracked ones are still told.
    for (int i = 0; i < 70; ++i) a->AddComponent<Bystander>();
    a->AddComponent<NamedLog>(journal, "last");
    // One step apart ends the contact, so that the return counts as new. The journal gains a
    // second round of four names, seven in all.
    b->transform().SetPosition({9, 0});
    StepOnce(world);
    b->transform().SetPosition({0.5f, 0});
    StepOnce(world);
    EXPECT_EQ(journal, (std::vector<std::string>{"one", "two", "three", "one", "two", "three", "last"}));
}

namespace {
// Like a pooled bullet recycled on its first hit: leaves and joins again at
// once, somewhere else, inside the callback.
class RecycleOnHit : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override {
        // The name is noted before the object leaves. The move is made while it is inactive, so it
        // joins again already at its new place.
        heard.push_back(other.gameObject().Name());
        gameObject().SetActive(false);
        transform().SetPosition({0, -50});
        gameObject().SetActive(true);
    }
    std::vector<std::string> heard;
};
}  // namespace

TEST(TriggerContact, AColliderThatLeftAndCameBackHearsNoContactOfItsEarlierStay) {
    World world;
    // The bullet is 0.3 from either target with radii adding up to 0.4, while the targets are 0.6
    // apart and do not touch. The step therefore finds exactly two contacts, and the test does not
    // depend on which is delivered first.
    GameObject* bullet = MakeCircle(world, "Bullet", {0, 0}, 0.2f);
    auto* recycle = bullet->AddComponent<RecycleOnHit>();
    auto* left = MakeCircle(world, "Left", {-0.3f, 0}, 0.2f)->AddComponent<TriggerLog>();
    auto* right = MakeCircle(world, "Right", {0.3f, 0}, 0.2f)->AddComponent<TriggerLog>();
    StepOnce(world);
    // Both contacts were found in one step; the first sent the bullet away,
    // so the second is not its to hear. Both targets were hit and hear it.
    EXPECT_EQ(recycle->heard.size(), 1u);
    EXPECT_EQ(left->heard, (std::vector<std::string>{"Bullet"}));
    EXPECT_EQ(right->heard, (std::vector<std::string>{"Bullet"}));
    StepOnce(world);
    EXPECT_EQ(recycle->heard.size(), 1u) << "far away now";
}

// The physics keeps each collider's entry (and the watch on its transform)
// in arrays that grow, swap-remove and move entries between layers. However
// the entries are shuffled, each must keep hearing its own transform: the
// contacts found every step are those of the colliders where their
// transforms say they are.
TEST(TriggerContact, CollidersFollowTheirTransformsWhileEntriesAroundThemComeAndGo) {
    World world;
    // A fixed seed, so a failing step fails the same way on every run.
    RandomStream rng(17);
    PhysicsWorld2D& physics = world.System<PhysicsWorld2D>();
    // Only 8 against 8 is blind. A bullet moved to layer 10 below can meet other bullets as well
    // as targets, which makes a layer change alter the expected count.
    Physics2D::IgnoreLayerCollision(8, 8);
    std::vector<GameObject*> all;
    for (int i = 0; i < 12; ++i) all.push_back(MakeCircle(world, "Target", {-5.0f + i, 0}, 0.45f, 9));
    for (int i = 0; i < 150; ++i) {
        all.push_back(MakeCircle(world, "Bullet", {rng.Range(-6.0f, 6.0f), rng.Range(-2.0f, 2.0f)}, 0.1f, 8));
        // Step now and then while they join, so entries move as their arrays grow.
        if (i % 40 == 0) StepOnce(world);
    }
    int touching = 0;
    for (int step = 0; step < 30; ++step) {
        for (GameObject* go : all) {
            // One roll makes at most one change per object: 0 toggles the collider, 1 swaps a
            // bullet's layer, 5 and up moves the object, and 2 to 4 leave it alone, so untouched
            // entries are mixed in with changing ones.
            const int roll = rng.Range(0, 10);
            Collider2D* collider = go->GetComponent<Collider2D>();
            if (roll == 0) collider->SetEnabled(!collider->Enabled());  // leaves: the layer's last fills its place
            if (roll == 1 && go->Layer() == 8) go->SetLayer(10);         // to another layer's arrays and back
            else if (roll == 1 && go->Layer() == 10) go->SetLayer(8);
            if (roll >= 5) go->transform().SetPosition({rng.Range(-6.0f, 6.0f), rng.Range(-1.0f, 1.0f)});
        }
        StepOnce(world);
        int expected = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Collider2D* a = all[i]->GetComponent<Collider2D>();
            if (!a->Enabled()) continue;
            // Starting at i + 1 takes each pair once, matching a contact count that holds one
            // entry per pair. This plain check of all pairs is the reference the physics is
            // measured against.
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Collider2D* b = all[j]->GetComponent<Collider2D>();
                // WorldShape reads the transform itself, not the physics' copy.
                if (b->Enabled() && physics.Layers().Collides(all[i]->Layer(), all[j]->Layer()) &&
                    Overlap(a->WorldShape(), b->WorldShape()))
                    ++expected;
            }
        }
        EXPECT_EQ(physics.ContactCount(), expected) << "step " << step;
        touching += expected;
    }
    // Zero expected contacts in every step would pass as well, so the run must have produced
    // enough of them to mean something.
    EXPECT_GT(touching, 60);
}
