#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/format/NumberFormat.h"
#include "platform/ui/Text.h"

namespace orbrace {

// Draws a score list as numbered rows (copies of `textScoreTemplate` under `textScoreParent`),
// marks the row holding the newest result and shows that result on a current-score line.
// It draws once, on its first frame, from a freshly loaded list.
template <class TScoreList, class TScoreListGeneric>
class ScoreListDrawer : public Component {
public:
    TemplateRef textScoreTemplate;
    Ref<Transform> textScoreParent;
    std::string newRecordFormatMessage = "{0} !";
    bool clearLastScoreAfterShowing = false;
    Ref<Transform> currentScoreLabelTransform;
    Ref<Transform> currentScoreValueTransform;
    // Empty: the current-score line is hidden while there is no result to show.
    std::string currentScoreDefaultMessage;

    virtual std::optional<TScoreListGeneric> LastScore() const = 0;
    virtual void SetLastScore(std::optional<TScoreListGeneric> value) = 0;

    void Awake() override {
        // Rows go under the drawer itself when the scene names no parent.
        if (!textScoreParent) {
            textScoreParent = Ref<Transform>(&GetGameObject().GetTransform());
        }
    }
    void Start() override { Draw(); }

    virtual void Draw() {
        showedLastScore = false;
        TScoreList list;
        list.Load();  // a list never saved is drawn with its empty entries
        for (int index = 0; index < list.Size(); ++index) {
            CreateTextScore(list, index);
        }
        RefreshCurrentScore(list);
        if (clearLastScoreAfterShowing) {
            SetLastScore(std::nullopt);
        }
    }

    void Restart() {
        Clear();
        Draw();
    }

    virtual void RefreshCurrentScore(const TScoreList& list) {
        const std::optional<TScoreListGeneric> last = LastScore();
        const bool hasLine = last.has_value() || !currentScoreDefaultMessage.empty();
        if (Transform* label = currentScoreLabelTransform.Get()) {
            label->GetGameObject().SetActive(hasLine);
        }
        Transform* value = currentScoreValueTransform.Get();
        if (!value) {
            return;
        }
        value->GetGameObject().SetActive(hasLine);
        if (hasLine) {
            SetText(*value, last ? list.GetStringAsValue(*last) : currentScoreDefaultMessage);
        }
    }

    virtual Transform& CreateTextScore(const TScoreList& list, int index) {
        GameObject& row =
            GetGameObject().GetScene().Instantiate(*textScoreTemplate, textScoreParent.Get());
        Transform& rowTransform = row.GetTransform();
        SetText(rowTransform, FormatText(index + 1, list.GetString(index)));
        DressRow(list, index, rowTransform);
        if (!showedLastScore && IsEntryNewRecord(list, index)) {
            FormatTextNewRecord(rowTransform);
            showedLastScore = true;
        }
        return rowTransform;
    }

    // "01. Level 12": the row number with at least two digits.
    virtual std::string FormatText(int number, const std::string& valueString) const {
        return FormatComposite(CultureInfo::Invariant(), "{0:00}. {1}", number, valueString);
    }

    virtual void FormatTextNewRecord(Transform& row) {
        if (Trimmed(newRecordFormatMessage).empty()) {
            return;
        }
        SetText(row,
                FormatComposite(CultureInfo::Invariant(), newRecordFormatMessage, GetText(row)));
    }

    // Destroys the rows (at the end of the frame).
    virtual void Clear() {
        Transform* parent = textScoreParent.Get();
        if (!parent) {
            return;
        }
        for (const auto& child : parent->GetGameObject().Children()) {
            Destroy(child.get());
        }
    }

    virtual void SetText(Transform& row, const std::string& value) {
        if (auto* text = row.GetGameObject().GetComponent<Text>()) {
            text->SetText(value);
        }
    }

    virtual std::string GetText(const Transform& row) const {
        const auto* text = row.GetGameObject().GetComponent<Text>();
        return text ? text->GetText() : std::string();
    }

    bool IsNewRecord(TScoreListGeneric score) const {
        const std::optional<TScoreListGeneric> last = LastScore();
        if (!last) {
            return false;
        }
        const float a = static_cast<float>(score);
        const float b = static_cast<float>(*last);
        // Within a millionth of the larger magnitude; equal zeros count as equal too.
        const float larger = std::max(std::fabs(a), std::fabs(b));
        return std::fabs(a - b) < std::max(1e-6f * larger, 8.0f * FLT_TRUE_MIN);
    }

protected:
    template <class T>
    static void ReflectFields(TypeBuilder<T>& t) {
        t.Field("textScoreTemplate", &ScoreListDrawer::textScoreTemplate)
            .Field("textScoreParent", &ScoreListDrawer::textScoreParent)
            .TranslatedField("newRecordFormatMessage", &ScoreListDrawer::newRecordFormatMessage)
            .Field("clearLastScoreAfterShowing", &ScoreListDrawer::clearLastScoreAfterShowing)
            .Field("currentScoreLabelTransform", &ScoreListDrawer::currentScoreLabelTransform)
            .Field("currentScoreValueTransform", &ScoreListDrawer::currentScoreValueTransform)
            .TranslatedField("currentScoreDefaultMessage",
                             &ScoreListDrawer::currentScoreDefaultMessage)
            .Method("Restart", &ScoreListDrawer::Restart);
    }

    // What a list of another kind adds to a row (a model, say).
    virtual void DressRow(const TScoreList& /*list*/, int /*index*/, Transform& /*row*/) {}
    virtual bool IsEntryNewRecord(const TScoreList& list, int index) const {
        return IsNewRecord(list.values()[static_cast<size_t>(index)]);
    }

    bool showedLastScore = false;

private:
    static std::string Trimmed(const std::string& text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) {
            return {};
        }
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    }
};

}  // namespace orbrace
