#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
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

    // Marks the reading of one field's value. Fix-ups deferred meanwhile write into that
    // field's storage; reading the field again (a placement overriding a template's value)
    // replaces the storage, so the earlier value's fix-ups are dropped, not run into freed
    // memory.
    class FieldScope {
    public:
        FieldScope(ReadContext& context, const void* field);
        ~FieldScope();
        FieldScope(const FieldScope&) = delete;
        FieldScope& operator=(const FieldScope&) = delete;

    private:
        ReadContext& context_;
        const void* previousField_;
    };

    // How deep the object being read nests, counting the objects of the templates it is in.
    int ObjectDepth() const { return objectDepth_; }
    // One level deeper until the scope ends.
    class ObjectScope {
    public:
        explicit ObjectScope(ReadContext& context) : context_(context) { ++context_.objectDepth_; }
        ~ObjectScope() { --context_.objectDepth_; }
        ObjectScope(const ObjectScope&) = delete;
        ObjectScope& operator=(const ObjectScope&) = delete;

    private:
        ReadContext& context_;
    };
    // A template checked while `outer` reads nests below the object `outer` is at.
    void NestBelow(const ReadContext& outer) { objectDepth_ = outer.objectDepth_; }

private:
    struct Fixup {
        std::string file;
        std::string pointer;
        GameObject* base;
        const void* field;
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
    const void* field_ = nullptr;
    // Fields with deferred fix-ups, so that reading a field without any costs no search.
    std::unordered_set<const void*> fieldsWithFixups_;
    int objectDepth_ = 0;
};

}  // namespace orbrace
