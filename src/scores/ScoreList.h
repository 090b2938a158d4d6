#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/format/NumberFormat.h"
#include "platform/prefs/PlayerPrefs.h"

namespace orbrace {

// A fixed-size table of best results kept in the preference store, best first. A list is
// short-lived: make one, Load it, change it, Save it. Under the label L the store holds a marker
// "L" = 1 once saved and entry i under "L-i".
//
// Concrete lists call Clear() in their own constructor: the default entries depend on their
// overrides, which a base constructor cannot reach.
template <typename T>
class ScoreList {
public:
    virtual ~ScoreList() = default;

    const std::vector<T>& values() const { return values_; }

    virtual int Size() const { return 10; }
    // False: a larger value is better.
    virtual bool Asc() const { return false; }
    virtual T DefaultValue() const = 0;
    virtual std::string KeyLabel() const = 0;

    virtual void Clear() { values_.assign(static_cast<size_t>(Size()), DefaultValue()); }

    virtual std::string GetStringAsValue(T value) const {
        return NumberFormat::Format(value, "G", CultureInfo::Invariant());
    }
    std::string GetString(int index) const { return GetStringAsValue(values_.at(index)); }

    // Inserts a result; true when the list changed. Equal results go below older ones in a
    // descending list, so one equal to the last entry does not enter.
    virtual bool AddScore(T newScore) {
        newScore = ClampToDefault(newScore);
        bool changed = false;
        T carried = newScore;
        for (int i = 0; i < Size(); ++i) {
            if (TakesPlaceOf(carried, values_[i])) {
                std::swap(carried, values_[i]);
                changed = true;
            }
        }
        return changed;
    }

    // All entries and the marker last together: a process killed while saving leaves the
    // list as it was before.
    virtual void Save() {
        PlayerPrefs::Transaction transaction;
        for (int i = 0; i < Size(); ++i) {
            SaveSingleValue(EntryKey(KeyLabel(), i), values_[i]);
        }
        SaveMarker();
        transaction.Commit();
    }

    // False, leaving the list as it is, when it was never saved.
    virtual bool Load() {
        if (!WasSaved()) {
            return false;
        }
        for (int i = 0; i < Size(); ++i) {
            values_[i] = LoadSingleValue(EntryKey(KeyLabel(), i));
        }
        return true;
    }

    virtual void SaveSingleValue(const std::string& key, T value) = 0;
    virtual T LoadSingleValue(const std::string& key) = 0;

protected:
    static std::string EntryKey(const std::string& label, int index) {
        return label + "-" + std::to_string(index);
    }

    // A descending list takes nothing at or below the default, an ascending one nothing above.
    T ClampToDefault(T newScore) const {
        return Asc() == (DefaultValue() < newScore) ? DefaultValue() : newScore;
    }

    bool TakesPlaceOf(const T& carried, const T& entry) const {
        return Asc() ? carried <= entry : carried > entry;
    }

    std::vector<T>& MutableValues() { return values_; }

    virtual void SaveMarker() = 0;
    virtual bool WasSaved() const = 0;

private:
    std::vector<T> values_;
};

}  // namespace orbrace
