#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orbrace {

class Font;

// Finds the font of the game's texts: the file ORBRACE_FONT names, else a sans font that
// fontconfig offers and that has a glyph for every letter the game writes, else the first
// readable file of a list of usual places. When none can be read, one error line names
// everything that was searched and the texts are drawn as boxes.
class FontLocator {
public:
    // Where distributions put a sans font that covers the game's texts.
    static std::vector<std::string> UsualPaths();
    // Every letter of the game's texts in the languages it ships.
    static std::u32string GameCharacters();

    explicit FontLocator(std::vector<std::string> usualPaths = UsualPaths(),
                         std::u32string characters = GameCharacters());

    // The font files to try, best first: fontconfig's sans fonts that cover the characters,
    // then the usual paths that exist. Nothing is read but fontconfig's configuration.
    std::vector<std::string> Candidates() const;
    // The first candidate that loads (ORBRACE_FONT before all); never fails.
    std::shared_ptr<Font> LoadGameFont() const;

private:
    std::vector<std::string> FontconfigCandidates() const;
    // `offered` followed by the usual paths that exist and are not in it.
    std::vector<std::string> Candidates(std::vector<std::string> offered) const;

    std::vector<std::string> usualPaths_;
    std::u32string characters_;
};

}  // namespace orbrace
