/*
 * Checks the copy-on-access rule for renderer materials: SharedMaterial() hands out the assigned
 * asset, while Material() and Materials() replace it with a copy owned by that renderer. The
 * fixture gives two renderers the same asset, so a change through one can be compared with what
 * the other still sees. Reading through Material() is itself a change of state, so the order of
 * the checks matters. The last test repeats the rule on a loaded scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

class MaterialInstances : public ::testing::Test {
protected:
    MaterialInstances() : scene(t.EmptyScene()) {
        shared = std::make_shared<orbrace::Material>("Standard", "Shared");
        shared->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        first = &scene.CreateObject("First").AddComponent<MeshRenderer>();
        second = &scene.CreateObject("Second").AddComponent<MeshRenderer>();
        first->SetSharedMaterial(shared);
        second->SetSharedMaterial(shared);
    }

    test::TestEngine t;
    Scene& scene;
    MaterialRef shared;
    MeshRenderer* first;
    MeshRenderer* second;
};

TEST_F(MaterialInstances, FirstAccessCopiesAndLaterAccessesReturnTheSameCopy) {
    EXPECT_EQ(first->SharedMaterial(), shared);
    // This call makes the copy, so the comparison with the plain asset has to come before it. The
    // copy keeps the shader and colour, and its name gains a suffix.
    const MaterialRef own = first->Material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->Color(), shared->Color());
    EXPECT_EQ(own->Shader(), "Standard");
    EXPECT_EQ(own->Name(), "Shared (Instance)");
    EXPECT_EQ(first->Material(), own);
    // After the copy, the renderer's "shared" material is its own copy.
    EXPECT_EQ(first->SharedMaterial(), own);
}

TEST_F(MaterialInstances, TintingOneRendererLeavesTheAssetAndOtherRenderersAlone) {
    first->Material()->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(shared->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    // This must be checked before the next line, where Material() gives the second renderer a copy
    // of its own. That copy starts from the asset's untouched colour, not from the red tint.
    EXPECT_EQ(second->SharedMaterial(), shared);
    EXPECT_EQ(second->Material()->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_NE(second->Material(), first->Material());
}

TEST_F(MaterialInstances, AssigningASharedMaterialDropsTheCopyAndTheNextAccessCopiesAgain) {
    // Holding the old copy keeps it alive, so the new one cannot be allocated at the same address
    // and the inequality below really means a fresh object.
    const MaterialRef oldCopy = first->Material();
    auto other = std::make_shared<orbrace::Material>("Unlit", "Other");
    first->SetSharedMaterial(other);
    EXPECT_EQ(first->SharedMaterial(), other);
    const MaterialRef newCopy = first->Material();
    EXPECT_NE(newCopy, other);
    EXPECT_NE(newCopy, oldCopy);
    EXPECT_EQ(newCopy->Shader(), "Unlit");
    // Shared assignment shares: changing the asset shows through until the next copy.
    second->SetSharedMaterial(other);
    // The colour changes after the assignment, so the second renderer can show green only if it
    // refers to the asset itself and took no copy.
    other->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(second->SharedMaterial()->Color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(MaterialInstances, EveryMaterialOfARendererIsCopiedOnAccess) {
    auto extra = std::make_shared<orbrace::Material>("Standard", "Extra");
    first->SetSharedMaterials({shared, extra});
    // One call copies the whole list, with each slot matched to its own source: slot 1 takes its
    // name from the extra material.
    const auto& own = first->Materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[1], extra);
    EXPECT_EQ(own[1]->Name(), "Extra (Instance)");
}

TEST(MaterialInstancesFromScenes, RenderersLoadedWithTheSameAssetShareItUntilAccessed) {
    test::TestEngine t;
    Scene& scene = t.LoadScene("Sandbox");
    auto* fire = scene.Find("Orbs/Fire")->GetComponent<MeshRenderer>();
    auto* tower = scene.Find("Tower/Base")->GetComponent<MeshRenderer>();
    auto* shaft = scene.Find("Tower/Shaft")->GetComponent<MeshRenderer>();
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(shaft, nullptr);
    EXPECT_EQ(fire->Shape(), PrimitiveMesh::Sphere);
    EXPECT_EQ(tower->SharedMaterial(), shaft->SharedMaterial());
    // Only the tower base gets a black copy. The shaft still points at the asset both parts were
    // loaded with, so its colour must not turn black.
    tower->Material()->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_NE(shaft->SharedMaterial()->Color(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace orbrace
