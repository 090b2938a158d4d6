#pragma once

#include <vector>

#include "race/Element.h"
#include "race/MarathonData.h"
#include "scores/ScoreListInt.h"

namespace orbrace {

// The ten best marathon levels, each with the element of the orb that reached it and the track
// the run ended on. The stored format is fixed: "Impl10" = 1, "Impl10-i" the level,
// "Impl10-Element-i" the element and "Impl10-Track-i" the track number (Tracks::NumberOf) of
// entry i; a table stored before tracks has no track keys, and its entries show no track.
class ScoreListMarathon final : public ScoreListInt {
public:
    // A marathon never goes beyond its top level, so a stored level above it (or below 0) was
    // edited by hand or damaged.
    static constexpr int MAX_LEVEL = MarathonData::MAX_LEVEL;

    ScoreListMarathon();

    const std::vector<Element>& orbElements() const { return orbElements_; }
    // 0: no track known.
    const std::vector<int>& trackNumbers() const { return trackNumbers_; }

    std::string KeyLabel() const override;
    void Clear() override;
    std::string GetStringAsValue(int value) const override;
    // A level needs its element: this form is refused.
    bool AddScore(int newScore) override;
    void Save() override;
    // An entry whose stored level no save writes (out of range, or not a whole number) reads
    // as empty; one whose element alone is bad keeps its level with element None. The list
    // stays ordered, and a damaged store warns once.
    bool Load() override;
    virtual bool AddScore(int newScore, Element element, int trackNumber = 0);

private:
    std::string ElementKeyLabel() const;
    std::string TrackKeyLabel() const;
    // Mends the entries a save could not have written; how many there were.
    int RepairDamagedEntries();
    void KeepOrdered();

    std::vector<Element> orbElements_;
    std::vector<int> trackNumbers_;
};

}  // namespace orbrace
