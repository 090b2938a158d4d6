/*
 * Holds the lookup side of component registration: templates in the header build a description of
 * each type, and Add stores it and indexes it by name and by C++ type. Scene reading can then go
 * from a name to a description, and from there to a single field or method. Lookups report an
 * unknown name or type as nullptr.
 */
#include "platform/core/ComponentRegistry.h"

#include <cxxabi.h>
#include <algorithm>
#include <cassert>

namespace orbrace {

// Linear search in declaration order, so the first of two equal names wins. The pointer goes into
// the vector and would dangle if fields were added later.
const FieldInfo* ComponentTypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

bool ComponentTypeInfo::IsTranslated(std::string_view fieldName) const {
    for (const std::string& name : translatedFields) {
        if (name == fieldName) {
            return true;
        }
    }
    return false;
}

const MethodInfo* ComponentTypeInfo::FindMethod(std::string_view methodName) const {
    for (const auto& m : methods) {
        if (m.name == methodName) {
            return &m;
        }
    }
    return nullptr;
}

const std::vector<ComponentNeed>& ComponentRegistry::NeedsOfScene(
    const std::string& sceneName) const {
    // Shared empty list, so the returned reference stays valid for a scene with no entry.
    static const std::vector<ComponentNeed> NONE;
    const auto found = sceneNeeds_.find(sceneName);
    return found != sceneNeeds_.end() ? found->second : NONE;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentTypeInfo> info) {
    assert(byName_.find(info->name) == byName_.end() && "component type registered twice");
    // Both maps borrow the raw pointer, so they are filled before the move empties info; the
    // description itself stays at the same heap address.
    byName_[info->name] = info.get();
    byType_[info->type] = info.get();
    types_.push_back(std::move(info));
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it != byName_.end() ? it->second : nullptr;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it != byType_.end() ? it->second : nullptr;
}

std::string ComponentRegistry::NameOf(const Component& component) const {
    // typeid on a polymorphic reference gives the object's actual class, not Component.
    if (const ComponentTypeInfo* info = Find(std::type_index(typeid(component)))) {
        return info->name;
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : typeid(component).name();
    // The demangled buffer is malloc'd and ours to free, after the copy into name; on failure it
    // is null, which free accepts.
    std::free(demangled);
    return name;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : types_) {
        names.push_back(t->name);
    }
    // types_ is in registration order; sorting makes the result independent of it.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace orbrace
