#include <algorithm>

#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() : t(TestData() / "core") { RegisterCoreTestComponents(t.engine.Registry()); }
    TestEngine t;
};

TEST_F(SceneFileTest, ReadsEveryFieldKindTemplatesOverridesAndReferences) {
    Journal().clear();
    Scene& scene = t.LoadScene("Valid");
    GameObject* holderObject = scene.Find("Holder");
    ASSERT_NE(holderObject, nullptr);
    const auto* h = holderObject->GetComponent<FieldHolder>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->label, "hello");
    EXPECT_EQ(h->element, TestElement::Water);
    EXPECT_NEAR(h->tint.g, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(h->tint.a, 1.0f);
    EXPECT_EQ(h->offset, glm::vec3(1, 0, -1));
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->target.Get(), scene.Find("Track/Segment2"));
    EXPECT_EQ(h->probe.Get(), scene.Find("Track/Segment1")->GetComponent<Probe>());
    ASSERT_EQ(h->spawnPoints.size(), 3u);
    EXPECT_EQ(h->spawnPoints[1].Get(), &scene.Find("Track/Segment2")->GetTransform());
    EXPECT_FALSE(h->spawnPoints[2]);
    EXPECT_FLOAT_EQ(h->colors.at(TestElement::Air).a, 0.5f);
    ASSERT_TRUE(h->piece);
    EXPECT_EQ(h->piece->Name(), "Piece");
    EXPECT_EQ(holderObject->GetTransform().Position(), glm::vec3(1, 2, 3));

    GameObject* seg1 = scene.Find("Track/Segment1");
    GameObject* seg2 = scene.Find("Track/Segment2");
    EXPECT_EQ(seg1->GetComponent<FieldHolder>()->count, 1) << "template value";
    EXPECT_EQ(seg2->GetComponent<FieldHolder>()->count, 42) << "overridden in the scene";
    EXPECT_EQ(seg2->GetComponent<FieldHolder>()->target.Get(), scene.Find("Track/Segment2/Marker"))
        << "template references are relative to the copy's root";
    EXPECT_TRUE(seg1->GetTransform().Find("Marker")->GetComponent<Probe>()->Enabled());
    EXPECT_FALSE(seg2->GetTransform().Find("Marker")->GetComponent<Probe>()->Enabled());
    EXPECT_NEAR(scene.Find("Track/Segment2/Marker")->GetTransform().Position().z, 20.0f, 1e-5);

    const GameObject* hidden = scene.Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_FALSE(hidden->GetComponent<Probe>()->HasAwoken());
}

TEST_F(SceneFileTest, InstantiateCopiesATemplateAndAwakensIt) {
    Journal().clear();
    Scene& scene = t.LoadScene("Valid");
    const TemplateRef piece = scene.Find("Holder")->GetComponent<FieldHolder>()->piece;
    GameObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({0, 5, 0});
    Journal().clear();
    GameObject& copy =
        scene.Instantiate(*piece, {1, 0, 0}, glm::quat(1, 0, 0, 0), &parent.GetTransform());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Piece:Awake", "Piece:OnEnable", "Marker:Awake",
                                                   "Marker:OnEnable"}));
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(copy.GetComponent<FieldHolder>()->target.Get(),
              &copy.GetTransform().Find("Marker")->GetGameObject());
    EXPECT_EQ(copy.Parent(), &parent);
}

// The free form, as components call it during a frame: into the active scene, or into the
// scene of the parent given (here a persistent one).
TEST_F(SceneFileTest, InstantiateFromAComponentGoesToTheActiveSceneOrTheParentsScene) {
    Scene& scene = t.LoadScene("Valid");
    const TemplateRef piece = scene.Find("Holder")->GetComponent<FieldHolder>()->piece;
    GameObject& keeper = scene.CreateObject("Keeper");
    keeper.GetTransform().SetPosition({0, 5, 0});
    t.engine.Scenes().DontDestroyOnLoad(keeper);
    Ref<GameObject> loose;
    Ref<GameObject> kept;
    auto& maker = scene.CreateObject("Maker").AddComponent<Probe>();
    maker.onUpdate = [&](Probe& self) {
        if (self.updates == 1) {
            loose = &Instantiate(*piece);
            kept = &Instantiate(*piece, {1, 0, 0}, glm::quat(1, 0, 0, 0), &keeper.GetTransform());
        }
    };
    Journal().clear();
    t.Frame();
    ASSERT_TRUE(loose && kept);
    EXPECT_EQ(&loose->GetScene(), &scene);
    EXPECT_EQ(loose->Parent(), nullptr);
    EXPECT_EQ(kept->Parent(), &keeper);
    EXPECT_TRUE(t.engine.Scenes().IsPersistent(*kept));
    EXPECT_EQ(kept->GetTransform().Position(), glm::vec3(1, 0, 0)) << "a world position";
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Piece:Awake"), 2);
    t.EmptyScene("Next");
    EXPECT_FALSE(loose);
    EXPECT_TRUE(kept);
}

struct BadScene {
    const char* scene;
    const char* pointer;  // JSON pointer that the error must name
    const char* words;    // and words it must say
};

class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, IsRefusedWithOneErrorNamingTheFileAndThePath) {
    const BadScene& bad = GetParam();
    t.LoadScene("Second");
    Log::Capture log;
    EXPECT_FALSE(t.engine.Scenes().LoadScene(bad.scene));
    t.engine.ApplySceneSwitch();
    EXPECT_EQ(t.engine.Scenes().ActiveScene()->Name(), "Second") << "the current scene stays";
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains(std::string(bad.scene) + ".json")) << log.Text();
    EXPECT_TRUE(log.Contains(bad.pointer)) << log.Text();
    EXPECT_TRUE(log.Contains(bad.words)) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadSceneTest,
    ::testing::Values(
        BadScene{"BadUnknownComponent", "/objects/0/components/0/type",
                 "unknown component type \"Nope\""},
        BadScene{"BadUnknownField", "/objects/0/components/0/speedd", "unknown field \"speedd\""},
        BadScene{"BadWrongType", "/objects/1/components/0/count", "expected a whole number"},
        BadScene{"BadBrokenReference", "/objects/0/components/0/target", "no object at path"},
        BadScene{"BadWrongComponentReference", "/objects/0/components/0/probe", "has no component"},
        BadScene{"BadUnknownEnumName", "/objects/0/components/0/element", "unknown name \"Lava\""},
        BadScene{"BadUnknownTemplate", "/objects/0/template", "no template \"Missing\""},
        BadScene{"BadTemplateLoop", "/children/0/template", "contains itself"},
        BadScene{"BadBrokenTemplate", "BrokenField.json: /components/0/cont",
                 "unknown field \"cont\""},
        BadScene{"BadBadOverride", "/objects/0/overrides/Nowhere:Probe",
                 "no object at \"Nowhere\""},
        BadScene{"BadUnknownObjectKey", "/objects/0/postion", "unknown key \"postion\""},
        BadScene{"BadJson", "BadJson.json", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(SceneFileTest, SceneNamesNeverReachOutsideTheSceneFolder) {
    for (const char* name : {"../scenes/Valid", "/etc/passwd", "Valid.json", "", "sub/Valid"}) {
        Log::Capture log;
        EXPECT_FALSE(t.engine.Scenes().LoadScene(name)) << name;
        EXPECT_EQ(log.Count(Log::Level::Error), 1) << name;
    }
    EXPECT_TRUE(t.engine.Scenes().SceneExists("Valid"));
}

}  // namespace
}  // namespace orbrace::test
