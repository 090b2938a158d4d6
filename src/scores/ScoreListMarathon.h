#pragma once

#include <vector>

#include "platform/core/ModeOption.h"
#include "race_types/Element.h"
#include "scores/ScoreListInt.h"

namespace orbrace {

// The ten best marathon levels, each with the element of the orb that reached it and the track
// the run ended on. The stored format is fixed: "Impl10" = 1, "Impl10-i" the level,
// "Impl10-Element-i" the element and "Impl10-Track-i" the track number (Tracks::NumberOf) of
// entry i; a table stored before tracks has no track keys, and its entries show no track. A
// level enters only with its element: the list of plain levels is a private base, so its
// one-argument AddScore is reachable neither on this list nor through a base reference.
class ScoreListMarathon final : private ScoreListInt {
public:
    using ScoreListInt::Asc;
    using ScoreListInt::DefaultValue;
    using ScoreListInt::GetString;
    using ScoreListInt::Size;
    using ScoreListInt::values;

    // A marathon never goes beyond its top level, so a stored level above it (or below 0) was
    // edited by hand or damaged.
    static constexpr int MAX_LEVEL = ModeOption::MAX_MARATHON_LEVEL;

    ScoreListMarathon();

    const std::vector<Element>& orbElements() const { return orbElements_; }
    // 0: no track known.
    const std::vector<int>& trackNumbers() const { return trackNumbers_; }

    std::string KeyLabel() const override;
    void Clear() override;
    std::string GetStringAsValue(int value) const override;
    void Save() override;
    // An entry whose stored level no save writes (out of range, or not a whole number) reads
    // as empty; one whose element alone is bad keeps its level with element None. The list
    // stays ordered, and a damaged store warns once.
    bool Load() override;
    bool AddScore(int newScore, Element element, int trackNumber = 0);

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
