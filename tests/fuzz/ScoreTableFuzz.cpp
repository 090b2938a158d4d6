// The marathon table as read from the preference store: whatever the "Impl10" keys hold, the
// table loads with sound entries, shows every row, takes a new result and stores sound values.
//
// Input: a series of writes of 6 bytes each: key number (byte 0 mod 22: the marker, the ten
// levels, the ten elements, or the result to add), kind (byte 1: int, float, delete) and a
// 32-bit value (bytes 2-5).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scores/ScoreListMarathon.h"

using namespace orbrace;
using orbrace::fuzz::Check;

namespace {

std::string KeyOf(int number) {
    if (number == 0) {
        return "Impl10";
    }
    if (number <= 10) {
        return "Impl10-" + std::to_string(number - 1);
    }
    return "Impl10-Element-" + std::to_string(number - 11);
}

void CheckSound(const ScoreListMarathon& list, const char* when) {
    for (int i = 0; i < list.Size(); ++i) {
        const int level = list.values()[i];
        const int element = static_cast<int>(list.orbElements()[i]);
        Check(level >= 0 && level <= ScoreListMarathon::MAX_LEVEL,
              std::string(when) + ": level " + std::to_string(level));
        Check(element >= 0 && element <= 4,
              std::string(when) + ": element " + std::to_string(element));
        Check(list.GetString(i) == "Level " + std::to_string(level),
              std::string(when) + ": row text " + list.GetString(i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerPrefs::Close();
    int newLevel = 1;
    Element newElement = Element::Fire;
    for (size_t at = 0; at + 6 <= size; at += 6) {
        const int key = data[at] % 22;
        int32_t value = 0;
        std::memcpy(&value, data + at + 2, sizeof value);
        if (key == 21) {
            newLevel = value;
            newElement = static_cast<Element>(1 + (data[at + 1] & 3));
            continue;
        }
        switch (data[at + 1] % 3) {
            case 0:
                PlayerPrefs::SetInt(KeyOf(key), value);
                break;
            case 1: {
                float real = 0.0f;
                std::memcpy(&real, &value, sizeof real);
                PlayerPrefs::SetFloat(KeyOf(key), real);
                break;
            }
            default:
                PlayerPrefs::DeleteKey(KeyOf(key));
                break;
        }
    }

    ScoreListMarathon list;
    const bool saved = list.Load();
    Check(saved == (PlayerPrefs::GetInt("Impl10", 0) == 1), "Load disagrees with the marker");
    CheckSound(list, "loaded");

    // A result the game could enter (a level reached by winning races, an orb's element).
    const int level = newLevel < 0 ? 0 : newLevel % (ScoreListMarathon::MAX_LEVEL + 1);
    list.AddScore(level, newElement);
    CheckSound(list, "after adding");
    list.Save();

    ScoreListMarathon again;
    Check(again.Load(), "a saved list does not load");
    CheckSound(again, "reloaded");
    Check(again.values() == list.values() && again.orbElements() == list.orbElements(),
          "the stored table differs from the one saved");
    return 0;
}
