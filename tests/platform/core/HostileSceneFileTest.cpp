/*
 * Writes small scene, template and settings files into a temporary folder and loads them with
 * values past the engine's limits on depth, object count, size and number range. The rows of one
 * table feed two tests: one loads the scene in a test engine and the other starts the game binary,
 * and both want one error naming the scene file and the cause. A further test loads scenes at or
 * below the limits, so that tightening a limit too far fails as well. The last gives the JSON
 * asset loaders an unreadable number.
 */
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "platform/core/Assets.h"
#include "platform/core/SceneReader.h"
#include "platform/input/InputConfig.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"
#include "support/GameBinary.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// Objects each the only child of the one before, `depth` deep, in one scene file.
std::string NestedScene(int depth) {
    // Depth 2 gives {"objects": [{"name": "N", "children": [{"name": "N", "children": []}]}]}: the
    // innermost object keeps an empty list, and every "]}" closes one object's list before the
    // object itself.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "N", "children": [)";
    }
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text + "]}";
}

// Templates Link1..LinkN, each holding the one below: objects `links` deep, no file deep.
void WriteTemplateChain(const TempAssets& files, int links) {
    // Link1 ends the chain. With 70 links the scene's object takes Link70, its child Link69, and
    // so on down to Link1 at depth 70, though no file nests more than two objects. Only a depth
    // counted across templates can notice it.
    files.Write("templates/Link1.json", R"({"name": "Link1"})");
    for (int i = 2; i <= links; ++i) {
        files.Write("templates/Link" + std::to_string(i) + ".json",
                    R"({"children": [{"template": "Link)" + std::to_string(i - 1) + R"("}]})");
    }
    files.Write("scenes/Hostile.json",
                R"({"objects": [{"template": "Link)" + std::to_string(links) + R"("}]})");
}

// Templates Fan1..FanN of ten children each, Fan1's plain objects: 10^N objects in a few
// hundred bytes.
void WriteFanOut(const TempAssets& files, int levels) {
    std::string leaves;
    for (int i = 0; i < 10; ++i) {
        // The separator is made a std::string because two plain literals cannot be joined with +.
        leaves += std::string(i == 0 ? "" : ", ") + R"({"name": "Leaf"})";
    }
    files.Write("templates/Fan1.json", R"({"children": [)" + leaves + "]}");
    for (int level = 2; level <= levels; ++level) {
        const std::string child = R"({"template": "Fan)" + std::to_string(level - 1) + R"("})";
        std::string children;
        for (int i = 0; i < 10; ++i) {
            children += (i == 0 ? "" : ", ") + child;
        }
        files.Write("templates/Fan" + std::to_string(level) + ".json",
                    R"({"children": [)" + children + "]}");
    }
    // The scene's own object counts too: 4 levels make 1 + 10 + 100 + 1000 + 10000 = 11111
    // objects, under the limit of 50000, while a fifth would make 111111.
    files.Write("scenes/Hostile.json",
                R"({"objects": [{"template": "Fan)" + std::to_string(levels) + R"("}]})");
}

// Twenty static boxes, enough for the broadphase to rebuild its tree from them, each with
// `shape` as its object's fields (e.g. "scale": 1e13) or, with `component`, its collider's.
std::string HugeShapes(const std::string& shape, bool component) {
    // The commas around `shape` are added here, so it must be bare fields with no comma at either
    // end.
    std::string objects;
    for (int i = 0; i < 20; ++i) {
        const std::string collider =
            R"({"type": "BoxCollider")" + (component ? ", " + shape : std::string()) + "}";
        objects += std::string(i == 0 ? "" : ", ") + R"({"name": "Box", )" +
                   (component ? std::string() : shape + ", ") + R"("components": [)" + collider +
                   "]}";
    }
    return R"({"objects": [)" + objects + "]}";
}

struct HostileScene {
    // Becomes the end of the gtest name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    void (*write)(const TempAssets& files);  // writes scenes/Hostile.json and what it needs
    const char* words;                       // the error must say
};

// The expected words quote the path and the value as the error prints them: 1e13 comes out as
// 10000000000000.0, while a whole number such as 0 stays 0. All twenty boxes break the limit, yet
// only box 0 is named, since loading stops at one error.
const HostileScene HOSTILE_SCENES[] = {
    {"NestedTwentyThousandDeep",
     [](const TempAssets& f) { f.Write("scenes/Hostile.json", NestedScene(20000)); },
     "nested more than"},
    {"ObjectsOneTooDeep",
     [](const TempAssets& f) { f.Write("scenes/Hostile.json", NestedScene(65)); },
     "objects nested more than 64 deep"},
    {"TemplatesChainedTooDeep", [](const TempAssets& f) { WriteTemplateChain(f, 70); },
     "objects nested more than 64 deep"},
    {"TemplatesFanningOutToAMillionObjects", [](const TempAssets& f) { WriteFanOut(f, 7); },
     "more than 50000 objects"},
    {"BoxTenTrillionWide",
     [](const TempAssets& f) {
         f.Write("scenes/Hostile.json", HugeShapes(R"("size": [1e13, 1e13, 1e13])", true));
     },
     "/objects/0/components/0/size: [10000000000000.0,10000000000000.0,10000000000000.0] is out "
     "of range"},
    {"SphereOfHugeRadius",
     [](const TempAssets& f) {
         f.Write("scenes/Hostile.json",
                 R"({"objects": [{"components": [{"type": "SphereCollider", "radius": 2e6}]}]})");
     },
     "/objects/0/components/0/radius: 2000000.0 is out of range"},
    {"ObjectScaledTenTrillionTimes",
     [](const TempAssets& f) {
         f.Write("scenes/Hostile.json", HugeShapes(R"("scale": 1e13)", false));
     },
     "/objects/0/scale: 10000000000000.0 is out of range"},
    {"ObjectPlacedTenTrillionAway",
     [](const TempAssets& f) {
         f.Write("scenes/Hostile.json", HugeShapes(R"("position": [0, -1e13, 0])", false));
     },
     "/objects/0/position: [0,-10000000000000.0,0] is out of range"},
    {"TemplateScaledTenTrillionTimes",
     [](const TempAssets& f) {
         // The fault lies in the template, so the error must give the template's file and the path
         // inside it, besides the scene file that both tests look for.
         f.Write("templates/Huge.json", R"({"children": [{"scale": [1, 1e13, 1]}]})");
         f.Write("scenes/Hostile.json", R"({"objects": [{"template": "Huge"}]})");
     },
     "Huge.json: /children/0/scale: [1,10000000000000.0,1] is out of range"},
    {"NumberTooLargeForADouble",
     [](const TempAssets& f) { f.Write("scenes/Hostile.json", "1e400"); }, "too large"},
};

class HostileSceneTest : public ::testing::TestWithParam<HostileScene> {};

TEST_P(HostileSceneTest, IsRefusedWithOneErrorNamingTheFile) {
    TempAssets files;
    GetParam().write(files);
    TestEngine t(files.Root());
    RegisterCoreTestComponents(t.engine.Registry());
    Log::Capture log;
    EXPECT_FALSE(t.engine.Scenes().LoadScene("Hostile"));
    // The output is cut because an error that quoted its input could be huge: the scene 20000 deep
    // is about 580000 characters long.
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << log.Text().substr(0, 2000);
    EXPECT_TRUE(log.Contains("Hostile.json")) << log.Text().substr(0, 2000);
    EXPECT_TRUE(log.Contains(GetParam().words)) << log.Text().substr(0, 2000);
}

TEST_P(HostileSceneTest, MakesTheHeadlessGameExitWithOneErrorLine) {
    TempAssets files;
    GetParam().write(files);
    // The temporary folder is the game's asset root, so it gets a valid input file too; an
    // unreadable one would log an error of its own and spoil the count.
    files.Write("input.json", "{}");
    const GameRun run = RunGameBinary("--headless --scene Hostile --frames 5",
                                      "ORBRACE_ASSETS=" + files.Root().string());
    EXPECT_EQ(run.exitCode, 1) << run.output.substr(0, 2000);
    const auto errors = run.ErrorLines();
    // Must be an ASSERT: errors[0] is read below and does not exist when no error was printed.
    ASSERT_EQ(errors.size(), 1u) << run.output.substr(0, 2000);
    EXPECT_NE(errors[0].find("Hostile.json"), std::string::npos) << errors[0].substr(0, 2000);
    EXPECT_NE(errors[0].find(GetParam().words), std::string::npos) << errors[0].substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSceneTest, ::testing::ValuesIn(HOSTILE_SCENES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileSceneLimits, LeaveRoomForScenesOfARealGame) {
    struct Case {
        const char* name;
        std::function<void(const TempAssets&)> write;
    };
    // These sit close to the refused cases: 64 deep against 65, and exactly 1e6 against a radius
    // of 2e6. Negative values are included because the range applies to both signs.
    const Case cases[] = {
        {"objects 64 deep in one file",
         [](const TempAssets& f) { f.Write("scenes/Hostile.json", NestedScene(64)); }},
        {"templates chained 60 deep", [](const TempAssets& f) { WriteTemplateChain(f, 60); }},
        {"11111 objects from templates", [](const TempAssets& f) { WriteFanOut(f, 4); }},
        {"boxes a million wide, a million away",
         [](const TempAssets& f) {
             f.Write("scenes/Hostile.json",
                     HugeShapes(R"("position": [1e6, -1e6, 0], "scale": [1e6, 1, -1e6])", false));
         }},
        {"boxes a million wide",
         [](const TempAssets& f) {
             f.Write("scenes/Hostile.json",
                     HugeShapes(R"("size": [1e6, 1e6, 1e6], "center": [-1e6, 0, 0])", true));
         }},
    };
    for (const Case& c : cases) {
        TempAssets files;
        c.write(files);
        TestEngine t(files.Root());
        Log::Capture log;
        EXPECT_TRUE(t.engine.Scenes().LoadScene("Hostile")) << c.name << "\n" << log.Text();
    }
}

// Every loader of a JSON asset reads "1e400" (beyond any double) as a broken file: an error
// naming the file, never an exception out of the loader.
TEST(HostileAssetFiles, ANumberTooLargeForADoubleIsAnErrorNamingTheFile) {
    TempAssets files;
    for (const char* file : {"scenes/Huge.json", "templates/Huge.json", "materials/Huge.json",
                             "physics/Huge.json", "input.json"}) {
        // The number starts at column 14, after the brace, the ten characters of the quoted key,
        // the colon and a space. The message checked below depends on this exact text.
        files.Write(file, R"({"$comment": 1e400})");
    }
    TestEngine t(files.Root());
    Assets& assets = t.engine.GetAssets();
    // "(loaded)" holds neither a file name nor the error's words, so a load that wrongly succeeds
    // fails both checks.
    auto messageOf = [](const auto& result) {
        return result ? std::string("(loaded)") : result.ErrorMessage();
    };
    const std::pair<const char*, std::function<std::string()>> loaders[] = {
        {"templates/Huge.json",
         [&] { return messageOf(SceneReader::LoadTemplate("Huge", assets, t.engine.Registry())); }},
        {"materials/Huge.json", [&] { return messageOf(assets.Load<Material>("Huge")); }},
        {"physics/Huge.json", [&] { return messageOf(assets.Load<PhysicMaterial>("Huge")); }},
        {"input.json",
         [&] { return messageOf(InputConfig::LoadFile(files.Root() / "input.json")); }},
        {"scenes/Huge.json",
         [&] {
             // An asynchronous load reports failure through its operation, so frames are run, 10
             // at most, until it is done.
             auto operation = t.engine.Scenes().LoadSceneAsync("Huge");
             t.FramesUntil([&] { return operation->isDone(); }, 10);
             return operation->failed() ? operation->error() : std::string("(loaded)");
         }},
    };
    for (const auto& [file, load] : loaders) {
        const std::string message = load();
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_NE(message.find("line 1, column 14: the number 1e400 is too large"),
                  std::string::npos)
            << message;
    }
    // Starts after the loaders have run, so that only the error from falling back to the defaults
    // is counted. The input file on disk is still the broken one.
    Log::Capture log;
    const InputConfig fallback = InputConfig::LoadOrDefaults(t.engine.GetAssets());
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << log.Text();
    EXPECT_NE(fallback.FindButton("Fire1"), nullptr) << "the built-in bindings stand in";
}

}  // namespace
}  // namespace orbrace::test
