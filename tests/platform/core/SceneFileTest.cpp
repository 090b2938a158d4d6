#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

TEST_F(SceneFileTest, APlacementsListsOfReferencesReplaceTheTemplatesLists) {
    Scene& scene = t.LoadScene("OverriddenReferenceLists");
    const auto* h = scene.Find("Gate")->GetComponent<FieldHolder>();
    ASSERT_NE(h, nullptr);
    auto transformOf = [&](const char* path) { return &scene.Find(path)->GetTransform(); };
    ASSERT_EQ(h->spawnPoints.size(), 4u);
    EXPECT_EQ(h->spawnPoints[0].Get(), transformOf("Gate/Middle"));
    EXPECT_EQ(h->spawnPoints[1].Get(), transformOf("Gate/Right"));
    EXPECT_EQ(h->spawnPoints[2].Get(), transformOf("Gate/Left"));
    EXPECT_FALSE(h->spawnPoints[3]);
    const std::map<std::string, Ref<GameObject>> expected{{"c", scene.Find("Gate/Middle")},
                                                          {"d", scene.Find("Gate/Left")},
                                                          {"e", scene.Find("Gate/Right")}};
    EXPECT_EQ(h->landmarks, expected) << "the template's \"a\" and \"b\" are gone";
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
        BadScene{"BadJson", "BadJson.json", "not valid JSON"},
        BadScene{"BadCountOutOfRange", "/objects/0/components/0/count",
                 "4294967297 is out of range"},
        BadScene{"BadEnumOutOfRange", "/objects/0/components/0/element",
                 "4294967298 is not a member number"},
        BadScene{"BadFloatOutOfRange", "/objects/0/components/0/speed", "out of range"},
        BadScene{"BadVectorOutOfRange", "/objects/0/components/0/offset/1", "out of range"},
        BadScene{"BadScaleOutOfRange", "/objects/0/scale", "out of range"},
        BadScene{"BadNumberTooLarge", "line 1", "too large"},
        BadScene{"BadTemplateNumberTooLarge", "NumberTooLarge.json: line 2", "too large"},
        BadScene{"BadMaxParticles", "/objects/0/components/0/maxParticles", "at most 100000"},
        BadScene{"BadEmissionRate", "/objects/0/components/0/emissionRate", "at most 100000"},
        BadScene{"BadNegativeEmissionRate", "/objects/0/components/0/emissionRate", "at least 0"}),
    [](const auto& info) { return std::string(info.param.scene); });

// Reads `text` as one field value of type T.
template <class T>
bool ReadsAs(TestEngine& t, const char* text) {
    Scene scene("(codec)", -1);
    ReadContext ctx("codec.json", scene, t.engine.GetAssets(), t.engine.Registry());
    T value{};
    return FieldCodec<T>::Read(nlohmann::json::parse(text), value, ctx);
}

TEST_F(SceneFileTest, NumbersOutsideTheRangeOfTheFieldsTypeAreRefused) {
    struct Case {
        const char* text;
        bool (*reads)(TestEngine&, const char*);
        bool ok;
    };
    const Case cases[] = {
        {"2147483647", ReadsAs<int>, true},
        {"-2147483648", ReadsAs<int>, true},
        {"2147483648", ReadsAs<int>, false},
        {"-2147483649", ReadsAs<int>, false},
        {"4294967297", ReadsAs<int>, false},
        {"18446744073709551615", ReadsAs<int>, false},
        {"4294967295", ReadsAs<uint32_t>, true},
        {"4294967296", ReadsAs<uint32_t>, false},
        {"-1", ReadsAs<uint32_t>, false},
        {"255", ReadsAs<uint8_t>, true},
        {"256", ReadsAs<uint8_t>, false},
        {"9223372036854775807", ReadsAs<int64_t>, true},
        {"9223372036854775808", ReadsAs<int64_t>, false},
        {"3.4e38", ReadsAs<float>, true},
        {"-3.4e38", ReadsAs<float>, true},
        {"3.5e38", ReadsAs<float>, false},
        {"-1e39", ReadsAs<float>, false},
        {"1e-50", ReadsAs<float>, true},
        {"1e300", ReadsAs<double>, true},
        {"[0, 1e39, 0]", ReadsAs<glm::vec3>, false},
        {"[1, 1, 1, 1e39]", ReadsAs<glm::vec4>, false},
        {"2", ReadsAs<TestElement>, true},
        {"4294967298", ReadsAs<TestElement>, false},
        {"-4294967294", ReadsAs<TestElement>, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reads(t, c.text), c.ok) << c.text;
    }
}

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
