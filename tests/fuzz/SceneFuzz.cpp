// The scene loader and writer: any file builds or is refused with one message naming it, and
// a built scene writes as a file that builds again and writes back to the very same text.
// Templates come from the game's own assets, so files that place them build real objects.
//
// The writer refuses a scene it cannot write so that it reads back the same: a reference the
// reader would resolve to another object (a template's copy refers to its own children by
// paths relative to the copy; written from the scene's top level, an earlier object of the
// same path may take them). For those scenes only, two builds of the input are compared
// through a canonical dump of the tree (names, active flags, transforms, component types and
// enabled flags).
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "game/GameSetup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"
#include "platform/core/SceneWriter.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/setup/Platform.h"

using namespace orbrace;
using orbrace::fuzz::Check;

namespace {

Engine& FuzzEngine() {
    static std::unique_ptr<Engine> engine = [] {
        auto made = std::make_unique<Engine>(AssetPaths(ORBRACE_FUZZ_ASSETS_DIR), true);
        RegisterPlatformComponents(made->Registry());
        GameSetup::RegisterComponents(made->Registry());
        PlatformOptions options;
        options.headless = true;
        Check(InstallPlatform(*made, options).Ok(), "the headless platform did not install");
        return made;
    }();
    return *engine;
}

// Hexadecimal floats: exact, and NaN or -0 show as themselves.
std::string Vector(const float* v, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += fmt::format("{}{:a}", i == 0 ? "" : " ", v[i]);
    }
    return text;
}

void Dump(const GameObject& object, const ComponentRegistry& registry, int depth,
          std::string& out) {
    const Transform& t = object.GetTransform();
    const glm::quat r = t.LocalRotation();
    const float rotation[4] = {r.x, r.y, r.z, r.w};
    out += fmt::format("{:>{}}{} active={} p=({}) r=({}) s=({})\n", "", depth * 2, object.Name(),
                       object.ActiveSelf(), Vector(&t.LocalPosition().x, 3), Vector(rotation, 4),
                       Vector(&t.LocalScale().x, 3));
    for (const auto& component : object.Components()) {
        out += fmt::format("{:>{}}+ {} enabled={}\n", "", depth * 2 + 2,
                           registry.NameOf(*component), component->Enabled());
    }
    for (const auto& child : object.Children()) {
        Dump(*child, registry, depth + 1, out);
    }
}

std::string DumpScene(const Scene& scene) {
    std::string out;
    for (const auto& root : scene.RootObjects()) {
        Dump(*root, FuzzEngine().Registry(), 0, out);
    }
    return out;
}

// The built scene, or null after checking that the error names the file.
std::unique_ptr<Scene> Build(const nlohmann::json& document, const std::string& label,
                             std::string& error) {
    static int nextId = 1000;
    Engine& engine = FuzzEngine();
    auto scene = std::make_unique<Scene>("Fuzz", nextId++);
    const Status built =
        SceneReader::BuildScene(document, label, *scene, engine.GetAssets(), engine.Registry());
    if (!built) {
        Check(built.ErrorMessage().find(label) != std::string::npos,
              "an error that does not name the file: " + built.ErrorMessage());
        error = built.ErrorMessage();
        return nullptr;
    }
    return scene;
}

bool IsReferenceTheWriterCannotExpress(const std::string& error) {
    return error.find("leads to an earlier object") != std::string::npos ||
           error.find("cannot be referred to by path") != std::string::npos ||
           error.find("not the first") != std::string::npos;
}

// The same bytes build the same tree, compared without the writer.
void CheckBuildsAlike(const nlohmann::json& document, const std::string& label,
                      const Scene& first) {
    std::string error;
    const auto again = Build(document, label, error);
    Check(again != nullptr, "the same file was refused the second time: " + error);
    const std::string a = DumpScene(first);
    const std::string b = DumpScene(*again);
    Check(a == b, "the same file built two different trees:\n" + a + "---\n" + b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    FuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::WriteInput(data, size, "Fuzz.json");
    const auto parsed = SceneReader::ParseFile(file);
    if (!parsed) {
        Check(parsed.ErrorMessage().find("Fuzz.json") != std::string::npos,
              "a parse error that does not name the file: " + parsed.ErrorMessage());
        return 0;
    }
    std::string error;
    const auto first = Build(parsed.Value(), file.string(), error);
    if (first == nullptr) {
        std::string again;
        Check(Build(parsed.Value(), file.string(), again) == nullptr && again == error,
              "the same file was refused once and not the same way again: " + error);
        return 0;
    }
    const auto firstText = SceneWriter::WriteText(*first, FuzzEngine().Registry());
    if (!firstText) {
        Check(IsReferenceTheWriterCannotExpress(firstText.ErrorMessage()),
              "a built scene was refused by the writer: " + firstText.ErrorMessage());
        CheckBuildsAlike(parsed.Value(), file.string(), *first);
        return 0;
    }

    // The written file, read as any scene file is.
    const auto written = file.parent_path() / "Written.json";
    std::ofstream(written, std::ios::binary | std::ios::trunc) << firstText.Value();
    const auto reparsed = SceneReader::ParseFile(written);
    Check(reparsed.Ok(),
          "the written file does not parse: " + (reparsed.Ok() ? "" : reparsed.ErrorMessage()) +
              "\n" + firstText.Value());
    const auto second = Build(reparsed.Value(), written.string(), error);
    Check(second != nullptr, "the written file was refused: " + error + "\n" + firstText.Value());
    const auto secondText = SceneWriter::WriteText(*second, FuzzEngine().Registry());
    Check(secondText.Ok(), "what was written and read back cannot be written: " +
                               (secondText.Ok() ? "" : secondText.ErrorMessage()));
    Check(firstText.Value() == secondText.Value(),
          "written, read back and written again gives another text:\n" + firstText.Value() +
              "---\n" + secondText.Value());
    return 0;
}
