/*
 * Reads, writes and fires an event's calls to component methods. Read() only records names and
 * defers Resolve(), which finds the target component and method once the file's objects exist,
 * checks the argument and completes the same shared call. Invoke() then runs the calls in file
 * order, followed by the listeners. Write() works back from the resolved target, so a call can be
 * written only once it is resolved and while its target lives.
 */
#include "platform/ui/UiEvent.h"

#include <typeindex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace orbrace {

namespace {
// What a call passes when its entry in the file gives no argument.
const nlohmann::json& ArgumentOf(const UiEvent::PersistentCall& call) {
    // Static, because a reference to it is returned; a default json is null.
    static const nlohmann::json none;
    return call.argument ? *call.argument : none;
}
}  // namespace

void UiEvent::Invoke() const {
    InvokeWith(nullptr);
}

void UiEvent::Invoke(float value) const {
    const nlohmann::json carried = value;
    InvokeWith(&carried);
}

void UiEvent::InvokeWith(const nlohmann::json* value) const {
    // Copied, so a method that changes this event's calls does not disturb the loop.
    const auto calls = calls_;
    for (const auto& call : calls) {
        // A call whose target is gone, or that was never resolved, is skipped.
        if (Component* target = call->target.Get(); target != nullptr && call->method != nullptr) {
            const bool takesValue = call->takesCarriedValue && value != nullptr;
            call->method->invoke(*target, takesValue ? *value : ArgumentOf(*call));
        }
    }
    // Copied only now, so a listener added by one of the calls above runs this time, while one
    // added by a listener waits for the next.
    const auto listeners = listeners_;
    for (const Listener& listener : listeners) {
        if (listener) {
            listener();
        }
    }
}

namespace {

bool ReadString(const nlohmann::json& entry, const char* key, std::string& out, ReadContext& ctx) {
    ReadContext::Scope scope(ctx, key);
    auto it = entry.find(key);
    if (it == entry.end()) {
        return ctx.Fail(fmt::format("missing \"{}\"", key));
    }
    return FieldCodec<std::string>::Read(*it, out, ctx);
}

std::string MethodList(const ComponentTypeInfo& info) {
    if (info.methods.empty()) {
        return "none";
    }
    std::string names;
    for (const MethodInfo& m : info.methods) {
        names += names.empty() ? "" : ", ";
        names += m.name;
    }
    return names;
}

// Runs once every object of the file exists.
bool Resolve(UiEvent::PersistentCall& call, ReadContext& ctx) {
    GameObject* object = ctx.ResolveObject(call.targetPath);
    if (object == nullptr) {
        ReadContext::Scope scope(ctx, "target");
        return ctx.Fail(fmt::format("no object at path \"{}\"", call.targetPath));
    }
    const ComponentTypeInfo* info = ctx.Registry().Find(call.componentType);
    if (info == nullptr) {
        ReadContext::Scope scope(ctx, "component");
        return ctx.Fail(fmt::format("unknown component type \"{}\"", call.componentType));
    }
    Component* component = nullptr;
    for (const auto& c : object->Components()) {
        const Component& candidate = *c;
        // Compares the component's actual class, so a subclass of the named type does not match;
        // the first match wins.
        if (std::type_index(typeid(candidate)) == info->type) {
            component = c.get();
            break;
        }
    }
    if (component == nullptr) {
        ReadContext::Scope scope(ctx, "component");
        return ctx.Fail(fmt::format("the object at \"{}\" has no component {}", call.targetPath,
                                    call.componentType));
    }
    const MethodInfo* method = info->FindMethod(call.methodName);
    if (method == nullptr) {
        ReadContext::Scope scope(ctx, "method");
        return ctx.Fail(fmt::format("component {} has no method \"{}\" (methods: {})",
                                    call.componentType, call.methodName, MethodList(*info)));
    }
    // A method without an argument is called without the carried value.
    call.takesCarriedValue = call.takesCarriedValue && method->takesArgument;
    if (call.takesCarriedValue) {
        // The method must take the event's value in place of a scene argument.
        ReadContext::Scope scope(ctx, "method");
        // The real value is not known yet, so a zero float is checked in its place.
        if (!method->checkArgument(nlohmann::json(0.0f), ctx)) {
            return false;
        }
    } else {
        ReadContext::Scope scope(ctx, "argument");
        if (!method->checkArgument(ArgumentOf(call), ctx)) {
            return false;
        }
    }
    // Set only after the checks have passed, so a call that fails stays without a method and is
    // skipped when the event fires. The method pointer comes from the registry's type info, which
    // has to outlive the call.
    call.target = Ref<Component>(component);
    call.method = method;
    return true;
}

}  // namespace

bool FieldCodec<UiEvent>::Read(const nlohmann::json& j, UiEvent& out, ReadContext& ctx) {
    if (!j.is_array()) {
        return ctx.Fail("expected an array of {\"target\", \"component\", \"method\"} calls");
    }
    out.calls_.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope element(ctx, i);
        const nlohmann::json& entry = j[i];
        if (!entry.is_object()) {
            return ctx.Fail("expected {\"target\", \"component\", \"method\"[, \"argument\"]}");
        }
        // Keys starting with '$' are let through unread, so "$note" passes while "note" fails. The
        // empty test comes first because front() on an empty string is undefined; an empty key is
        // refused.
        for (const auto& [key, value] : entry.items()) {
            if (key != "target" && key != "component" && key != "method" && key != "argument" &&
                (key.empty() || key.front() != '$')) {
                ReadContext::Scope scope(ctx, key);
                return ctx.Fail(fmt::format("unknown key \"{}\" of a call", key));
            }
        }
        auto call = std::make_shared<UiEvent::PersistentCall>();
        if (!ReadString(entry, "target", call->targetPath, ctx) ||
            !ReadString(entry, "component", call->componentType, ctx) ||
            !ReadString(entry, "method", call->methodName, ctx)) {
            return false;
        }
        if (auto it = entry.find("argument"); it != entry.end()) {
            // An argument given as null still counts as given, so the carried value is not asked
            // for here.
            call->argument = std::make_shared<const nlohmann::json>(*it);
        } else {
            call->takesCarriedValue = out.carries_ == UiEvent::Carries::Float;
        }
        // Holds the call by shared pointer, not through out, so resolving reaches it even if the
        // event has been copied or moved meanwhile.
        ctx.Defer([call](ReadContext& c) { return Resolve(*call, c); });
        out.calls_.push_back(std::move(call));
    }
    return true;
}

// Each call by the path of the object its target is on: the path a template's copy was read
// with is relative to the template, so the resolved target is what is written.
bool FieldCodec<UiEvent>::Write(const UiEvent& value, nlohmann::json& out, WriteContext& ctx) {
    out = nlohmann::json::array();
    for (size_t i = 0; i < value.calls_.size(); ++i) {
        WriteContext::Scope scope(ctx, i);
        const UiEvent::PersistentCall& call = *value.calls_[i];
        const Component* target = call.target.Get();
        if (target == nullptr || call.method == nullptr) {
            return ctx.Fail("the call's target is gone");
        }
        const GameObject& object = target->GetGameObject();
        for (const auto& c : object.Components()) {
            const Component& candidate = *c;
            if (typeid(candidate) == typeid(*target)) {
                // Reading back finds the first component of the type, so a later one of the same
                // type could not be named by path and type and is refused.
                if (c.get() != target) {
                    return ctx.Fail(
                        "the call's target is not the first component of its type on its object");
                }
                break;
            }
        }
        const auto path = ctx.PathOf(object);
        if (!path) {
            return false;
        }
        nlohmann::json entry = {
            {"target", *path}, {"component", call.componentType}, {"method", call.methodName}};
        // Left out when the call had none, so reading it again decides from what the event carries
        // whether the value is passed.
        if (call.argument) {
            entry["argument"] = *call.argument;
        }
        out.push_back(std::move(entry));
    }
    return true;
}
}  // namespace orbrace
