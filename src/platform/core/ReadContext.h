#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbrace {

class Assets;
class ComponentRegistry;
class GameObject;
class Scene;

// State while a scene or template file is read: where in the file we are (a JSON pointer),
// the first error, and the object references to resolve once every object exists.
class ReadContext {
public:
    ReadContext(std::string file, Scene& scene, Assets& assets, const ComponentRegistry& registry);

    const std::string& File() const { return file_; }
    const std::string& Pointer() const { return pointer_; }
    Scene& GetScene() const { return *scene_; }
    Assets& GetAssets() const { return *assets_; }
    const ComponentRegistry& Registry() const { return *registry_; }

    // Enters a member or an element of the current JSON value for error messages; the
    // previous location is restored when the scope ends.
    class Scope {
    public:
        Scope(ReadContext& context, std::string_view key);
        Scope(ReadContext& context, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& context_;
        size_t previousLength_;
    };
    // Switches to another file (a template) with its own reference base until the scope ends.
    class FileScope {
    public:
        FileScope(ReadContext& context, std::string file, GameObject* referenceBase);
        ~FileScope();
        FileScope(const FileScope&) = delete;
        FileScope& operator=(const FileScope&) = delete;

    private:
        ReadContext& context_;
        std::string previousFile_;
        std::string previousPointer_;
        GameObject* previousBase_;
    };

    // Records the error (the first one wins) and returns false, for `return ctx.Fail(...)`.
    bool Fail(std::string_view message);
    bool Failed() const { return !error_.empty(); }
    // "file: /json/pointer: message"
    const std::string& Error() const { return error_; }

    // Object paths in a template are relative to the template's root object; in a scene they
    // start at the scene's top level.
    GameObject* ReferenceBase() const { return referenceBase_; }
    GameObject* ResolveObject(std::string_view path) const;

    // Runs `fixup` after every object exists, at the current file and location.
    void Defer(std::function<bool(ReadContext&)> fixup);
    bool RunFixups();

private:
    struct Fixup {
        std::string file;
        std::string pointer;
        GameObject* base;
        std::function<bool(ReadContext&)> run;
    };

    std::string file_;
    std::string pointer_;
    Scene* scene_;
    Assets* assets_;
    const ComponentRegistry* registry_;
    GameObject* referenceBase_ = nullptr;
    std::string error_;
    std::vector<Fixup> fixups_;
};

}  // namespace orbrace
