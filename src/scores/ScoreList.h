#pragma once

#include <charconv>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"

namespace orbrace {

// A fixed-size table of best results kept in the preference store, best first. A list is
// short-lived: make one, Load it, change it, Save it. Under the label L the store holds a marker
// "L" = 1 once saved and entry i under "L-i".
//
// The default entries depend on overrides (Size, Asc) that a base constructor cannot reach, so
// the list makes them on first use instead: a new list holds Size() default entries whether or
// not its own constructor calls Clear().
template <typename T>
class ScoreList {
public:
    virtual ~ScoreList() = default;

    const std::vector<T>& values() const { return Entries(); }

    virtual int Size() const { return 10; }
    // False: a larger value is better.
    virtual bool Asc() const { return false; }
    virtual T DefaultValue() const = 0;
    virtual std::string KeyLabel() const = 0;

    virtual void Clear() { MakeDefaultEntries(); }

    // Plain decimal digits with a point, never an exponent: 1000000000, 12.5.
    virtual std::string GetStringAsValue(T value) const {
        char text[128];
        const auto written = [&] {
            if constexpr (std::is_floating_point_v<T>) {
                return std::to_chars(std::begin(text), std::end(text), value,
                                     std::chars_format::fixed);
            } else {
                return std::to_chars(std::begin(text), std::end(text), value);
            }
        }();
        return std::string(text, written.ptr);
    }
    std::string GetString(int index) const { return GetStringAsValue(Entries().at(index)); }

    // Inserts a result; true when the list changed. Equal results go below older ones in a
    // descending list, so one equal to the last entry does not enter.
    bool AddScore(T newScore) {
        return Insert(newScore, [](int /*index*/) {});
    }

    // All entries and the marker last together: a process killed while saving leaves the
    // list as it was before.
    virtual void Save() {
        PlayerPrefs::Transaction transaction;
        const std::vector<T>& values = Entries();
        for (int i = 0; i < Size(); ++i) {
            SaveSingleValue(EntryKey(KeyLabel(), i), values[i]);
        }
        SaveMarker();
        transaction.Commit();
    }

    // False, leaving the list as it is, when it was never saved.
    virtual bool Load() {
        if (!WasSaved()) {
            return false;
        }
        std::vector<T>& values = MutableValues();
        for (int i = 0; i < Size(); ++i) {
            values[i] = LoadSingleValue(EntryKey(KeyLabel(), i));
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

    // The one insertion of every list (see AddScore). The result carried down the list swaps
    // places with each entry it beats; `swappedAt(i)` runs after each such swap, so that a list
    // keeping more beside each entry carries that along.
    template <class SwappedAt>
    bool Insert(T newScore, SwappedAt&& swappedAt) {
        std::vector<T>& values = MutableValues();
        T carried = ClampToDefault(newScore);
        bool changed = false;
        for (int i = 0; i < Size(); ++i) {
            if (TakesPlaceOf(carried, values[i])) {
                std::swap(carried, values[i]);
                swappedAt(i);
                changed = true;
            }
        }
        return changed;
    }

    std::vector<T>& MutableValues() {
        Entries();
        return values_;
    }

    virtual void SaveMarker() = 0;
    virtual bool WasSaved() const = 0;

private:
    const std::vector<T>& Entries() const {
        if (!created_) {
            MakeDefaultEntries();
        }
        return values_;
    }
    void MakeDefaultEntries() const {
        values_.assign(static_cast<size_t>(Size()), DefaultValue());
        created_ = true;
    }

    // Made on first use (see above); a const reader may be the first.
    mutable std::vector<T> values_;
    mutable bool created_ = false;
};

}  // namespace orbrace
