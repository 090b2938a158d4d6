/*
 * Adds orbs and track titles to the score rows drawn by the base class, and supplies the last
 * result from static members shared by all drawers. The base calls the overrides for each row in a
 * fixed order: text, DressRow, then the new-record check and its mark. SetText and GetText send
 * all of this text to a RichTextLabel, and SetOrbModel serves both the rows and the current-score
 * line.
 */
#include "scores/ScoreListMarathonDrawer.h"

#include "platform/i18n/Translation.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RichTextLabel.h"
#include "race_types/Tracks.h"

namespace orbrace {

std::optional<int> ScoreListMarathonDrawer::lastScore;
Element ScoreListMarathonDrawer::lastElement = Element::None;

void ScoreListMarathonDrawer::ClearLast() {
    lastScore.reset();
    lastElement = Element::None;
}

std::optional<int> ScoreListMarathonDrawer::LastScore() const {
    return lastScore;
}

// Leaves lastElement as it is; ClearLast resets both. Without a level no row counts as new, so the
// element left behind marks nothing.
void ScoreListMarathonDrawer::SetLastScore(std::optional<int> value) {
    lastScore = value;
}

void ScoreListMarathonDrawer::Reflect(TypeBuilder<ScoreListMarathonDrawer>& t) {
    ReflectFields(t);
    t.Field("orbMaterialPerElement", &ScoreListMarathonDrawer::orbMaterialPerElement);
}

void ScoreListMarathonDrawer::RefreshCurrentScore(const ScoreListMarathon& list) {
    // The base goes first because it switches the line on or off, and SetOrbModel looks only for
    // an active model.
    ScoreListDrawer::RefreshCurrentScore(list);
    if (Transform* value = currentScoreValueTransform.Get()) {
        SetOrbModel(*value, lastElement);
    }
}

void ScoreListMarathonDrawer::DressRow(const ScoreListMarathon& list, int index, Transform& row) {
    SetOrbModel(row, list.orbElements()[static_cast<size_t>(index)]);
    if (const Tracks::Track* track =
            Tracks::ByNumber(list.trackNumbers()[static_cast<size_t>(index)])) {
        // Appended to the finished row text and before the record mark, so the mark encloses the
        // title too: "01. Level 12 · Title !" with the default format.
        SetText(row, GetText(row) + " \u00B7 " + Translate(track->title));
    }
}

// Level and element must both match, so an equal level reached with another orb stays unmarked. If
// two rows match, the base marks just the upper one.
bool ScoreListMarathonDrawer::IsEntryNewRecord(const ScoreListMarathon& list, int index) const {
    return IsNewRecord(list.values()[static_cast<size_t>(index)]) &&
           list.orbElements()[static_cast<size_t>(index)] == lastElement;
}

void ScoreListMarathonDrawer::SetText(Transform& row, const std::string& value) {
    if (auto* label = row.GetGameObject().GetComponentInChildren<RichTextLabel>(true)) {
        label->SetText(value);
    }
}

std::string ScoreListMarathonDrawer::GetText(const Transform& row) const {
    const auto* label = row.GetGameObject().GetComponentInChildren<RichTextLabel>(true);
    return label ? label->GetText() : std::string();
}

void ScoreListMarathonDrawer::SetOrbModel(Transform& target, Element element) {
    MeshRenderer* model = target.GetGameObject().GetComponentInChildren<MeshRenderer>();
    if (!model) {
        return;
    }
    if (element == Element::None) {
        model->GetGameObject().SetActive(false);
        return;
    }
    // Looked up with find, as operator[] would add an empty entry for a missing element. Without a
    // material the model keeps the one it has.
    const auto material = orbMaterialPerElement.find(element);
    if (material == orbMaterialPerElement.end() || !material->second) {
        Log::Warning("ScoreListMarathonDrawer has no orb material for {}", EnumName(element));
        return;
    }
    model->SetSharedMaterial(material->second);
}

}  // namespace orbrace
