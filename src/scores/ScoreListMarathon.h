#pragma once

#include <vector>

#include "race/Element.h"
#include "scores/ScoreListInt.h"

namespace orbrace {

// The ten best marathon levels, each with the element of the orb that reached it. The stored
// format is fixed: "Impl10" = 1, "Impl10-i" the level and "Impl10-Element-i" the element of
// entry i.
class ScoreListMarathon final : public ScoreListInt {
public:
    // Levels rise by one per race won; no player wins ten thousand races in one run, so a
    // stored level beyond this (or below 0) was edited by hand or damaged.
    static constexpr int MAX_LEVEL = 9999;

    ScoreListMarathon();

    const std::vector<Element>& orbElements() const { return orbElements_; }

    std::string KeyLabel() const override;
    void Clear() override;
    std::string GetStringAsValue(int value) const override;
    // A level needs its element: this form is refused.
    bool AddScore(int newScore) override;
    void Save() override;
    // Entries with a level or element out of range read as empty, with one warning.
    bool Load() override;
    virtual bool AddScore(int newScore, Element element);

private:
    std::string ElementKeyLabel() const;
    // Empties the entries a valid save could not have written; how many there were.
    int ResetEntriesOutOfRange();

    std::vector<Element> orbElements_;
};

}  // namespace orbrace
