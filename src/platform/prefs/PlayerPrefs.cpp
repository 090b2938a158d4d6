/*
 * Gives static access to one process-wide PreferenceStore, which Open and Close replace or empty.
 * The other calls reach it through Store(), which makes a default store when there is none, so no
 * call has to wait for Open. Most calls pass straight through; GetIntInRange adds the checking of
 * stored values.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "platform/prefs/PreferenceStore.h"

namespace orbrace {

namespace {

// Returned by reference so that callers can replace the store, not just use it.
std::unique_ptr<PreferenceStore>& Slot() {
    // One store per process, like the engine's preference service.
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    // The old store closes first so that reopening the same file sees one connection only.
    Slot().reset();
    // If making the store throws, the slot stays empty and the next Store() call fills it with a
    // default one.
    Slot() = std::make_unique<PreferenceStore>(file);
}

void PlayerPrefs::Close() {
    // A run of simulated races closes the store before every race: emptying the one in
    // memory costs far less than making another database.
    if (Slot() && Slot()->StartAfresh()) {
        return;
    }
    // Reached when there was no store or it could not start afresh. Here the new store is made
    // before the old one goes.
    Slot() = std::make_unique<PreferenceStore>();
}

// Don't hold the reference across Open or Close, which may destroy the store behind it.
PreferenceStore& PlayerPrefs::Store() {
    if (!Slot()) {
        Slot() = std::make_unique<PreferenceStore>();
    }
    return *Slot();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

// The default is returned unchecked, so it must itself lie in the range, and minimum must not
// exceed maximum.
int PlayerPrefs::GetIntInRange(std::string_view key, int defaultValue, int minimum, int maximum,
                               OutOfRange outOfRange, std::string_view topic) {
    const PreferenceStore::StoredInt stored = ReadInt(key);
    using State = PreferenceStore::StoredInt::State;
    // A missing key is normal and gives no warning.
    if (stored.state == State::Missing) {
        return defaultValue;
    }
    if (stored.state == State::Invalid) {
        WarnOnce(topic, fmt::format("Preference \"{}\" holds no whole number; using {}", key,
                                    defaultValue));
        return defaultValue;
    }
    if (stored.value >= minimum && stored.value <= maximum) {
        return stored.value;
    }
    // With a range of 1 to 5, a default of 3 and a stored 9, Clamp gives 5 and UseDefault gives 3.
    // The stored 9 is not overwritten here.
    const int used =
        outOfRange == OutOfRange::Clamp ? std::clamp(stored.value, minimum, maximum) : defaultValue;
    WarnOnce(topic, fmt::format("Preference \"{}\" holds {}, outside {} to {}; using {}", key,
                                stored.value, minimum, maximum, used));
    return used;
}

PreferenceStore::StoredInt PlayerPrefs::ReadInt(std::string_view key) {
    return Store().ReadInt(key);
}

void PlayerPrefs::WarnOnce(std::string_view topic, const std::string& message) {
    Store().WarnOnce(topic, message);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

}  // namespace orbrace
