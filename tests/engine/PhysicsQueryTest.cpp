// Overlap queries by layer: point, circle (nearest first) and box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"

namespace {

using eng::BoxCollider2D;
using eng::CircleCollider2D;
using eng::Collider2D;
using eng::Engine;
using eng::GameObject;
using eng::LayerMask;
using eng::Vec2;
using eng::Vec3;
using Names = std::vector<std::string>;

// Order is kept, so comparing with an expected list checks sorting and duplicates as well as
// membership. Each pointer is dereferenced, so a query must not list null.
Names NamesOf(const std::vector<Collider2D*>& colliders) {
    Names out;
    for (const Collider2D* c : colliders) out.push_back(c->gameObject()->name());
    return out;
}

// The box keeps its default size, which the expected results need to be 1 x 1: only then do cells
// one unit apart share their edges.
BoxCollider2D* AddBox(Engine& engine, const std::string& name, Vec2 at, const char* layer) {
    GameObject* o = engine.scene().CreateObject(name);
    o->SetLocalPosition(Vec3(at));
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetLayer(layer);
    return box;
}

// A 3 x 3 block of unit cells named by column and row ("c-1,1" ... "c1,-1"), row by row
// from the top, plus a spare area off to the side.
class PhysicsQueryTest : public ::testing::Test {
protected:
    // Creation order matters, since ties and shared edges are reported in registration order.
    // "c-1,1" is created first and "c1,-1" last of the cells.
    void SetUp() override {
        for (int y = 1; y >= -1; --y) {
            for (int x = -1; x <= 1; ++x) {
                AddBox(engine, "c" + std::to_string(x) + "," + std::to_string(y),
                       {static_cast<float>(x), static_cast<float>(y)}, "BoardCell");
            }
        }
        // Created last, with centre (4, 0) and radius 1, it covers x from 3 to 5. The cells end at
        // x = 1.5, so the two groups do not touch.
        GameObject* spare = engine.scene().CreateObject("spare");
        spare->SetLocalPosition({4.f, 0.f, 0.f});
        auto* circle = spare->AddComponent<CircleCollider2D>();
        circle->radius = 1.f;
        circle->SetLayer("Spare");
    }
    Engine engine;
};

TEST_F(PhysicsQueryTest, LayerMasksByName) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    const int cell = LayerMask::NameToLayer("BoardCell");
    const int spare = LayerMask::NameToLayer("Spare");
    EXPECT_GT(cell, 0);
    EXPECT_NE(cell, spare);
    EXPECT_EQ(LayerMask::NameToLayer("BoardCell"), cell) << "a name keeps its number";
    EXPECT_EQ(LayerMask::LayerToName(cell), "BoardCell");
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    // One bit per layer: with cell = 1 and spare = 2, for example, the mask would be 2 | 4 = 6.
    EXPECT_EQ(LayerMask::Of({"BoardCell", "Spare"}).value, (1u << cell) | (1u << spare));
    EXPECT_TRUE(LayerMask::All().Contains(cell));
    EXPECT_FALSE(LayerMask::Of({"Spare"}).Contains(cell));
}

TEST_F(PhysicsQueryTest, PointQueriesFilterByLayerAndCountEdges) {
    auto& physics = engine.physics();
    struct Case {
        Vec2 point;
        LayerMask mask;
        Names expected;
    };
    // Cell "c0,0" covers x from -0.5 to 0.5 and "c1,0" from 0.5 to 1.5, so x = 0.5 lies on both.
    // Point (4.5, 0.5) is about 0.71 from the spare centre, inside its radius of 1.
    const Case cases[] = {
        {{0.1f, 0.1f}, LayerMask::All(), {"c0,0"}},
        {{0.5f, 0.2f}, LayerMask::All(), {"c0,0", "c1,0"}},  // on the seam: both, registration order
        {{4.5f, 0.5f}, LayerMask::All(), {"spare"}},
        {{4.5f, 0.5f}, LayerMask::Of({"BoardCell"}), {}},
        {{0.1f, 0.1f}, LayerMask::Of({"Spare"}), {}},
        {{0.1f, 0.1f}, LayerMask::None(), {}},
        {{2.2f, 2.2f}, LayerMask::All(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesOf(physics.OverlapPointAll(c.point, c.mask)), c.expected) << c.point.x << "," << c.point.y;
        // The single query must agree with the front of the full list, and give null when that
        // list is empty.
        Collider2D* first = physics.OverlapPoint(c.point, c.mask);
        EXPECT_EQ(first ? first->gameObject()->name() : "", c.expected.empty() ? "" : c.expected.front());
    }
}

TEST_F(PhysicsQueryTest, CircleQueryReturnsNearestCentreFirstWithTiesInRegistrationOrder) {
    // A box is hit by its nearest point but sorted by its centre. The corner (0.5, 0.5) of "c1,1"
    // is about 0.58 away, so radius 0.6 reaches it; the left column begins 0.7 away and is not
    // reached.
    const auto cells = LayerMask::Of({"BoardCell"});
    // From (0.2, 0) with radius 0.6 the circle reaches seven cells; by centre distance:
    // 0.2, 0.8, 1.02 (up and down: a tie), 1.28 (the right diagonals: a tie).
    EXPECT_EQ(NamesOf(engine.physics().OverlapCircleAll({0.2f, 0.f}, 0.6f, cells)),
              (Names{"c0,0", "c1,0", "c0,1", "c0,-1", "c1,1", "c1,-1"}));
    Collider2D* nearest = engine.physics().OverlapCircle({0.2f, 0.f}, 0.6f, cells);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->gameObject()->name(), "c0,0");

    struct Case {
        Vec2 center;
        float radius;
        Names expected;
    };
    // For (2, 0) with radius 1.2 the centre distances are 1, 1.41 twice and 2; the spare circle
    // counts because 2 is less than 1.2 + 1. With radius 10 the groups lie at distances 0, 1, 1.41
    // and 4.
    const Case cases[] = {
        {{0.2f, 0.f}, 0.f, {"c0,0"}},           // radius 0: the cell under the point
        {{0.2f, 0.f}, -3.f, {"c0,0"}},          // a negative radius counts as 0
        {{5.f, 3.f}, 0.5f, {}},
        {{2.f, 0.f}, 1.2f, {"c1,0", "c1,1", "c1,-1", "spare"}},  // the spare circle: 0.2 past its edge
        {{0.f, 0.f}, 10.f, {"c0,0", "c0,1", "c-1,0", "c1,0", "c0,-1", "c-1,1", "c1,1", "c-1,-1", "c1,-1", "spare"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesOf(engine.physics().OverlapCircleAll(c.center, c.radius)), c.expected)
            << c.center.x << "," << c.center.y << " r " << c.radius;
    }
}

TEST_F(PhysicsQueryTest, BoxQuery) {
    // The second argument is a full size: a width of 1 around x = 0 spans -0.5 to 0.5, exactly the
    // facing edges of the two neighbours.
    EXPECT_EQ(NamesOf(engine.physics().OverlapBoxAll({0.f, 1.f}, {1.f, 0.2f}, LayerMask::Of({"BoardCell"}))),
              (Names{"c-1,1", "c0,1", "c1,1"}));  // touching the neighbours' edges counts
    EXPECT_EQ(NamesOf(engine.physics().OverlapBoxAll({3.1f, 0.f}, {0.4f, 0.4f})), (Names{"spare"}));
    EXPECT_EQ(engine.physics().OverlapBox({3.f, 3.f}, {1.f, 1.f}), nullptr);
}

TEST_F(PhysicsQueryTest, QueriesSeeCurrentTransformsAndOnlyEnabledColliders) {
    auto& physics = engine.physics();
    const auto cells = LayerMask::Of({"BoardCell"});
    BoxCollider2D* moving = AddBox(engine, "moving", {10.f, 10.f}, "BoardCell");
    EXPECT_EQ(physics.OverlapPoint({10.f, 10.f}, cells), moving);
    moving->gameObject()->SetPosition({20.f, 0.f, 0.f});  // no frame stepped in between
    EXPECT_EQ(physics.OverlapPoint({10.f, 10.f}, cells), nullptr);
    EXPECT_EQ(physics.OverlapPoint({20.f, 0.f}, cells), moving);

    // Enabling the collider and activating its object are separate switches. The first is restored
    // before the second is tried, so each null has a single cause.
    moving->SetEnabled(false);
    EXPECT_EQ(physics.OverlapPoint({20.f, 0.f}, cells), nullptr);
    moving->SetEnabled(true);
    moving->gameObject()->SetActive(false);
    EXPECT_EQ(physics.OverlapPoint({20.f, 0.f}, cells), nullptr);
    moving->gameObject()->SetActive(true);
    EXPECT_EQ(physics.OverlapPoint({20.f, 0.f}, cells), moving);
}

TEST(PhysicsShapeTest, WorldShapeFollowsOffsetScaleRotationAndParents) {
    struct Case {
        const char* what;
        Vec3 parentScale;
        float parentRotation;
        Vec3 scale;
        float rotation;
        Vec2 offset;
        Vec2 expectedCenter;
        Vec2 expectedHalf;
    };
    // The box is 2 x 1 at local (1, 0) under a parent at (10, 0).
    const Case cases[] = {
        {"plain", {1, 1, 1}, 0, {1, 1, 1}, 0, {0, 0}, {11, 0}, {1, 0.5f}},
        {"offset", {1, 1, 1}, 0, {1, 1, 1}, 0, {0.5f, 1}, {11.5f, 1}, {1, 0.5f}},
        {"own scale", {1, 1, 1}, 0, {2, 3, 1}, 0, {0, 0}, {11, 0}, {2, 1.5f}},
        {"mirrored", {1, 1, 1}, 0, {-1, 1, 1}, 0, {0.5f, 0}, {10.5f, 0}, {1, 0.5f}},
        {"parent scale", {2, 2, 1}, 0, {1, 1, 1}, 0, {0, 0}, {12, 0}, {2, 1}},
        {"quarter turn", {1, 1, 1}, 0, {1, 1, 1}, 90, {0.5f, 0}, {11, 0.5f}, {0.5f, 1}},
        {"parent quarter turn", {1, 1, 1}, 90, {1, 1, 1}, 0, {0, 0}, {10, 1}, {0.5f, 1}},
        {"half turn", {1, 1, 1}, 0, {1, 1, 1}, 180, {0, 0}, {11, 0}, {1, 0.5f}},
    };
    // In "quarter turn" the offset (0.5, 0) turns to (0, 0.5), which gives centre (11, 0.5), and
    // the half size (1, 0.5) becomes (0.5, 1). In "mirrored" the offset flips to -0.5, which gives
    // 10.5, while the half size stays positive.
    for (const Case& c : cases) {
        Engine engine;
        GameObject* parent = engine.scene().CreateObject("parent");
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalScale(c.parentScale);
        parent->SetLocalRotation(c.parentRotation);
        GameObject* o = engine.scene().CreateObject("o", parent);
        o->SetLocalPosition({1, 0, 0});
        o->SetLocalScale(c.scale);
        o->SetLocalRotation(c.rotation);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = {2, 1};
        box->offset = c.offset;
        const auto shape = box->WorldShape();
        EXPECT_NEAR(shape.center.x, c.expectedCenter.x, 1e-4) << c.what;
        EXPECT_NEAR(shape.center.y, c.expectedCenter.y, 1e-4) << c.what;
        EXPECT_NEAR(shape.halfSize.x, c.expectedHalf.x, 1e-4) << c.what;
        EXPECT_NEAR(shape.halfSize.y, c.expectedHalf.y, 1e-4) << c.what;
    }
}

TEST(PhysicsShapeTest, CircleRadiusTakesTheLargerScale) {
    Engine engine;
    GameObject* o = engine.scene().CreateObject("o");
    // The sign is dropped and the larger factor wins: 0.5 * 3 = 1.5. The point 1.4 up is inside
    // only with that factor, and (1.1, 1.1) is about 1.56 away, just outside.
    o->SetLocalScale({2.f, -3.f, 1.f});
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->radius = 0.5f;
    EXPECT_FLOAT_EQ(circle->WorldShape().radius, 1.5f);
    EXPECT_TRUE(circle->OverlapPoint({0.f, 1.4f}));
    EXPECT_FALSE(circle->OverlapPoint({1.1f, 1.1f}));
}

}  // namespace
