// Writes po/orbrace.pot, the English texts a player reads, from the scenes and the code:
//   orbrace_make_text_template SOURCE_ROOT OUTPUT.pot
// scripts/update-po.sh runs it and merges the template into po/LANG.po.
#include <fstream>
#include <iostream>

#include "game/GameSetup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/setup/Platform.h"
#include "texts/TextExtractor.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " SOURCE_ROOT OUTPUT.pot\n";
        return 2;
    }
    orbrace::ComponentRegistry registry;
    orbrace::RegisterPlatformComponents(registry);
    orbrace::GameSetup::RegisterComponents(registry);
    const orbrace::texts::TextCatalogue catalogue =
        orbrace::texts::TextExtractor::Extract(registry, argv[1]);
    std::ofstream out(argv[2]);
    out << catalogue.WriteTemplate();
    if (!out) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    std::cout << catalogue.Entries().size() << " texts in " << argv[2] << "\n";
    return 0;
}
