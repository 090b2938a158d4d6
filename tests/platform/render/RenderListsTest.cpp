/*
 * Builds a small parent-and-child scene for one component type, then disables, deactivates and
 * destroys parts of it, comparing the engine's list of enabled components with a written-out order
 * or a fresh search after each change. The steps live in one template, which the single test runs
 * for three component types, each time with an engine and scene of its own. No frame is stepped,
 * so the list must be right as soon as a change returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

template <class T>
std::vector<Component*> Listed(test::TestEngine& t) {
    return t.engine.Scenes().Enabled<T>().InSceneOrder();
}

// The renderer draws from lists the drawn components keep themselves, so they must hold
// exactly what a search of the scene would find: enabled, on active objects, in scene order.
template <class T>
void CheckListFollowsTheScene() {
    test::TestEngine t;
    Scene& scene = t.EmptyScene();
    GameObject& parent = scene.CreateObject("Parent");
    // The child's component is added before the parent's, so a list kept in the order of adding
    // would start with `second` and fail the first check.
    T& second = scene.CreateObject("Child", &parent.GetTransform()).AddComponent<T>();
    T& first = parent.AddComponent<T>();
    T& other = scene.CreateObject("Other").AddComponent<T>();
    const auto searched = [&] {
        std::vector<Component*> found;
        for (T* c : t.engine.Scenes().FindObjectsOfType<T>()) {
            if (c->Enabled()) {
                found.push_back(c);
            }
        }
        return found;
    };
    EXPECT_EQ(Listed<T>(t), (std::vector<Component*>{&first, &second, &other}));
    first.SetEnabled(false);
    EXPECT_EQ(Listed<T>(t), (std::vector<Component*>{&second, &other}));
    EXPECT_EQ(Listed<T>(t), searched());
    // The child's component leaves too, although its own enabled flag is untouched; `first` was
    // already off, so only `other` remains.
    parent.SetActive(false);
    EXPECT_EQ(Listed<T>(t), (std::vector<Component*>{&other}));
    parent.SetActive(true);
    first.SetEnabled(true);
    EXPECT_EQ(Listed<T>(t), searched());
    // `other` must not be used after this line.
    DestroyImmediate(&other.GetGameObject());
    EXPECT_EQ(Listed<T>(t), (std::vector<Component*>{&first, &second}));
}

TEST(RenderLists, DrawnComponentsAreListedWhileTheyRunInSceneOrder) {
    CheckListFollowsTheScene<MeshRenderer>();
    CheckListFollowsTheScene<SpriteRenderer>();
    CheckListFollowsTheScene<ParticleSystem>();
}

}  // namespace
}  // namespace orbrace
