#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// Lists itself like the engine's cameras, lights and canvases do.
class Listed final : public Component {
public:
    void OnEnable() override { SceneManager::ListEnabled(*this, true); }
    void OnDisable() override { SceneManager::ListEnabled(*this, false); }
};

class EnabledComponentsTest : public ::testing::Test {
protected:
    EnabledComponentsTest() : scene(t.EmptyScene()) {}

    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject& object =
            scene.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
        object.AddComponent<Listed>();
        return object;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (Component* c : t.engine.Scenes().Enabled<Listed>().InSceneOrder()) {
            names.push_back(c->GetGameObject().Name());
        }
        return names;
    }
    // The search the list replaces: what it must still give after every change.
    std::vector<std::string> Searched() {
        std::vector<std::string> names;
        for (Listed* c : t.engine.Scenes().FindObjectsOfType<Listed>()) {
            if (c->IsActiveAndEnabled()) {
                names.push_back(c->GetGameObject().Name());
            }
        }
        return names;
    }

    TestEngine t;
    Scene& scene;
};

TEST_F(EnabledComponentsTest, ListsInSceneOrderWhateverTheOrderOfEnabling) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    GameObject& b1 = Make("b1", &b);
    Make("a1", &a);
    GameObject& a2 = Make("a2", &a);
    Make("a2x", &a2);
    a.AddComponent<Listed>();  // a second one on a: still before a's children
    // Disabled first, enabled last: the order comes from the hierarchy, not from OnEnable.
    b1.GetComponent<Listed>()->SetEnabled(false);
    b1.GetComponent<Listed>()->SetEnabled(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a", "a1", "a2", "a2x", "b", "b1"}));
    EXPECT_EQ(Names(), Searched());
}

// Each change the game makes at run time, checked against the search after it.
TEST_F(EnabledComponentsTest, FollowsEveryChangeLikeTheSearch) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    GameObject& c = Make("c", &b);
    GameObject& d = Make("d", &a);
    GameObject& keep = Make("keep");
    ASSERT_EQ(Names(), (std::vector<std::string>{"a", "d", "b", "c", "keep"}));

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"disable a component",
         [&] { d.GetComponent<Listed>()->SetEnabled(false); },
         {"a", "b", "c", "keep"}},
        {"enable it again",
         [&] { d.GetComponent<Listed>()->SetEnabled(true); },
         {"a", "d", "b", "c", "keep"}},
        {"deactivate a parent", [&] { b.SetActive(false); }, {"a", "d", "keep"}},
        {"reactivate it", [&] { b.SetActive(true); }, {"a", "d", "b", "c", "keep"}},
        {"move a child under an earlier parent",
         [&] { c.GetTransform().SetParent(&a.GetTransform()); },
         {"a", "d", "c", "b", "keep"}},
        {"move an object to the top level",
         [&] { d.GetTransform().SetParent(nullptr); },
         {"a", "c", "b", "keep", "d"}},
        {"keep an object across loads",
         [&] { t.engine.Scenes().DontDestroyOnLoad(a); },
         {"b", "keep", "d", "a", "c"}},
        {"destroy one now", [&] { scene.DestroyNow(b); }, {"keep", "d", "a", "c"}},
        {"create one under an earlier parent",
         [&] { Make("e", &keep); },
         {"keep", "e", "d", "a", "c"}},
        {"load another scene", [&] { t.EmptyScene("Next"); }, {"a", "c"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Names(), step.expected) << step.what;
        EXPECT_EQ(Names(), Searched()) << step.what;
    }
}

TEST_F(EnabledComponentsTest, ComponentsOfAnotherSceneObjectAreNotListed) {
    Make("loaded");
    // A live scene outside the scene manager: its components enable, but nothing there is
    // loaded, and freeing it without unloading must not leave a dangling member.
    {
        Scene loose("Loose", 9999);
        loose.SetState(Scene::State::Live);
        loose.CreateObject("loose").AddComponent<Listed>();
        EXPECT_EQ(Names(), (std::vector<std::string>{"loaded"}));
    }
    Make("later");
    EXPECT_EQ(Names(), (std::vector<std::string>{"loaded", "later"}));
}

}  // namespace
}  // namespace orbrace::test
