/*
 * Checks how scene and template files become live objects, and how faulty ones are turned away.
 * One group loads named scenes from the core test data, finds objects by path and compares their
 * component fields; for bad scenes it reads the captured log and checks that the current scene
 * stays. Another group leaves files out and feeds short JSON texts straight to the field codecs,
 * through a temporary scene and read context. The instantiation tests also use the shared journal,
 * which they clear after loading so that it holds just the hooks of the copies.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CoreTestComponents.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

class SceneFileTest : public ::testing::Test {
protected:
    // The engine has to exist before its registry can be filled, and the types must be registered
    // before a scene names them. Hence the registration stands in the constructor body, ahead of
    // the tests.
    SceneFileTest() : t(TestData() / "core") { RegisterCoreTestComponents(t.engine.Registry()); }
    TestEngine t;
};

TEST_F(SceneFileTest, ReadsEveryFieldKindTemplatesOverridesAndReferences) {
    Journal().clear();
    Scene& scene = t.LoadScene("Valid");
    GameObject* holderObject = scene.Find("Holder");
    // The pointer is dereferenced below, so a failed lookup has to end the test here; an EXPECT
    // would carry on into a null pointer.
    ASSERT_NE(holderObject, nullptr);
    const auto* h = holderObject->GetComponent<FieldHolder>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->label, "hello");
    EXPECT_EQ(h->element, TestElement::Water);
    // A colour channel is a byte divided by 255, so 128 reads as about 0.502.
    EXPECT_NEAR(h->tint.g, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(h->tint.a, 1.0f);
    EXPECT_EQ(h->offset, glm::vec3(1, 0, -1));
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
    // In the file a reference names an object, and the type of the field decides what it is bound
    // to: the object here, its Probe or its Transform in the lines below.
    EXPECT_EQ(h->target.Get(), scene.Find("Track/Segment2"));
    EXPECT_EQ(h->probe.Get(), scene.Find("Track/Segment1")->GetComponent<Probe>());
    ASSERT_EQ(h->spawnPoints.size(), 3u);
    EXPECT_EQ(h->spawnPoints[1].Get(), &scene.Find("Track/Segment2")->GetTransform());
    // An empty reference keeps its place in the list, which is why the size is 3 and not 2.
    EXPECT_FALSE(h->spawnPoints[2]);
    EXPECT_FLOAT_EQ(h->colors.at(TestElement::Air).a, 0.5f);
    ASSERT_TRUE(h->piece);
    EXPECT_EQ(h->piece->Name(), "Piece");
    EXPECT_EQ(holderObject->GetTransform().Position(), glm::vec3(1, 2, 3));

    // Both segments are copies of one template. Comparing them shows that an override in the scene
    // changes one copy and leaves the other with the template's values.
    GameObject* seg1 = scene.Find("Track/Segment1");
    GameObject* seg2 = scene.Find("Track/Segment2");
    EXPECT_EQ(seg1->GetComponent<FieldHolder>()->count, 1) << "template value";
    EXPECT_EQ(seg2->GetComponent<FieldHolder>()->count, 42) << "overridden in the scene";
    EXPECT_EQ(seg2->GetComponent<FieldHolder>()->target.Get(), scene.Find("Track/Segment2/Marker"))
        << "template references are relative to the copy's root";
    EXPECT_TRUE(seg1->GetTransform().Find("Marker")->GetComponent<Probe>()->Enabled());
    // An override can also reach a component on a child inside the copy, here the Probe on Marker.
    EXPECT_FALSE(seg2->GetTransform().Find("Marker")->GetComponent<Probe>()->Enabled());
    EXPECT_NEAR(scene.Find("Track/Segment2/Marker")->GetTransform().Position().z, 20.0f, 1e-5);

    const GameObject* hidden = scene.Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());
    // An object that the file marks inactive is loaded with its components, but their Awake waits
    // for the first activation.
    EXPECT_FALSE(hidden->GetComponent<Probe>()->HasAwoken());
}

TEST_F(SceneFileTest, InstantiateCopiesATemplateAndAwakensIt) {
    Journal().clear();
    Scene& scene = t.LoadScene("Valid");
    const TemplateRef piece = scene.Find("Holder")->GetComponent<FieldHolder>()->piece;
    GameObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({0, 5, 0});
    // Loading the scene has written entries of its own, so the journal is emptied again just
    // before the copy is made.
    Journal().clear();
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    GameObject& copy =
        scene.Instantiate(*piece, {1, 0, 0}, glm::quat(1, 0, 0, 0), &parent.GetTransform());
    // The hooks have run by the time Instantiate returns. The root gets Awake and OnEnable before
    // its child gets either.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Piece:Awake", "Piece:OnEnable", "Marker:Awake",
                                                   "Marker:OnEnable"}));
    // The position given is in world space. Read as local to the parent at (0, 5, 0), it would
    // have ended up at (1, 5, 0).
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1, 0, 0));
    // The template's inner reference is bound to this copy's own Marker, so two copies do not
    // share a target.
    EXPECT_EQ(copy.GetComponent<FieldHolder>()->target.Get(),
              &copy.GetTransform().Find("Marker")->GetGameObject());
    EXPECT_EQ(copy.Parent(), &parent);
}

TEST_F(SceneFileTest, APlacementsListsOfReferencesReplaceTheTemplatesLists) {
    Scene& scene = t.LoadScene("OverriddenReferenceLists");
    const auto* h = scene.Find("Gate")->GetComponent<FieldHolder>();
    ASSERT_NE(h, nullptr);
    auto transformOf = [&](const char* path) { return &scene.Find(path)->GetTransform(); };
    // The list in the placement replaces the template's as a whole, with no merging by index. The
    // last of its four entries is an empty reference that keeps its slot.
    ASSERT_EQ(h->spawnPoints.size(), 4u);
    EXPECT_EQ(h->spawnPoints[0].Get(), transformOf("Gate/Middle"));
    EXPECT_EQ(h->spawnPoints[1].Get(), transformOf("Gate/Right"));
    EXPECT_EQ(h->spawnPoints[2].Get(), transformOf("Gate/Left"));
    EXPECT_FALSE(h->spawnPoints[3]);
    // Comparing whole maps catches leftover keys as well as wrong targets, which lookups of single
    // keys would miss.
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
    // Moves the keeper to the persistent scene, so a copy placed under it must land there and not
    // in the active scene.
    t.engine.Scenes().DontDestroyOnLoad(keeper);
    Ref<GameObject> loose;
    Ref<GameObject> kept;
    auto& maker = scene.CreateObject("Maker").AddComponent<Probe>();
    maker.onUpdate = [&](Probe& self) {
        // Limits the work to the first Update, as later frames would add further copies and
        // overwrite both Refs.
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
    // Awake of both copies ran within the same frame, although they were made in the middle of its
    // Update.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Piece:Awake"), 2);
    // The switch tells the two apart: the loose copy goes with the old scene, the other stays with
    // its persistent parent.
    t.EmptyScene("Next");
    EXPECT_FALSE(loose);
    EXPECT_TRUE(kept);
}

struct BadScene {
    // Used three times: as the name to load, with ".json" added as the file name expected in the
    // log, and as the suffix of the test name. gtest therefore needs it to be unique and made of
    // letters, digits or underscores.
    const char* scene;
    const char* pointer;  // JSON pointer that the error must name
    const char* words;    // and words it must say
};

// Takes the engine and the registered component types from the fixture and adds one BadScene as
// the test parameter.
class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, IsRefusedWithOneErrorNamingTheFileAndThePath) {
    const BadScene& bad = GetParam();
    // A good scene is made active first, so that there is something a refused load could wrongly
    // replace.
    t.LoadScene("Second");
    Log::Capture log;
    EXPECT_FALSE(t.engine.Scenes().LoadScene(bad.scene));
    // Applying the switch would bring in the bad scene if the failed load had queued it anyway.
    t.engine.ApplySceneSwitch();
    EXPECT_EQ(t.engine.Scenes().ActiveScene()->Name(), "Second") << "the current scene stays";
    // One mistake gives exactly one error, so a reader that carried on and reported follow-up
    // errors would fail here.
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains(std::string(bad.scene) + ".json")) << log.Text();
    EXPECT_TRUE(log.Contains(bad.pointer)) << log.Text();
    EXPECT_TRUE(log.Contains(bad.words)) << log.Text();
}

// The second column is matched as plain text, so it can hold more than a JSON pointer. For a fault
// inside a template it names the template's file, and for text that cannot be parsed it gives a
// line or a file name, as there is no path to point to. The log must name the scene file in those
// cases too. Some values are picked to wrap: 4294967297 is 2^32 + 1 and would turn into a harmless
// 1 if cut to 32 bits.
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
    // The read context needs a scene, so an empty temporary one is made for the call. The text
    // must be valid JSON, because parse throws otherwise, and the value read is dropped: just
    // acceptance is reported.
    Scene scene("(codec)", -1);
    ReadContext ctx("codec.json", scene, t.engine.GetAssets(), t.engine.Registry());
    T value{};
    return FieldCodec<T>::Read(nlohmann::json::parse(text), value, ctx);
}

TEST_F(SceneFileTest, NumbersOutsideTheRangeOfTheFieldsTypeAreRefused) {
    struct Case {
        const char* text;
        // A plain function pointer, so that one table can mix field types; the instantiation
        // ReadsAs<T> chooses the codec.
        bool (*reads)(TestEngine&, const char*);
        bool ok;
    };
    // Values on either side of a limit, plus some that would look valid after wrapping. Cut to 32
    // bits, both 4294967298 and -4294967294 become 2, which is a real member of TestElement. Too
    // small is not out of range: 1e-50 is accepted for a float although it is below what a float
    // can hold, while 3.5e38 is refused for being above the largest one, about 3.403e38.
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

// A record held by value, for the record codec.
struct Lane {
    int number = 0;
    // Has no value until one is read, and a null in the file takes the value away again.
    std::optional<float> limit;
    // Ties the JSON keys to the members. The record codec refuses a key that is not listed here,
    // such as "numbre".
    static void Reflect(RecordBuilder<Lane>& t) {
        t.Field("number", &Lane::number).Field("limit", &Lane::limit);
    }
};

// Reads `text` as one field value of type T into `out`: "" when it reads, else the error.
template <class T>
std::string ErrorReading(TestEngine& t, const char* text, T& out) {
    Scene scene("(codec)", -1);
    ReadContext ctx("codec.json", scene, t.engine.GetAssets(), t.engine.Registry());
    const bool read = FieldCodec<T>::Read(nlohmann::json::parse(text), out, ctx);
    // The returned flag and the state of the context are two reports of the same result, and every
    // call through this helper checks that they agree.
    EXPECT_EQ(read, !ctx.Failed()) << text;
    return ctx.Error();
}

template <class T>
std::string ErrorReading(TestEngine& t, const char* text) {
    // Supplies a fresh value, which gives the signature that the case table's function pointer
    // needs.
    T value{};
    return ErrorReading(t, text, value);
}

TEST_F(SceneFileTest, EachKindOfValueIsRefusedWithThePathAndWhatWasExpected) {
    struct Case {
        const char* text;
        std::string (*read)(TestEngine&, const char*);
        const char* error;  // the whole message after the file name; "/" is the value itself
    };
    using Table = std::map<TestElement, int>;
    // The path shows how deep the fault lies. Lists and tables add an index or key, so the short
    // inner array in "[[1, 2], [3]]" is reported at /1. A vector holding a string is refused as a
    // whole, at the vector's own path.
    const Case cases[] = {
        {"1", ErrorReading<bool>, ": /: expected true or false"},
        {"3", ErrorReading<std::string>, ": /: expected a string"},
        {"1.5", ErrorReading<int>, ": /: expected a whole number"},
        {"4294967297", ErrorReading<int>,
         ": /: 4294967297 is out of range (-2147483648 to 2147483647)"},
        {"256", ErrorReading<uint8_t>, ": /: 256 is out of range (0 to 255)"},
        {"\"7\"", ErrorReading<float>, ": /: expected a number"},
        {"[1]", ErrorReading<glm::vec2>, ": /: expected a 2D vector as an array of 2 numbers"},
        {"[1, \"a\", 3]", ErrorReading<glm::vec3>,
         ": /: expected a 3D vector as an array of 3 numbers"},
        {"\"#12345G\"", ErrorReading<glm::vec4>,
         ": /: expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"[0, 0]", ErrorReading<glm::quat>,
         ": /: expected Euler angles in degrees as an array of 3 numbers"},
        {"true", ErrorReading<TestElement>, ": /: expected a member name or number"},
        {"7", ErrorReading<TestElement>, ": /: 7 is not a member number"},
        {"[1, 2, \"x\"]", ErrorReading<std::vector<int>>, ": /2: expected a whole number"},
        {"{}", ErrorReading<std::vector<int>>, ": /: expected an array"},
        {"[1, 2, 3]", ErrorReading<std::array<int, 2>>, ": /: expected an array of 2 values"},
        {"[[1, 2], [3]]", ErrorReading<std::vector<std::array<int, 2>>>,
         ": /1: expected an array of 2 values"},
        {"{\"Fire\": 1, \"Lava\": 2}", ErrorReading<Table>,
         ": /Lava: unknown name \"Lava\" (one of: None, Fire, Water, Earth, Air)"},
        {"{\"Fire\": \"hot\"}", ErrorReading<Table>, ": /Fire: expected a whole number"},
        {"[]", ErrorReading<Table>, ": /: expected an object"},
        {"1.5", ErrorReading<std::optional<int>>, ": /: expected a whole number"},
        {"{\"number\": 1, \"numbre\": 2}", ErrorReading<Lane>,
         ": /numbre: unknown field \"numbre\""},
        {"{\"limit\": \"x\"}", ErrorReading<Lane>, ": /limit: expected a number"},
        {"[]", ErrorReading<Lane>, ": /: expected an object of field values"},
    };
    for (const Case& c : cases) {
        // The prefix is the file name given to the read context; comparing the whole message also
        // fixes its wording.
        EXPECT_EQ(c.read(t, c.text), std::string("codec.json") + c.error) << c.text;
    }
}

TEST_F(SceneFileTest, EachKindOfValueReadsAsTheFileWritesIt) {
    glm::vec4 colour{};
    EXPECT_EQ(ErrorReading(t, "\"#FF000080\"", colour), "");
    // Two hex digits make one channel: FF is 255, giving 1.0, and the last pair, 80, is 128 and
    // gives the alpha.
    EXPECT_EQ(colour, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(ErrorReading(t, "[0.5, 0.25, 0]", colour), "");
    EXPECT_EQ(colour, glm::vec4(0.5f, 0.25f, 0.0f, 1.0f)) << "three channels are opaque";

    // 90 degrees about y.
    glm::quat turn{};
    EXPECT_EQ(ErrorReading(t, "[0, 90, 0]", turn), "");
    // A quaternion holds half the angle: for 90 degrees w is cos 45 and y is sin 45, both the
    // square root of 0.5.
    EXPECT_NEAR(turn.w, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(turn.y, std::sqrt(0.5f), 1e-6f);

    // Starts with an entry that the text does not mention, so that merging and replacing give
    // different results.
    std::map<TestElement, int> table{{TestElement::Air, 9}};
    EXPECT_EQ(ErrorReading(t, "{\"Water\": 2, \"Fire\": 1}", table), "");
    EXPECT_EQ(table, (std::map<TestElement, int>{{TestElement::Fire, 1}, {TestElement::Water, 2}}))
        << "the file's table replaces the old one";

    std::array<uint8_t, 2> pair{};
    EXPECT_EQ(ErrorReading(t, "[255, 0]", pair), "");
    EXPECT_EQ(pair, (std::array<uint8_t, 2>{255, 0}));

    // Starts with a value, so that null has something to clear.
    std::optional<int> maybe = 3;
    EXPECT_EQ(ErrorReading(t, "null", maybe), "");
    EXPECT_FALSE(maybe.has_value());
    EXPECT_EQ(ErrorReading(t, "-4", maybe), "");
    EXPECT_EQ(maybe, -4);

    Lane lane;
    // Set beforehand so that a field left out of the text can be told from one that is reset.
    lane.limit = 2.0f;
    // The error is about "number" and not "$why", although Lane has no field of that name. The
    // next read shows that such a key is accepted.
    EXPECT_EQ(ErrorReading(t, "{\"number\": 18446744073709551615, \"$why\": 1}", lane),
              "codec.json: /number: 18446744073709551615 is out of range (-2147483648 to "
              "2147483647)");
    EXPECT_EQ(ErrorReading(t, "{\"number\": 2, \"$why\": \"a comment\"}", lane), "");
    EXPECT_EQ(lane.number, 2);
    EXPECT_EQ(lane.limit, 2.0f) << "a field left out keeps its value";
    // Unlike a missing key, an explicit null does change the field: it empties the optional.
    EXPECT_EQ(ErrorReading(t, "{\"limit\": null}", lane), "");
    EXPECT_FALSE(lane.limit.has_value());
}

TEST_F(SceneFileTest, SceneNamesNeverReachOutsideTheSceneFolder) {
    // The forms tried are a step up to the parent folder, an absolute path, a name with its
    // extension, an empty name and a subfolder. Each must fail with a single error.
    for (const char* name : {"../scenes/Valid", "/etc/passwd", "Valid.json", "", "sub/Valid"}) {
        Log::Capture log;
        EXPECT_FALSE(t.engine.Scenes().LoadScene(name)) << name;
        EXPECT_EQ(log.Count(Log::Level::Error), 1) << name;
    }
    // The plain name is found, so the refusals above come from the form of the name and not from a
    // missing scene.
    EXPECT_TRUE(t.engine.Scenes().SceneExists("Valid"));
}

}  // namespace
}  // namespace orbrace::test
