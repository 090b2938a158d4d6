#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParsedFiles.h"
#include "platform/core/Scene.h"
#include "platform/setup/Platform.h"
#include "support/TempAssets.h"

namespace orbrace {
namespace {

constexpr const char* SCENE = R"({"objects": [{"name": "Marker", "children": [
    {"template": "Post", "name": "Post"}]}]})";
constexpr const char* POST = R"({"name": "Post", "children": [{"name": "Top"}]})";

// Engines handed one store build their scenes from the documents the first one parsed, and
// a change to a file on disk after that is not seen by them; an engine of its own reads it.
TEST(ParsedFiles, EnginesSharingAStoreParseEachFileOnce) {
    test::TempAssets files;
    files.Write("scenes/Shared.json", SCENE);
    files.Write("templates/Post.json", POST);
    auto store = std::make_shared<ParsedFiles>();
    const auto load = [&](const std::shared_ptr<ParsedFiles>& shared) {
        Engine engine(AssetPaths(files.Root()), true);
        RegisterPlatformComponents(engine.Registry());
        engine.GetAssets().ShareParsedFiles(shared);
        EXPECT_TRUE(engine.Scenes().LoadScene("Shared"));
        engine.ApplySceneSwitch();
        const bool hasTop = engine.Scenes().ActiveScene()->Find("Marker/Post/Top") != nullptr;
        engine.Shutdown();
        return hasTop;
    };
    EXPECT_TRUE(load(store));
    EXPECT_EQ(store->Count(), 2u);
    // Checked once, by building a throw-away copy of its two objects; later engines trust it.
    EXPECT_EQ(store->CheckedTemplate((files.Root() / "templates" / "Post.json").string()), 2);
    files.Write("templates/Post.json", R"({"name": "Post"})");
    EXPECT_TRUE(load(store)) << "the shared document is the one first parsed";
    EXPECT_EQ(store->Count(), 2u);
    EXPECT_FALSE(load(nullptr)) << "without a store the file is read again";
}

TEST(ParsedFiles, AFileThatDoesNotParseIsNotKept) {
    test::TempAssets files;
    files.Write("broken.json", "{\"objects\": [");
    ParsedFiles store;
    const auto first = store.Parse(files.Root() / "broken.json");
    ASSERT_FALSE(first.Ok());
    EXPECT_NE(first.ErrorMessage().find("broken.json"), std::string::npos) << first.ErrorMessage();
    files.Write("broken.json", "{\"objects\": []}");
    EXPECT_TRUE(store.Parse(files.Root() / "broken.json").Ok());
    EXPECT_EQ(store.Count(), 1u);
}

}  // namespace
}  // namespace orbrace
