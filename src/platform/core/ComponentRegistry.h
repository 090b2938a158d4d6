#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/i18n/Translation.h"

namespace orbrace {

// A method that scene files may name as an action (a button's click, say). It takes no
// argument or one JSON argument of the type the method declares.
struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    // Checks the argument's type at load time.
    std::function<bool(const nlohmann::json& argument, ReadContext& ctx)> checkArgument;
    // Has no ReadContext to report errors to, so the argument should have passed checkArgument
    // first.
    std::function<void(Component& target, const nlohmann::json& argument)> invoke;
};

struct FieldInfo {
    std::string name;
    // Returns false when the value is not accepted.
    std::function<bool(Component& target, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<bool(const Component& source, nlohmann::json& value, WriteContext& ctx)> write;
};

// Another component that a scene must hold for a component of this type to work.
struct ComponentNeed {
    // For the error: "the race camera (CameraController)".
    std::string what;
    bool (*meetsNeed)(Component* candidate);
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<ComponentNeed> needs;
    // The string fields holding texts a player reads: translated when read from a scene.
    std::vector<std::string> translatedFields;

    const FieldInfo* FindField(std::string_view fieldName) const;
    bool IsTranslated(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

// Declares a component's scene-file fields and methods, once, in its static Reflect:
//   static void Reflect(TypeBuilder<Orb>& t) { t.Field("element", &Orb::element); }
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentTypeInfo& info) : info_(info) {}

    // C may be T or a public base of it, so a type can also expose members it inherits. Returning
    // the builder allows calls to be chained.
    template <class C, class M>
    requires std::derived_from<T, C> TypeBuilder& Field(std::string name, M C::*member) {
        info_.fields.push_back(
            {std::move(name),
             [member](Component& target, const nlohmann::json& value, ReadContext& ctx) {
                 M& field = static_cast<T&>(target).*member;
                 // Ties ctx to this member's address until the read returns.
                 ReadContext::FieldScope scope(ctx, &field);
                 return FieldCodec<M>::Read(value, field, ctx);
             },
             Writer<M>(member)});
        return *this;
    }

    // A text a player reads: a scene file holds it in English, and it is read in the
    // player's language (see Translation).
    template <class C>
    requires std::derived_from<T, C> TypeBuilder& TranslatedField(std::string name,
                                                                  std::string C::*member) {
        info_.translatedFields.push_back(name);
        info_.fields.push_back(
            {std::move(name),
             [member](Component& target, const nlohmann::json& value, ReadContext& ctx) {
                 std::string& field = static_cast<T&>(target).*member;
                 ReadContext::FieldScope scope(ctx, &field);
                 if (!FieldCodec<std::string>::Read(value, field, ctx)) {
                     return false;
                 }
                 field = Translate(field);
                 return true;
             },
             Writer<std::string>(member)});
        return *this;
    }

    // A number field that scene files may set only within [lowest, highest].
    template <class C, class M>
    requires(std::derived_from<T, C>&& std::is_arithmetic_v<M>)
        TypeBuilder& Field(std::string name, M C::*member, M lowest, M highest) {
        info_.fields.push_back(
            {std::move(name),
             [member, lowest, highest](Component& target, const nlohmann::json& value,
                                       ReadContext& ctx) {
                 // Read into a temporary, so a refused value leaves the member as it was. With
                 // limits 0 and 10, a value of 12 fails and the member keeps its earlier value,
                 // while 0 and 10 themselves are accepted.
                 M read{};
                 if (!FieldCodec<M>::Read(value, read, ctx)) {
                     return false;
                 }
                 if (read < lowest || read > highest) {
                     return ctx.Fail(fmt::format("{} is out of range: at least {} and at most {}",
                                                 field_detail::Dump(value), lowest, highest));
                 }
                 static_cast<T&>(target).*member = read;
                 return true;
             },
             Writer<M>(member)});
        return *this;
    }

    // A vector field whose every number scene files may set only within [lowest, highest].
    template <class C, glm::length_t L>
    requires std::derived_from<T, C> TypeBuilder& Field(std::string name,
                                                        glm::vec<L, float> C::*member, float lowest,
                                                        float highest) {
        using M = glm::vec<L, float>;
        info_.fields.push_back(
            {std::move(name),
             [member, lowest, highest](Component& target, const nlohmann::json& value,
                                       ReadContext& ctx) {
                 M read{};
                 if (!FieldCodec<M>::Read(value, read, ctx) ||
                     !field_detail::CheckWithin(value, &read[0], L, lowest, highest, ctx)) {
                     return false;
                 }
                 static_cast<T&>(target).*member = read;
                 return true;
             },
             Writer<M>(member)});
        return *this;
    }

    template <class C>
    requires std::derived_from<T, C> TypeBuilder& Method(std::string name, void (C::*method)()) {
        // An argument that is null counts as none; anything else is reported through ctx when the
        // scene is loaded, not at the call.
        info_.methods.push_back({std::move(name), false,
                                 [](const nlohmann::json& argument, ReadContext& ctx) {
                                     return field_detail::IsNull(argument) ||
                                            ctx.Fail("this method takes no argument");
                                 },
                                 [method](Component& target, const nlohmann::json&) {
                                     (static_cast<T&>(target).*method)();
                                 }});
        return *this;
    }

    // A: bool, a whole-number type, float, double or std::string (see field_detail::ValueAs).
    template <class C, class A>
    requires std::derived_from<T, C> TypeBuilder& Method(std::string name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // Arg drops const and reference, so a method taking const std::string& is checked with a
        // plain std::string. The probe is thrown away: only whether the read succeeds matters, and
        // invoke converts the argument again at each call.
        info_.methods.push_back({std::move(name), true,
                                 [](const nlohmann::json& argument, ReadContext& ctx) {
                                     Arg probe{};
                                     return FieldCodec<Arg>::Read(argument, probe, ctx);
                                 },
                                 [method](Component& target, const nlohmann::json& argument) {
                                     (static_cast<T&>(target).*
                                      method)(field_detail::ValueAs<Arg>(argument));
                                 }});
        return *this;
    }

    // A component of type N that the scene must hold, active or not, for this one to work (the
    // manager it calls, the objects it drives): without one it would wait for ever, so a
    // scene without it is refused when it is loaded. N may be an interface that the needed
    // component implements.
    template <class N>
    requires std::is_polymorphic_v<N> TypeBuilder& Needs(std::string what) {
        info_.needs.push_back({std::move(what), [](Component* candidate) {
                                   return Component::As<N>(candidate) != nullptr;
                               }});
        return *this;
    }

private:
    // Shared by both Field overloads: the range limits what is read and is not checked again on
    // writing.
    template <class M, class C>
    static auto Writer(M C::*member) {
        return [member](const Component& source, nlohmann::json& value, WriteContext& ctx) {
            return FieldCodec<M>::Write(static_cast<const T&>(source).*member, value, ctx);
        };
    }

    // Not owned; the description must outlive the builder.
    ComponentTypeInfo& info_;
};

// True when T::Reflect can be called with a TypeBuilder<T>. A base's Reflect that takes its own
// TypeBuilder does not match, so a derived type without a Reflect of its own is registered with no
// fields or methods.
template <class T>
concept Reflectable = requires(TypeBuilder<T>& builder) {
    T::Reflect(builder);
};

// The component types that scene files may name.
class ComponentRegistry {
public:
    template <class T>
    requires(std::derived_from<T, Component>&& std::default_initializable<T>) void Register(
        std::string name) {
        auto info = std::make_unique<ComponentTypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        // The exact type is known only here, so the hooks and type key are set now. A type that
        // declares just Update gets hook value 2 and is left out of the other two per-frame lists;
        // the key lets Component::As compare pointers for final types.
        info->create = [] {
            auto component = std::make_unique<T>();
            component->SetFrameHooks(Component::FrameHooksOf<T>());
            component->SetTypeKey(Component::TypeKeyOf<T>());
            return component;
        };
        if constexpr (Reflectable<T>) {
            TypeBuilder<T> builder(*info);
            T::Reflect(builder);
        }
        Add(std::move(info));
    }

    // A component of type N that the scene file `sceneName` must hold: the manager that runs
    // it, without which it would sit still for ever.
    template <class N>
    requires std::derived_from<N, Component>
    void NeedInScene(const std::string& sceneName, std::string what) {
        sceneNeeds_[sceneName].push_back({std::move(what), [](Component* candidate) {
                                              return Component::As<N>(candidate) != nullptr;
                                          }});
    }
    // Empty for a scene that needs nothing of its own.
    const std::vector<ComponentNeed>& NeedsOfScene(const std::string& sceneName) const;

    const ComponentTypeInfo* Find(std::string_view name) const;
    const ComponentTypeInfo* Find(std::type_index type) const;
    // The registered name of a component's type, or its C++ name when unregistered.
    std::string NameOf(const Component& component) const;
    std::vector<std::string> Names() const;

private:
    void Add(std::unique_ptr<ComponentTypeInfo> info);

    std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
    // Looked up by a view of the name without making a string of it: every component of
    // every scene read asks.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, const ComponentTypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, const ComponentTypeInfo*> byType_;
    std::unordered_map<std::string, std::vector<ComponentNeed>> sceneNeeds_;
};

}  // namespace orbrace
