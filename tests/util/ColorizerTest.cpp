/*
 * Exercises tinting of renderer hierarchies, first through a Colorizer that the test drives by
 * hand with Tint(ratio), then through an AutoColorizer component that the engine's frames drive.
 * Objects get white or coloured materials, a target colour is set, and the result is read back
 * from the renderer's own materials, because the shared assets must stay as they were. Tint also
 * reports whether everything it is responsible for has arrived at the target, which AutoColorizer
 * mirrors by removing itself. The frame-driven numbers follow from frames of 1/60 s.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"
#include "util/AutoColorizer.h"
#include "util/Colorizer.h"

namespace orbrace {
namespace {

const glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 BLUE{0.0f, 0.0f, 1.0f, 1.0f};
// One value fills all four channels, alpha included, so tinting from WHITE to RED or BLUE leaves
// alpha at 1.
const glm::vec4 WHITE{1.0f};

// Makes a new material on each call, so two renderers share one only if a test hands the same
// pointer to both. Passing another property name gives a material that has no _Color at all.
MaterialRef ColoredMaterial(const glm::vec4& color, const char* property = "_Color") {
    auto material = std::make_shared<Material>();
    material->SetColor(property, color);
    return material;
}

class ColorizerTest : public ::testing::Test {
protected:
    // gtest builds a new fixture, and with it a new engine, for each test, so the scene has to be
    // fetched again each time.
    void SetUp() override { scene = &t.EmptyScene(); }

    // An object with a renderer whose own materials start with these colours.
    GameObject& Painted(const char* name, std::vector<glm::vec4> colors,
                        Transform* parent = nullptr) {
        // Tests that loop create several objects of the same name in one scene. That does no harm
        // because they hold the returned reference and do not look objects up by name.
        GameObject& object = scene->CreateObject(name, parent);
        std::vector<MaterialRef> materials;
        for (const glm::vec4& c : colors) {
            materials.push_back(ColoredMaterial(c));
        }
        object.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(materials));
        return object;
    }
    // Reads through Materials(), not the shared materials, since a tint shows only in the
    // renderer's own copies. The object must have a MeshRenderer and the index must exist; neither
    // is checked here.
    static glm::vec4 ColorOf(GameObject& object, size_t index = 0) {
        return object.GetComponent<MeshRenderer>()->Materials()[index]->Color();
    }

    test::TestEngine t;
    Scene* scene = nullptr;
};

TEST_F(ColorizerTest, FullRatioTintsTheWholeSubtreeAtOnceAndLeavesSharedAssetsAlone) {
    GameObject& root = Painted("Root", {WHITE});
    GameObject& child = Painted("Child", {WHITE}, &root.GetTransform());
    GameObject& grandChild = Painted("GrandChild", {WHITE}, &child.GetTransform());
    // Fetched before tinting, so that it still refers to the original asset when the renderer
    // works with its own copy.
    const MaterialRef shared = root.GetComponent<MeshRenderer>()->SharedMaterial();
    Colorizer colorizer(root);
    colorizer.colorToTint = RED;
    EXPECT_TRUE(colorizer.Tint(1.0f));
    for (GameObject* o : {&root, &child, &grandChild}) {
        EXPECT_EQ(ColorOf(*o), RED) << o->Name();
    }
    EXPECT_EQ(shared->Color(), WHITE) << "the renderer's own copy is tinted, not the asset";
}

TEST_F(ColorizerTest, PartialRatioMovesEachChannelThatFractionAndReportsNotDone) {
    GameObject& root = Painted("Root", {WHITE});
    Colorizer colorizer(root);
    // From white, a quarter of the way: red 1 + (0 - 1) * 0.25 = 0.75, green 1 + (0.5 - 1) * 0.25
    // = 0.875, blue is already at its target, and alpha moves like the other channels.
    colorizer.colorToTint = glm::vec4(0.0f, 0.5f, 1.0f, 0.0f);
    EXPECT_FALSE(colorizer.Tint(0.25f));
    const glm::vec4 c = ColorOf(root);
    EXPECT_FLOAT_EQ(c.r, 0.75f);
    EXPECT_FLOAT_EQ(c.g, 0.875f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
    // A ratio above 1 is clamped: it arrives.
    EXPECT_TRUE(colorizer.Tint(3.0f));
    // Compared exactly, without a tolerance: at ratio 1 each channel has to land on the target
    // itself.
    EXPECT_EQ(ColorOf(root), colorizer.colorToTint);
}

TEST_F(ColorizerTest, MaterialsWithoutThePropertyAreDoneAndUntouched) {
    GameObject& root = scene->CreateObject("Root");
    root.AddComponent<MeshRenderer>().SetSharedMaterial(ColoredMaterial(WHITE, "_EmissionColor"));
    Colorizer colorizer(root);
    colorizer.colorToTint = RED;
    // Nothing to tint counts as arrived. A false here would keep a caller waiting for a colour
    // that can never be reached.
    EXPECT_TRUE(colorizer.Tint(1.0f));
    const MaterialRef material = root.GetComponent<MeshRenderer>()->Material();
    // Tinting must not add the missing property as a side effect.
    EXPECT_FALSE(material->HasColor("_Color"));
    EXPECT_EQ(material->GetColor("_EmissionColor"), WHITE);
}

TEST_F(ColorizerTest, OnlyFirstMaterialTintsOneOfThree) {
    for (bool onlyFirst : {true, false}) {
        SCOPED_TRACE(onlyFirst);
        GameObject& root = Painted("Root", {WHITE, WHITE, WHITE});
        Colorizer colorizer(root);
        colorizer.onlyFirstMaterial = onlyFirst;
        colorizer.colorToTint = BLUE;
        // With onlyFirstMaterial the other two materials stay white and still do not hold the
        // result back: only what is to be tinted counts towards done.
        EXPECT_TRUE(colorizer.Tint(1.0f));
        EXPECT_EQ(ColorOf(root, 0), BLUE);
        EXPECT_EQ(ColorOf(root, 1), onlyFirst ? WHITE : BLUE);
        EXPECT_EQ(ColorOf(root, 2), onlyFirst ? WHITE : BLUE);
    }
}

TEST_F(ColorizerTest, WithoutSetInChildrenOnlyTheRootIsTinted) {
    GameObject& root = Painted("Root", {WHITE});
    GameObject& child = Painted("Child", {WHITE}, &root.GetTransform());
    Colorizer colorizer(root);
    colorizer.setInChildren = false;
    colorizer.colorToTint = RED;
    // True although the child is still white, since an object outside the walk has no say in the
    // result.
    EXPECT_TRUE(colorizer.Tint(1.0f));
    EXPECT_EQ(ColorOf(root), RED);
    EXPECT_EQ(ColorOf(child), WHITE);
}

// A child with its own colouring component keeps its colour; its subtree too when that
// component tints its children, otherwise the parent's colorizer reaches the grandchild.
TEST_F(ColorizerTest, AChildWithItsOwnAutoColorizerIsLeftToIt) {
    for (bool childTintsItsChildren : {true, false}) {
        SCOPED_TRACE(childTintsItsChildren);
        GameObject& root = Painted("Root", {WHITE});
        GameObject& child = Painted("Child", {WHITE}, &root.GetTransform());
        GameObject& grandChild = Painted("GrandChild", {WHITE}, &child.GetTransform());
        AutoColorizer& own = child.AddComponent<AutoColorizer>();
        own.setInChildren = childTintsItsChildren;
        own.definedColor = BLUE;
        // No frame is run here, so a child that is still WHITE was moved neither towards BLUE by
        // its own component nor towards RED by the root's colorizer.
        own.totalTime = 100.0f;
        Colorizer colorizer(root);
        colorizer.colorToTint = RED;
        colorizer.Tint(1.0f);
        EXPECT_EQ(ColorOf(root), RED);
        EXPECT_EQ(ColorOf(child), WHITE);
        EXPECT_EQ(ColorOf(grandChild), childTintsItsChildren ? WHITE : RED);
    }
}

TEST_F(ColorizerTest, EveryChildIsVisitedAfterOneThatIsNotDone) {
    // The root starts at the target, so the false below can only come from the children. Joining
    // the results with a short-circuiting && would stop at First and leave Second white.
    GameObject& root = Painted("Root", {RED});
    GameObject& first = Painted("First", {WHITE}, &root.GetTransform());
    GameObject& second = Painted("Second", {WHITE}, &root.GetTransform());
    Colorizer colorizer(root);
    colorizer.colorToTint = RED;
    EXPECT_FALSE(colorizer.Tint(0.5f));
    EXPECT_NE(ColorOf(first), WHITE);
    EXPECT_NE(ColorOf(second), WHITE) << "the walk goes on after a child that has not arrived";
}

TEST_F(ColorizerTest, ACachedObjectWithoutRendererIsNotLookedAtAgain) {
    GameObject& root = scene->CreateObject("Root");
    Colorizer colorizer(root);
    colorizer.colorToTint = RED;
    // Finds no renderer, remembers that for this object and reports done.
    EXPECT_TRUE(colorizer.Tint(1.0f));
    // A renderer added later is not seen while the cache lives...
    root.AddComponent<MeshRenderer>().SetSharedMaterial(ColoredMaterial(WHITE));
    EXPECT_TRUE(colorizer.Tint(1.0f));
    EXPECT_EQ(ColorOf(root), WHITE);
    // ... and is once the cache is emptied or dropped.
    colorizer.ResetsCachedMaterials();
    EXPECT_TRUE(colorizer.Tint(1.0f));
    EXPECT_EQ(ColorOf(root), RED);
    // Drops the map itself instead of emptying it: the optional has no value afterwards, and the
    // Tint that follows does not bring it back.
    colorizer.StopCachedMaterialsUse();
    colorizer.colorToTint = BLUE;
    EXPECT_TRUE(colorizer.Tint(1.0f));
    EXPECT_EQ(ColorOf(root), BLUE);
    EXPECT_FALSE(colorizer.materialPerTransformId.has_value());
}

TEST_F(ColorizerTest, PropertyNameDecidesWhetherTheMainColourIsUsed) {
    GameObject& root = scene->CreateObject("Root");
    auto material = ColoredMaterial(WHITE);
    // Both properties start white, so each one shows afterwards whether it was the one written.
    material->SetColor("_TintColor", WHITE);
    root.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    Colorizer colorizer(root);
    colorizer.SetProperty("_TintColor");
    EXPECT_FALSE(colorizer.useDefaultProperty);
    colorizer.colorToTint = RED;
    colorizer.Tint(1.0f);
    const MaterialRef own = root.GetComponent<MeshRenderer>()->Material();
    EXPECT_EQ(own->GetColor("_TintColor"), RED);
    EXPECT_EQ(own->Color(), WHITE);
    // Naming the default property turns the flag on again, so the flag follows the name in both
    // directions.
    colorizer.SetProperty("_Color");
    EXPECT_TRUE(colorizer.useDefaultProperty);
}

TEST(ColorEquality, SumOfSquaredChannelDifferencesBelowOneInTenBillion) {
    // 0.000007 squared is 4.9e-11, below the limit of 1e-10; 0.00002 squared is 4e-10, above it.
    EXPECT_TRUE(Colorizer::ColorsEqual(RED, RED + glm::vec4(0.000007f, 0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(Colorizer::ColorsEqual(RED, RED + glm::vec4(0.00002f, 0.0f, 0.0f, 0.0f)));
    // Each difference alone gives 6.4e-11 and would pass, so a check made channel by channel would
    // wrongly call these colours equal.
    EXPECT_FALSE(Colorizer::ColorsEqual(
        RED, RED + glm::vec4(0.000008f, 0.000008f, 0.0f, 0.0f)))  // 1.28e-10 in all
        << "the channels add up";
}

// 1.5 s at 60 frames a second: each frame closes 1/90 of the remaining gap.
TEST_F(ColorizerTest, AutoColorizerClosesTheGapExponentiallyThenRemovesItself) {
    GameObject& root = Painted("Root", {WHITE});
    AutoColorizer& auto_ = root.AddComponent<AutoColorizer>();
    auto_.definedColor = BLUE;
    auto_.totalTime = 1.5f;
    t.Frame();
    // 1/90, so red stands at 89/90, about 0.9889, after the first frame.
    const double ratio = (1.0 / 60.0) / 1.5;
    double red = 1.0;
    red -= red * ratio;
    EXPECT_NEAR(ColorOf(root).r, red, 1e-5);
    int frames = 1;
    // The cap of 5000 frames ends the loop if the component stays, and the assertion below then
    // fails instead of the test hanging.
    while (root.GetComponent<AutoColorizer>() != nullptr && frames < 5000) {
        t.Frame();
        ++frames;
    }
    ASSERT_EQ(root.GetComponent<AutoColorizer>(), nullptr) << "removes itself once arrived";
    EXPECT_TRUE(Colorizer::ColorsEqual(ColorOf(root), BLUE));
    // About a thousand frames: (89/90)^n below ~1e-5 needs n near 1030; nowhere near 90.
    EXPECT_GT(frames, 900);
    EXPECT_LT(frames, 1200);
}

TEST_F(ColorizerTest, AutoColorizerWithZeroTimeOrColorPropertyOverride) {
    struct Case {
        const char* name;
        float totalTime;
        const char* overrideProperty;
    };
    for (const Case& c : {Case{"AtOnce", 0.0f, ""}, Case{"OverrideDefault", 0.0f, "_Color"}}) {
        SCOPED_TRACE(c.name);
        GameObject& root = Painted("Root", {WHITE});
        AutoColorizer& colorizer = root.AddComponent<AutoColorizer>();
        colorizer.definedColor = RED;
        colorizer.totalTime = c.totalTime;
        colorizer.overrideColorProperty = c.overrideProperty;
        // With a total time of 0, frame time divided by total time has no finite value. The
        // component is expected to arrive in its first frame and to be gone by the end of it.
        t.Frame();
        EXPECT_EQ(ColorOf(root), RED);
        EXPECT_EQ(root.GetComponent<AutoColorizer>(), nullptr);
    }
}

TEST_F(ColorizerTest, AutoColorizerStandsStillWhileTimeIsFrozen) {
    GameObject& root = Painted("Root", {WHITE});
    AutoColorizer& colorizer = root.AddComponent<AutoColorizer>();
    colorizer.definedColor = RED;
    colorizer.totalTime = 1.5f;
    Time::SetTimeScale(0.0f);
    // At time scale 0 the share of the gap closed per frame is 0 / 1.5 = 0, so no channel moves,
    // and a component that has not arrived must not remove itself.
    t.Frames(30);
    // Set back by hand, as this fixture has no TearDown that does it.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(ColorOf(root), WHITE);
    EXPECT_NE(root.GetComponent<AutoColorizer>(), nullptr);
}

}  // namespace
}  // namespace orbrace
