#pragma once

#include <map>
#include <optional>

#include "platform/render/Material.h"
#include "race_types/Element.h"
#include "scores/ScoreListDrawer.h"
#include "scores/ScoreListMarathon.h"

namespace orbrace {

// The marathon table: each row also shows an orb in the element's material, and the result of
// the marathon that just ended is kept for the whole run of the program so the menu can mark
// it after the race scene is gone.
class ScoreListMarathonDrawer final : public ScoreListDrawer<ScoreListMarathon, int> {
public:
    std::map<Element, MaterialRef> orbMaterialPerElement;

    // The level of the marathon that just ended, and its orb's element.
    static std::optional<int> lastScore;
    static Element lastElement;

    static void ClearLast();

    std::optional<int> LastScore() const override;
    void SetLastScore(std::optional<int> value) override;
    void RefreshCurrentScore(const ScoreListMarathon& list) override;
    void SetText(Transform& row, const std::string& value) override;
    std::string GetText(const Transform& row) const override;

    static void Reflect(TypeBuilder<ScoreListMarathonDrawer>& t);

protected:
    void DressRow(const ScoreListMarathon& list, int index, Transform& row) override;
    bool IsEntryNewRecord(const ScoreListMarathon& list, int index) const override;

private:
    // Dresses the first active orb model on `target` or below it; an empty entry shows none.
    void SetOrbModel(Transform& target, Element element);
};

}  // namespace orbrace
