/*
 * Checks that a scene written as text reads back as the same scene. Scenes are built from JSON or
 * in code, written, built again from that text and then compared by value, by text or both. Single
 * field codecs are also run from JSON to a value and back, without a whole scene file. The last
 * group builds scenes that the format cannot express and expects an error that gives the place and
 * the reason. The helpers need the component types registered first when a scene uses the test
 * components.
 */
#include "platform/core/SceneWriter.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CoreTestComponents.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ReadContext.h"
#include "platform/core/SceneReader.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// Builds `document` into a new scene that stays building (no lifecycle runs), as a scene
// file is read before it goes live.
std::unique_ptr<Scene> Build(TestEngine& t, const nlohmann::json& document,
                             const std::string& label) {
    // Each built scene gets its own id from 5000 up, clear of the ids 4997 to 4999 that the tests
    // below give to scenes they make themselves.
    static int nextId = 5000;
    auto scene = std::make_unique<Scene>(label, nextId++);
    const Status built =
        SceneReader::BuildScene(document, label, *scene, t.engine.GetAssets(), t.engine.Registry());
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The scene is handed back even after a failed build.
    EXPECT_TRUE(built.Ok()) << (built.Ok() ? "" : built.ErrorMessage());
    return scene;
}

// A failed write is recorded as a test failure and gives an empty string, which a caller can tell
// from a written scene.
std::string Write(TestEngine& t, const Scene& scene) {
    const auto text = SceneWriter::WriteText(scene, t.engine.Registry());
    EXPECT_TRUE(text.Ok()) << (text.Ok() ? "" : text.ErrorMessage());
    return text.Ok() ? text.Value() : "";
}

// The scene file built, written, built again from what was written, and written again.
struct RoundTrip {
    std::unique_ptr<Scene> first;
    std::string firstText;
    std::unique_ptr<Scene> second;
    std::string secondText;
};

// Returns empty texts and null scenes if the file does not parse, so callers check for that before
// using the result. The first text need not match the source file, since placed templates are
// written out as objects; what must hold is that a second pass changes nothing. A failed first
// write leaves an empty text, and parsing that throws and ends the test.
RoundTrip WriteAndReadBack(TestEngine& t, const std::filesystem::path& file) {
    RoundTrip trip;
    const auto parsed = SceneReader::ParseFile(file);
    EXPECT_TRUE(parsed.Ok()) << (parsed.Ok() ? "" : parsed.ErrorMessage());
    if (!parsed.Ok()) {
        return trip;
    }
    trip.first = Build(t, parsed.Value(), file.string());
    trip.firstText = Write(t, *trip.first);
    trip.second = Build(t, nlohmann::json::parse(trip.firstText), "(written)");
    trip.secondText = Write(t, *trip.second);
    return trip;
}

class GameSceneWriteTest : public ::testing::TestWithParam<const char*> {};

// Compares the two written texts and not the source file, whose layout and templates the writer
// does not keep. The check for an empty text comes first, because two empty strings would compare
// equal.
TEST_P(GameSceneWriteTest, WritingWhatWasWrittenAndReadBackGivesTheSameText) {
    TestEngine t;
    const RoundTrip trip =
        WriteAndReadBack(t, GameAssets() / "scenes" / (std::string(GetParam()) + ".json"));
    ASSERT_FALSE(trip.firstText.empty());
    EXPECT_EQ(trip.firstText, trip.secondText);
    EXPECT_EQ(trip.first->RootObjects().size(), trip.second->RootObjects().size());
}

// Each value is a file name without its extension: "Game" becomes scenes/Game.json under the
// game's assets.
INSTANTIATE_TEST_SUITE_P(GameScenes, GameSceneWriteTest,
                         ::testing::Values("Sandbox", "MainMenu", "Game", "Intro"));

class SceneWriterTest : public ::testing::Test {
protected:
    // Registration comes before any test body, since both reading and writing a scene are given
    // the registry.
    SceneWriterTest() : t(TestData() / "core") { RegisterCoreTestComponents(t.engine.Registry()); }

    // The values WriterFixture.json gives, as read from `scene`.
    static void ExpectFixtureValues(const Scene& scene) {
        const GameObject* holderObject = scene.Find("Holder");
        ASSERT_NE(holderObject, nullptr);
        const auto* h = holderObject->GetComponent<FieldHolder>();
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->flag);
        EXPECT_EQ(h->count, -7);
        EXPECT_EQ(h->speed, 0.1f);
        // An accented letter and quotation marks, so the text must survive both encoding and
        // escaping.
        EXPECT_EQ(h->label, "h\u00e9llo \"quoted\"");
        EXPECT_EQ(h->element, TestElement::Water);
        // An 8-bit channel of 128 is 128 / 255, about 0.502, and not exactly one half.
        EXPECT_EQ(h->tint, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
        EXPECT_EQ(h->offset, glm::vec3(1, 0, -1));
        EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(h->target.Get(), scene.Find("Track/Segment2"));
        // A component on another object: the first Probe there.
        EXPECT_EQ(h->probe.Get(), scene.Find("Track/Segment1")->GetComponent<Probe>());
        ASSERT_EQ(h->spawnPoints.size(), 3u);
        EXPECT_EQ(h->spawnPoints[0].Get(), &scene.Find("Track/Segment1")->GetTransform());
        EXPECT_EQ(h->spawnPoints[1].Get(), &scene.Find("Track/Segment2")->GetTransform());
        // The empty reference keeps its place in the list; dropping it would leave two entries and
        // fail the size check above.
        EXPECT_FALSE(h->spawnPoints[2]);
        ASSERT_EQ(h->colors.size(), 2u);
        EXPECT_EQ(h->colors.at(TestElement::Fire), glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(h->colors.at(TestElement::Air), glm::vec4(1, 1, 1, 0.5f));
        ASSERT_EQ(h->landmarks.size(), 2u);
        EXPECT_EQ(h->landmarks.at("start").Get(), scene.Find("Track"));
        EXPECT_EQ(h->landmarks.at("finish").Get(), scene.Find("Track/Segment2/Marker"));
        ASSERT_TRUE(h->piece);
        EXPECT_EQ(h->piece->Name(), "Piece");
        EXPECT_FALSE(h->limit.has_value());
        EXPECT_EQ(h->favourite, TestElement::Earth);
        EXPECT_EQ(h->lap.seconds, 61.25f);
        EXPECT_EQ(h->lap.element, TestElement::Fire);
        // The order is w, x, y, z. With w = 0.5 = cos(60°) this is a turn of 120° about the
        // diagonal (1, 1, 1), so all four parts are non-zero.
        EXPECT_EQ(h->turn, glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
        ASSERT_EQ(h->click.PersistentCallCount(), 1u);
        EXPECT_EQ(h->click.GetPersistentCall(0).target.Get(),
                  scene.Find("Panel")->GetComponent<CanvasGroup>());

        const Transform& ht = holderObject->GetTransform();
        EXPECT_EQ(ht.LocalPosition(), glm::vec3(1, 2, 3));
        EXPECT_EQ(ht.LocalScale(), glm::vec3(2, 2, 2));
        // A quarter turn about y.
        EXPECT_NEAR(ht.LocalRotation().w, std::sqrt(0.5f), 1e-6f);
        // For a turn of 90° the half angle is 45°, so w = cos(45°) and y = sin(45°), both about
        // 0.7071.
        EXPECT_NEAR(ht.LocalRotation().y, std::sqrt(0.5f), 1e-6f);

        // The template's copies: their references were relative to each copy.
        const GameObject* seg1 = scene.Find("Track/Segment1");
        const GameObject* seg2 = scene.Find("Track/Segment2");
        ASSERT_NE(seg1, nullptr);
        ASSERT_NE(seg2, nullptr);
        EXPECT_EQ(seg1->GetComponent<FieldHolder>()->count, 1);
        // The two copies differ in count, in the Marker's Probe being enabled and in the Marker's
        // position, so a writer that mixed up or merged the copies would fail here.
        EXPECT_EQ(seg2->GetComponent<FieldHolder>()->count, 42);
        EXPECT_EQ(seg1->GetComponent<FieldHolder>()->target.Get(),
                  scene.Find("Track/Segment1/Marker"));
        EXPECT_EQ(seg2->GetComponent<FieldHolder>()->target.Get(),
                  scene.Find("Track/Segment2/Marker"));
        EXPECT_TRUE(scene.Find("Track/Segment1/Marker")->GetComponent<Probe>()->Enabled());
        EXPECT_FALSE(scene.Find("Track/Segment2/Marker")->GetComponent<Probe>()->Enabled());
        EXPECT_EQ(scene.Find("Track/Segment2/Marker")->GetTransform().LocalPosition(),
                  glm::vec3(0, 1, 0));

        // Found by name although it is inactive. The object's active flag and its Probe's enabled
        // flag are stored apart, and both must come back false.
        const GameObject* hidden = scene.Find("Hidden");
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(hidden->ActiveSelf());
        EXPECT_FALSE(hidden->GetComponent<Probe>()->Enabled());
    }

    TestEngine t;
};

TEST_F(SceneWriterTest, EveryKindOfFieldReadsBackWithTheSameValue) {
    const RoundTrip trip =
        WriteAndReadBack(t, TestData() / "core" / "scenes" / "WriterFixture.json");
    // Both scenes are null if the fixture did not parse, and the calls below dereference them.
    ASSERT_TRUE(trip.first && trip.second);
    {
        SCOPED_TRACE("as read from the fixture");
        ExpectFixtureValues(*trip.first);
    }
    {
        SCOPED_TRACE("as read from what was written");
        ExpectFixtureValues(*trip.second);
    }
    EXPECT_EQ(trip.firstText, trip.secondText);
    // The call's argument is written with it.
    trip.second->Find("Holder")->GetComponent<FieldHolder>()->click.Invoke();
    EXPECT_EQ(trip.second->Find("Panel")->GetComponent<CanvasGroup>()->Alpha(), 0.25f);
    // The placed templates are written as the objects they built.
    EXPECT_EQ(trip.firstText.find("\"template\""), std::string::npos);
}

// Puts exact floats through text. The comparisons use == and not a tolerance, so one changed bit
// in a field or in a quaternion part fails.
TEST_F(SceneWriterTest, RotationsAndNumbersReadBackBitForBit) {
    // The second has a negative w. q and -q are the same rotation, but the parts are compared one
    // by one, so the sign must be kept too.
    const glm::quat rotations[] = {
        glm::normalize(glm::quat(0.9f, 0.1f, 0.2f, 0.3f)),
        glm::normalize(glm::quat(-0.3f, 0.7f, -0.1f, 0.6f)),
        Transform::EulerToQuat(glm::vec3(12.5f, -170.0f, 33.3f)),
        glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
    };
    // Chosen for hard cases: 1e-38f lies below the smallest normal float, 3.4028235e38f is the
    // largest finite one, and 0.1f and 1/3 have no exact binary value. A float can need nine
    // significant digits to read back unchanged.
    const float numbers[] = {0.1f, 1e-38f, 3.4028235e38f, -123456.789f, 1.0f / 3.0f};
    Scene scene("Numbers", 4999);
    for (const glm::quat& r : rotations) {
        // The four objects share one name, so they are looked up by index further down. They are
        // made before the holder and therefore take root positions 0 to 3.
        GameObject& object = scene.CreateObject("Object");
        object.GetTransform().SetLocalRotation(r);
    }
    GameObject& holder = scene.CreateObject("Holder");
    auto& fields = holder.AddComponent<FieldHolder>();
    for (const float n : numbers) {
        // Fills all four channels with the number, so colours far outside 0 to 1 must pass through
        // without being clamped. The same map entry is replaced in each round.
        fields.colors[TestElement::Fire] = glm::vec4(n);
        fields.speed = n;
        const std::string text = Write(t, scene);
        auto back = Build(t, nlohmann::json::parse(text), "(written)");
        const auto* read = back->Find("Holder")->GetComponent<FieldHolder>();
        EXPECT_EQ(read->speed, n);
        EXPECT_EQ(read->colors.at(TestElement::Fire), glm::vec4(n));
        for (size_t i = 0; i < std::size(rotations); ++i) {
            const glm::quat q = back->RootObjects()[i]->GetTransform().LocalRotation();
            EXPECT_EQ(q, rotations[i]) << "rotation " << i;
        }
    }
}

// A value read by its field's codec and written back, as JSON text.
template <class T>
std::string ReadThenWrite(TestEngine& t, const char* in) {
    Scene scene("Assets", 4997);
    ReadContext read("scenes/Test.json", scene, t.engine.GetAssets(), t.engine.Registry());
    T value{};
    EXPECT_TRUE(FieldCodec<T>::Read(nlohmann::json::parse(in), value, read)) << read.Error();
    WriteContext write;
    nlohmann::json out;
    EXPECT_TRUE(FieldCodec<T>::Write(value, out, write)) << write.Error();
    // The dump has no spaces and lists object keys in alphabetical order, so the expected texts
    // must be spelled that way.
    return out.dump();
}

struct AssetCase {
    const char* name;
    std::string (*trip)(TestEngine&, const char*);
    const char* in;
    const char* out;

    // gtest calls this to print a case in its messages; without it the struct would be shown as
    // raw bytes.
    friend void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name; }
};

class AssetFieldWriteTest : public ::testing::TestWithParam<AssetCase> {};

// Assets by the name or path they were loaded by, a missing one too, so that a written scene
// still names what it asked for.
TEST_P(AssetFieldWriteTest, WritesWhatReadsBackToTheSameAsset) {
    TestEngine t;
    EXPECT_EQ(GetParam().trip(t, GetParam().in), GetParam().out);
}

// Input and output differ where the form is normalised: {"friction", "bounciness"} comes back with
// bounciness first. Both curve key forms, [0, 1] and the object with time 2 and value 3, come back
// as four numbers each, with zeros in the last two. Fractions such as 0.25 and 0.5 are exact in
// binary, so their text does not change.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetFieldWriteTest,
    ::testing::Values(AssetCase{"Texture", ReadThenWrite<TextureRef>,
                                R"("textures/CardCyclone.png")", R"("textures/CardCyclone.png")"},
                      AssetCase{"MissingTexture", ReadThenWrite<TextureRef>,
                                R"("textures/NoSuchPicture.png")",
                                R"("textures/NoSuchPicture.png")"},
                      AssetCase{"NoTexture", ReadThenWrite<TextureRef>, "null", "null"},
                      AssetCase{"Sound", ReadThenWrite<AudioClipRef>, R"("audio/ButtonClick.wav")",
                                R"("audio/ButtonClick.wav")"},
                      AssetCase{"Material", ReadThenWrite<MaterialRef>, R"("Glass")", R"("Glass")"},
                      AssetCase{"InlinePhysicMaterial", ReadThenWrite<PhysicMaterialRef>,
                                R"({"friction": 0.25, "bounciness": 0.5})",
                                R"({"bounciness":0.5,"friction":0.25})"},
                      AssetCase{"Curve", ReadThenWrite<AnimationCurve>,
                                "[[0, 1], {\"time\": 2, \"value\": 3}]",
                                "[[0.0,1.0,0.0,0.0],[2.0,3.0,0.0,0.0]]"},
                      AssetCase{"Burst", ReadThenWrite<ParticleBurst>,
                                R"({"time": 0.5, "count": 30})", R"({"count":30,"time":0.5})"}),
    [](const ::testing::TestParamInfo<AssetCase>& info) { return info.param.name; });

// What no scene file can give back is refused, naming the field, instead of written as a file
// that would read as something else.
struct UnwritableCase {
    const char* name;
    // Fills an empty scene with one thing the writer has to refuse.
    std::function<void(Scene&)> make;
    // Path of the refused field in the written document, with objects and components counted from
    // 0 in the order they were added.
    const char* where;
    // A part of the expected message, not the whole of it.
    const char* why;

    friend void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }
};

class UnwritableSceneTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableSceneTest, IsRefusedNamingTheField) {
    TestEngine t;
    RegisterCoreTestComponents(t.engine.Registry());
    Scene scene("Unwritable", 4998);
    GetParam().make(scene);
    const auto text = SceneWriter::WriteText(scene, t.engine.Registry());
    // A scene that was written has no error message to search, so the test stops here in that
    // case.
    ASSERT_FALSE(text.Ok());
    EXPECT_NE(text.ErrorMessage().find(GetParam().where), std::string::npos) << text.ErrorMessage();
    EXPECT_NE(text.ErrorMessage().find(GetParam().why), std::string::npos) << text.ErrorMessage();
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableSceneTest,
    ::testing::Values(
        UnwritableCase{"SecondComponentOfItsType",
                       [](Scene& scene) {
                           // Target is object 0 and Holder object 1, hence /objects/1. A component
                           // reference reads back as the first Probe on the object, so one to the
                           // second Probe would silently change its target.
                           GameObject& target = scene.CreateObject("Target");
                           target.AddComponent<Probe>();
                           auto& second = target.AddComponent<Probe>();
                           scene.CreateObject("Holder").AddComponent<FieldHolder>().probe =
                               Ref<Probe>(&second);
                       },
                       "/objects/1/components/0/probe", "not the first of its type"},
        UnwritableCase{"SecondObjectOfTheSamePath",
                       [](Scene& scene) {
                           // Both twins have the path "Twin", and a lookup by path would give the
                           // first. The twins are objects 0 and 1, which makes Holder object 2.
                           scene.CreateObject("Twin");
                           GameObject& second = scene.CreateObject("Twin");
                           scene.CreateObject("Holder").AddComponent<FieldHolder>().target =
                               Ref<GameObject>(&second);
                       },
                       "/objects/2/components/0/target", "earlier object"},
        UnwritableCase{"NameWithASlash",
                       [](Scene& scene) {
                           // A slash separates the steps of a path, so "a/b" would be read as a
                           // child b of an object a.
                           GameObject& odd = scene.CreateObject("a/b");
                           scene.CreateObject("Holder").AddComponent<FieldHolder>().target =
                               Ref<GameObject>(&odd);
                       },
                       "/objects/1/components/0/target", "cannot be referred to"},
        UnwritableCase{"NotANumber",
                       [](Scene& scene) {
                           // JSON has no way to write NaN, and the library would dump it as null,
                           // losing the number without an error.
                           scene.CreateObject("Holder").AddComponent<FieldHolder>().speed =
                               std::numeric_limits<float>::quiet_NaN();
                       },
                       "/objects/0/components/0/speed", "cannot be written"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orbrace::test
