#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace orbrace {

// The process's preference store, as the game reaches it. Until Open is called (and after
// Close) the values live in memory, so tests and tools never touch the player's file unless
// they ask to. Writes last as soon as the call returns; there is nothing to flush.
class PlayerPrefs {
public:
    // Uses the store in `file` from now on (see PreferenceStore for how failures fall back).
    static void Open(const std::filesystem::path& file);
    // Goes back to a fresh in-memory store.
    static void Close();

    static int GetInt(std::string_view key, int defaultValue = 0);
    // What a stored value outside its range reads as: the nearer bound (a count, a level) or
    // the default (a choice among named values, where the nearest has no meaning).
    enum class OutOfRange { Clamp, UseDefault };
    // The int under `key`, always within [minimum, maximum]; a missing key or a value of
    // another type reads as `defaultValue`. A stored value that was not used as it is logs
    // one warning per store for `topic`, naming the key, so what is read (and so written
    // back) is always valid.
    static int GetIntInRange(std::string_view key, int defaultValue, int minimum, int maximum,
                             OutOfRange outOfRange, std::string_view topic);
    static PreferenceStore::StoredInt ReadInt(std::string_view key);
    static void WarnOnce(std::string_view topic, const std::string& message);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static PreferenceStore& Store();

    // Writes that last together or not at all (see PreferenceStore::Transaction), on the
    // store in use when it begins; Open and Close must wait until it ends.
    class Transaction : public PreferenceStore::Transaction {
    public:
        Transaction() : PreferenceStore::Transaction(Store()) {}
    };
};

}  // namespace orbrace
