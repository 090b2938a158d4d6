#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "texts/TextCatalogue.h"

namespace orbrace {
class ComponentRegistry;
}

namespace orbrace::texts {

// Finds the texts a player reads, in English, as the game looks them up: in the scenes and
// templates, every translated field of a component (see TypeBuilder::TranslatedField), also
// where a placement overrides it; in the code, the string literals given to Translate(...)
// and TextKey(...). A text counts only when it holds a word of two letters or more (not
// "P1", "0.00" or "<"), outside its colour markup.
class TextExtractor {
public:
    // `root` is the source tree: assets/scenes, assets/templates and src are read below it,
    // and references are relative to it.
    static TextCatalogue Extract(const ComponentRegistry& registry,
                                 const std::filesystem::path& root);
    static void FromSceneFile(const ComponentRegistry& registry, const std::filesystem::path& file,
                              const std::string& reference, TextCatalogue& catalogue);
    static void FromSource(std::string_view source, const std::string& reference,
                           TextCatalogue& catalogue);
    static bool IsPlayerText(std::string_view text);
};

}  // namespace orbrace::texts
