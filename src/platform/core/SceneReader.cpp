/*
 * Builds game objects from parsed scene and template JSON. BuildScene counts the objects before
 * creating any, then ReadObject and ReadObjectBody recurse through the hierarchy while
 * ReadComponents passes each field to its registered reader. A placed template is read in layers:
 * the template's body, the placement's own values, then the overrides. LoadTemplate has
 * CheckTemplate try each template out in a scratch scene before it is used. Errors collect in the
 * ReadContext, whose nested scopes record the place, and its fixups run once all objects exist.
 */
#include "platform/core/SceneReader.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/ReadContext.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {

// Keys starting with $ are notes for people and are skipped in scenes, objects, components and
// overrides. The empty test comes first because front() of an empty string is undefined.
bool IsCommentKey(const std::string& key) {
    return !key.empty() && key.front() == '$';
}

// ReadObject refuses a key that is not listed here, so a new object key has to be added to this
// list as well as read.
const char* const OBJECT_KEYS[] = {"name",       "active",   "position", "rotation", "scale",
                                   "components", "children", "template", "overrides"};

bool IsObjectKey(const std::string& key) {
    for (const char* k : OBJECT_KEYS) {
        if (key == k) {
            return true;
        }
    }
    return false;
}

// Holds each of the three numbers to plus or minus MAX_COORDINATE; used for positions and scales
// alike.
bool WithinReach(const nlohmann::json& j, const glm::vec3& v, ReadContext& ctx) {
    return field_detail::CheckWithin(j, &v[0], 3, -SceneReader::MAX_COORDINATE,
                                     SceneReader::MAX_COORDINATE, ctx);
}

}  // namespace

// Lets Assets load templates by name. It only finds and parses the file: the content is still
// unchecked, which is why SceneReader::LoadTemplate calls CheckTemplate on the result.
template <>
struct AssetLoader<ObjectTemplate> {
    static Result<std::shared_ptr<ObjectTemplate>> Load(Assets& assets, const std::string& name) {
        if (!AssetPaths::IsValidAssetName(name)) {
            return Result<std::shared_ptr<ObjectTemplate>>::Failure(
                fmt::format("\"{}\" is not a template name", name));
        }
        const std::string relative = "templates/" + name + ".json";
        auto path = assets.Resolve(relative);
        if (!path) {
            return Result<std::shared_ptr<ObjectTemplate>>::Failure(
                fmt::format("no template \"{}\" ({} not found)", name, relative));
        }
        auto parsed = assets.ParseJson(*path);
        if (!parsed) {
            return Result<std::shared_ptr<ObjectTemplate>>::Failure(parsed.ErrorMessage());
        }
        return std::make_shared<ObjectTemplate>(name, path->string(), parsed.Value());
    }
};

// Null is a valid value that clears the reference, so success does not mean a template is set. A
// caller that needs one must test `out` as well, as ReadObject does.
bool FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        return ctx.Fail("expected a template name, or null");
    }
    out = SceneReader::LoadTemplate(j.get<std::string>(), ctx);
    return out != nullptr;
}

// Writes the same two forms that Read accepts, a name or null, so a written value can be read
// back.
bool FieldCodec<TemplateRef>::Write(const TemplateRef& value, nlohmann::json& out, WriteContext&) {
    if (!value) {
        out = nullptr;
    } else {
        out = value->Name();
    }
    return true;
}

// Needs nothing but the path, which lets SceneManager run it on a worker thread.
Result<nlohmann::json> SceneReader::ParseFile(const std::filesystem::path& file) {
    return JsonFile::Parse(file);
}

// On failure the scene keeps whatever was read before the error, so the caller has to discard it.
// A document without "objects" is valid and gives an empty scene.
Status SceneReader::BuildScene(const nlohmann::json& document, const std::string& fileLabel,
                               Scene& scene, Assets& assets, const ComponentRegistry& registry) {
    ReadContext ctx(fileLabel, scene, assets, registry);
    if (!document.is_object()) {
        ctx.Fail("a scene file holds an object with an \"objects\" array");
        return Status::Failure(ctx.Error());
    }
    for (const auto& [key, value] : document.items()) {
        // Refusing unknown keys turns a misspelt "objects" into an error; otherwise the file would
        // load as an empty scene.
        if (key != "objects" && !IsCommentKey(key)) {
            ReadContext::Scope scope(ctx, key);
            ctx.Fail(fmt::format("unknown key \"{}\"", key));
            return Status::Failure(ctx.Error());
        }
    }
    if (auto it = document.find("objects"); it != document.end()) {
        ReadContext::Scope scope(ctx, "objects");
        if (!it->is_array()) {
            ctx.Fail("expected an array of objects");
            return Status::Failure(ctx.Error());
        }
        // Counting first refuses an oversized scene before any of its objects is created. It also
        // loads and checks each template that the scene places.
        if (!CountSceneObjects(document, *it, ctx)) {
            return Status::Failure(ctx.Error());
        }
        for (size_t i = 0; i < it->size(); ++i) {
            ReadContext::Scope element(ctx, i);
            if (ReadObject((*it)[i], ctx, nullptr) == nullptr) {
                return Status::Failure(ctx.Error());
            }
        }
    }
    // Runs after the last object is read, so that work put off during reading can reach objects
    // that come later in the file.
    if (!ctx.RunFixups()) {
        return Status::Failure(ctx.Error());
    }
    return {};
}

bool SceneReader::CountSceneObjects(const nlohmann::json& document, const nlohmann::json& objects,
                                    ReadContext& ctx) {
    // A run of simulated races builds the same parsed scene every race: counted once.
    using Check = ParsedFiles::SceneCheck;
    ParsedFiles* shared = ctx.GetAssets().SharedParsedFiles();
    if (shared != nullptr && shared->Passed(document, Check::ObjectsCounted)) {
        return true;
    }
    long long count = 0;
    if (!CountList(objects, ctx, count)) {
        return false;
    }
    // Only a count within the limit is noted; a document that fails is counted again and reports
    // its error again.
    if (shared != nullptr) {
        shared->NotePassed(document, Check::ObjectsCounted);
    }
    return true;
}

// Counts an object and all below it, templates included, without creating any of them. Nothing
// returned means the error is already in `ctx`. `placement` is false only for the root of a
// template under check.
std::optional<long long> SceneReader::CountObjects(const nlohmann::json& j, ReadContext& ctx,
                                                   bool placement) {
    if (!j.is_object()) {
        return 0;  // reported, with its place, when it is read
    }
    // A template's own root is the object that places it, a level already entered.
    std::optional<ReadContext::ObjectScope> level;
    if (placement) {
        // The same limit that ReadObject applies, met here first, so deep nesting ends the
        // recursion before any object is built.
        if (ctx.ObjectDepth() >= MAX_OBJECT_DEPTH) {
            ctx.Fail(fmt::format("objects nested more than {} deep", MAX_OBJECT_DEPTH));
            return std::nullopt;
        }
        level.emplace(ctx);
    }
    long long count = 1;
    if (auto it = j.find("template"); placement && it != j.end() && it->is_string()) {
        ReadContext::Scope scope(ctx, "template");
        const TemplateRef objectTemplate = LoadTemplate(it->get<std::string>(), ctx);
        if (!objectTemplate) {
            return std::nullopt;
        }
        // The template's root becomes the placing object, so its count replaces the 1 instead of
        // adding to it. Placing a template of 5 objects with 2 plain children of its own gives 5 +
        // 1 + 1 = 7.
        count = objectTemplate->objectCount_;
    }
    if (auto it = j.find("children"); it != j.end() && it->is_array()) {
        ReadContext::Scope scope(ctx, "children");
        if (!CountList(*it, ctx, count)) {
            return std::nullopt;
        }
    }
    return count;
}

// Adds to the caller's running total instead of starting from zero, so the limit covers the
// siblings together with what the caller had already counted.
bool SceneReader::CountList(const nlohmann::json& list, ReadContext& ctx, long long& count) {
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope element(ctx, i);
        const auto objects = CountObjects(list[i], ctx, true);
        if (!objects) {
            return false;
        }
        count += *objects;
        // Tested after each element, so counting stops at the first one that passes the limit and
        // the error names its place.
        if (count > MAX_OBJECTS) {
            return ctx.Fail(fmt::format("more than {} objects", MAX_OBJECTS));
        }
    }
    return true;
}

// The reference is taken before ownership moves to the parent or the scene. It stays valid because
// only the pointer moves, not the object. Children are appended, which keeps the order of the
// file.
GameObject& SceneReader::NewObject(const std::string& name, Scene& scene, GameObject* parent) {
    auto object = std::make_unique<GameObject>(name, scene);
    GameObject& created = *object;
    if (parent != nullptr) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        scene.AdoptRoot(std::move(object));
    }
    return created;
}

// Returns null with the error in `ctx`. The object may by then already belong to `parent` or the
// scene, so a failure does not undo what was added.
GameObject* SceneReader::ReadObject(const nlohmann::json& j, ReadContext& ctx, GameObject* parent) {
    if (!j.is_object()) {
        ctx.Fail("expected an object");
        return nullptr;
    }
    if (ctx.ObjectDepth() >= MAX_OBJECT_DEPTH) {
        ctx.Fail(fmt::format("objects nested more than {} deep", MAX_OBJECT_DEPTH));
        return nullptr;
    }
    ReadContext::ObjectScope level(ctx);
    for (const auto& [key, value] : j.items()) {
        if (!IsObjectKey(key) && !IsCommentKey(key)) {
            ReadContext::Scope scope(ctx, key);
            ctx.Fail(fmt::format("unknown key \"{}\" of an object", key));
            return nullptr;
        }
    }
    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) {
        ReadContext::Scope scope(ctx, "name");
        if (!FieldCodec<std::string>::Read(*it, name, ctx)) {
            return nullptr;
        }
    }

    auto templateIt = j.find("template");
    if (templateIt == j.end()) {
        // Without a template there is nothing to override; values for a plain object belong in its
        // own components.
        if (j.contains("overrides")) {
            ReadContext::Scope scope(ctx, "overrides");
            ctx.Fail("\"overrides\" needs a \"template\"");
            return nullptr;
        }
        GameObject& object = NewObject(name, ctx.GetScene(), parent);
        return ReadObjectBody(j, object, ctx, false) ? &object : nullptr;
    }

    TemplateRef objectTemplate;
    {
        ReadContext::Scope scope(ctx, "template");
        if (!FieldCodec<TemplateRef>::Read(*templateIt, objectTemplate, ctx) || !objectTemplate) {
            // A failed read has already left its error. Null reads without one and leaves the
            // reference empty, so only that case needs a message here.
            if (!ctx.Failed()) {
                ctx.Fail("expected a template name");
            }
            return nullptr;
        }
    }
    GameObject& instance = NewObject(name, ctx.GetScene(), parent);
    {
        // Errors in the template's body are placed in the template's file. The block ends the
        // scope before the placement's own keys are read, which belong to the outer file again.
        ReadContext::FileScope file(ctx, objectTemplate->File(), &instance);
        if (!ReadObjectBody(objectTemplate->Json(), instance, ctx, true)) {
            return nullptr;
        }
    }
    // Reading the template's body may have renamed the object. For a template root "Cone" placed
    // as "Cone7", the name goes from "Cone7" to "Cone" and back to "Cone7" here. A placement
    // without a name keeps the one from the template.
    if (j.contains("name")) {
        instance.SetName(name);
    }
    // The placement's own values win over the template's.
    if (!ReadObjectBody(j, instance, ctx, false)) {
        return nullptr;
    }
    // Applied last, so an override wins over both earlier layers and can also reach components and
    // children that the placement itself added.
    if (auto it = j.find("overrides"); it != j.end()) {
        ReadContext::Scope scope(ctx, "overrides");
        if (!ReadOverrides(*it, instance, ctx)) {
            return nullptr;
        }
    }
    return &instance;
}

// Changes only what `j` mentions, which is what allows a second pass over the same object. A
// template with position (1, 0, 0) and scale 2, placed with position (5, 0, 0), ends at (5, 0, 0)
// with scale 2. Components and children are added to those already there, not put in their place.
bool SceneReader::ReadObjectBody(const nlohmann::json& j, GameObject& object, ReadContext& ctx,
                                 bool fromTemplate) {
    if (!j.is_object()) {
        return ctx.Fail("expected an object");
    }
    // Only a template's name is taken here; ReadObject handles the name of a placement or plain
    // object.
    if (fromTemplate) {
        if (auto it = j.find("name"); it != j.end() && it->is_string()) {
            object.SetName(it->get<std::string>());
        }
    }
    Transform& t = object.GetTransform();
    if (auto it = j.find("active"); it != j.end()) {
        ReadContext::Scope scope(ctx, "active");
        bool active = true;
        if (!FieldCodec<bool>::Read(*it, active, ctx)) {
            return false;
        }
        object.activeSelf_ = active;
    }
    if (auto it = j.find("position"); it != j.end()) {
        ReadContext::Scope scope(ctx, "position");
        glm::vec3 p{};
        if (!FieldCodec<glm::vec3>::Read(*it, p, ctx) || !WithinReach(*it, p, ctx)) {
            return false;
        }
        t.SetLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        ReadContext::Scope scope(ctx, "rotation");
        glm::quat q{};
        if (!FieldCodec<glm::quat>::Read(*it, q, ctx)) {
            return false;
        }
        t.SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        ReadContext::Scope scope(ctx, "scale");
        glm::vec3 s{1.0f};
        // A single number scales all axes alike: 2 becomes (2, 2, 2). Both forms then pass the
        // same range check.
        if (it->is_number()) {
            if (!FieldCodec<float>::Read(*it, s.x, ctx)) {
                return false;
            }
            s = glm::vec3(s.x);
        } else if (!FieldCodec<glm::vec3>::Read(*it, s, ctx)) {
            return false;
        }
        if (!WithinReach(*it, s, ctx)) {
            return false;
        }
        t.SetLocalScale(s);
    }
    // An object's components are read before its children, so a parent's components exist before
    // any component below it.
    if (auto it = j.find("components"); it != j.end()) {
        ReadContext::Scope scope(ctx, "components");
        if (!ReadComponents(*it, object, ctx)) {
            return false;
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        ReadContext::Scope scope(ctx, "children");
        if (!it->is_array()) {
            return ctx.Fail("expected an array of objects");
        }
        for (size_t i = 0; i < it->size(); ++i) {
            ReadContext::Scope element(ctx, i);
            if (ReadObject((*it)[i], ctx, &object) == nullptr) {
                return false;
            }
        }
    }
    return true;
}

// Creates each listed component through its registered factory and reads its fields. An unknown
// type fails the whole read, so no component is dropped silently.
bool SceneReader::ReadComponents(const nlohmann::json& list, GameObject& object, ReadContext& ctx) {
    if (!list.is_array()) {
        return ctx.Fail("expected an array of components");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope element(ctx, i);
        const nlohmann::json& c = list[i];
        if (!c.is_object()) {
            return ctx.Fail("expected a component object with a \"type\"");
        }
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) {
            ReadContext::Scope scope(ctx, "type");
            return ctx.Fail("expected the component's type name");
        }
        const std::string typeName = typeIt->get<std::string>();
        const ComponentTypeInfo* info = ctx.Registry().Find(typeName);
        if (info == nullptr) {
            ReadContext::Scope scope(ctx, "type");
            return ctx.Fail(fmt::format("unknown component type \"{}\"", typeName));
        }
        std::unique_ptr<Component> component = info->create();
        Component& added = *component;
        // Attached before its fields are read, so the readers work on a component that already
        // belongs to its object. `added` stays valid because the move hands over only the pointer.
        object.AttachComponent(std::move(component));
        if (!ReadFields(c, added, ctx, typeName)) {
            return false;
        }
    }
    return true;
}

// Serves both new components and overrides. Fields that `j` does not name keep their values, so an
// override states only what differs.
bool SceneReader::ReadFields(const nlohmann::json& j, Component& component, ReadContext& ctx,
                             const std::string& typeName) {
    if (!j.is_object()) {
        return ctx.Fail("expected an object of field values");
    }
    const ComponentTypeInfo* info = ctx.Registry().Find(typeName);
    for (const auto& [key, value] : j.items()) {
        // ReadComponents has already used "type" to choose the class; it is not a field of the
        // component.
        if (key == "type" || IsCommentKey(key)) {
            continue;
        }
        ReadContext::Scope scope(ctx, key);
        if (key == "enabled") {
            bool enabled = true;
            if (!FieldCodec<bool>::Read(value, enabled, ctx)) {
                return false;
            }
            // Written straight to the flag, so nothing reacts to the change while the component is
            // still being read.
            component.enabled_ = enabled;
            continue;
        }
        const FieldInfo* field = info != nullptr ? info->FindField(key) : nullptr;
        if (field == nullptr) {
            return ctx.Fail(fmt::format("unknown field \"{}\" of component {}", key, typeName));
        }
        if (!field->read(component, value, ctx)) {
            return false;
        }
    }
    return true;
}

bool SceneReader::ReadOverrides(const nlohmann::json& overrides, GameObject& instance,
                                ReadContext& ctx) {
    if (!overrides.is_object()) {
        return ctx.Fail("expected an object of \"[path:]ComponentType\": {fields}");
    }
    for (const auto& [key, fields] : overrides.items()) {
        if (IsCommentKey(key)) {
            continue;
        }
        ReadContext::Scope scope(ctx, key);
        // Splits at the last colon, so object names in the path may contain colons themselves:
        // "a:b:Light" gives path "a:b" and type "Light". Plain "Light" gives an empty path, which
        // the message below shows as ".".
        const size_t colon = key.rfind(':');
        const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        Transform* target = instance.GetTransform().Find(path);
        if (target == nullptr) {
            return ctx.Fail(fmt::format("the template has no object at \"{}\"", path));
        }
        const ComponentTypeInfo* info = ctx.Registry().Find(typeName);
        if (info == nullptr) {
            return ctx.Fail(fmt::format("unknown component type \"{}\"", typeName));
        }
        Component* component = nullptr;
        for (const auto& c : target->GetGameObject().Components()) {
            const Component& candidate = *c;
            // Compares exact types, so a component of a derived class does not match its base. The
            // first match is taken; with two of the same type on one object, the second cannot be
            // reached by an override.
            if (std::type_index(typeid(candidate)) == info->type) {
                component = c.get();
                break;
            }
        }
        if (component == nullptr) {
            return ctx.Fail(fmt::format("the template has no component {} at \"{}\"", typeName,
                                        path.empty() ? "." : path));
        }
        if (!ReadFields(fields, *component, ctx, typeName)) {
            return false;
        }
    }
    return true;
}

// Returns null with the error in `ctx`. A template that is returned has passed its check, so its
// object count can be relied on.
TemplateRef SceneReader::LoadTemplate(const std::string& name, ReadContext& ctx) {
    auto loaded = ctx.GetAssets().Load<ObjectTemplate>(name);
    if (!loaded) {
        ctx.Fail(loaded.ErrorMessage());
        return nullptr;
    }
    TemplateRef objectTemplate = loaded.Value();
    if (!CheckTemplate(*objectTemplate, ctx)) {
        return nullptr;
    }
    return objectTemplate;
}

// For callers without a ReadContext. The scratch scene is there because a context needs one, and
// its id of -1 matches neither the persistent scene's 0 nor the ids counted up from 1.
Result<TemplateRef> SceneReader::LoadTemplate(const std::string& name, Assets& assets,
                                              const ComponentRegistry& registry) {
    Scene scratch("(template check)", -1);
    ReadContext ctx("(code)", scratch, assets, registry);
    TemplateRef loaded = LoadTemplate(name, ctx);
    if (!loaded) {
        return Result<TemplateRef>::Failure(ctx.Error());
    }
    return loaded;
}

// Tries the template out once by building it in a throwaway scene. Templates it places are loaded
// on the way and so checked inside this check.
bool SceneReader::CheckTemplate(ObjectTemplate& objectTemplate, ReadContext& outer) {
    if (objectTemplate.checked_) {
        return true;
    }
    // Still being checked further up the call chain means a cycle. If A places B and B places A,
    // checking A loads B, checking B loads A, and A is found here with its flag set.
    if (objectTemplate.checking_) {
        return outer.Fail(fmt::format("template \"{}\" contains itself", objectTemplate.Name()));
    }
    ParsedFiles* shared = outer.GetAssets().SharedParsedFiles();
    if (const auto count =
            shared != nullptr ? shared->CheckedTemplate(objectTemplate.File()) : std::nullopt) {
        // The count comes along with the verdict because CountObjects needs it for each placement
        // of this template.
        objectTemplate.objectCount_ = *count;
        objectTemplate.checked_ = true;
        return true;
    }
    objectTemplate.checking_ = true;
    Scene scratch("(template check)", -1);
    ReadContext ctx(objectTemplate.File(), scratch, outer.GetAssets(), outer.Registry());
    // Checks of the templates it places run inside this one: their nesting adds up.
    ctx.NestBelow(outer);
    // The root is made directly, not through ReadObject, and so enters no nesting level of its
    // own.
    GameObject& root = NewObject(objectTemplate.Name(), scratch, nullptr);
    bool ok = false;
    {
        ReadContext::FileScope file(ctx, objectTemplate.File(), &root);
        const auto count = CountObjects(objectTemplate.Json(), ctx, false);
        // The body is read only if counting succeeded, so a cycle or an oversized template is
        // reported before its objects are built.
        ok = count && ReadObjectBody(objectTemplate.Json(), root, ctx, true);
        objectTemplate.objectCount_ = count.value_or(0);
    }
    ok = ok && ctx.RunFixups();
    // Cleared on failure too. Otherwise the next load of a broken template would be told that it
    // contains itself instead of getting the real error.
    objectTemplate.checking_ = false;
    if (!ok) {
        // The template's own error says where in the template it is.
        return outer.Fail(
            fmt::format("in template \"{}\": {}", objectTemplate.Name(), ctx.Error()));
    }
    objectTemplate.checked_ = true;
    // Only a passed check is shared; a failed template is checked again on the next request.
    if (shared != nullptr) {
        shared->NoteCheckedTemplate(objectTemplate.File(), objectTemplate.objectCount_);
    }
    return true;
}

// Needs a current engine for the assets and the registry. A fault while reading does not stop the
// copy: what was read so far is still moved into `scene` and returned, with the error going to the
// log.
GameObject& SceneReader::BuildTemplateInstance(const ObjectTemplate& objectTemplate, Scene& scene) {
    Engine& engine = Engine::Current();
    // Built in a scene that is not live, so that nothing wakes before every field and
    // reference is in place; then moved into the target scene.
    Scene scratch("(instantiate)", -1);
    ReadContext ctx(objectTemplate.File(), scratch, engine.GetAssets(), engine.Registry());
    GameObject& root = NewObject(objectTemplate.Name(), scratch, nullptr);
    bool ok = false;
    {
        ReadContext::FileScope file(ctx, objectTemplate.File(), &root);
        ok = ReadObjectBody(objectTemplate.Json(), root, ctx, true);
    }
    ok = ok && ctx.RunFixups();
    // The template is asked whether to report only once a copy has failed, so copies that succeed
    // do not touch that state.
    if (!ok && objectTemplate.FirstFaultReport()) {
        Log::Error("Copy of template \"{}\" is incomplete: {}", objectTemplate.Name(), ctx.Error());
    }
    // Must happen before `scratch` goes out of scope, since the scene owns its roots. `root` stays
    // valid throughout because only ownership changes hands.
    std::unique_ptr<GameObject> owned = scratch.ReleaseRoot(root);
    scene.AdoptRoot(std::move(owned));
    return root;
}

}  // namespace orbrace
