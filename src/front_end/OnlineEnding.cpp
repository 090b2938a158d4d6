/*
 * Turns the way a lobby connection ended into words for the player. A refusal by the host takes
 * precedence; otherwise the client's English ending is looked up in a table of translation keys.
 */
#include "front_end/OnlineEnding.h"

#include <utility>

#include "online/LobbyClient.h"
#include "platform/format/NumberFormat.h"
#include "platform/i18n/Translation.h"

namespace orbrace {

namespace {

// The client's own endings, which it gives in English, and the words the player reads.
constexpr std::pair<const char*, const char*> ENDINGS[] = {
    {"the host does not answer", TextKey("the host does not answer")},
    {"the host closed the lobby", TextKey("the host closed the lobby")},
    {"the host ended the connection", TextKey("the host ended the connection")},
    {"the host is gone", TextKey("the host is gone")},
    {"left the lobby", TextKey("left the lobby")},
};

std::string RefusalText(const lobby::Refused& refused) {
    switch (refused.reason) {
        case lobby::Refusal::Version:
            return FormatComposite(
                CultureInfo::Invariant(),
                Translate("version mismatch: the host runs {0}, this game is {1}"),
                refused.hostVersion, std::string(ORBRACE_VERSION));
        case lobby::Refusal::Password:
            return Translate("wrong password");
        case lobby::Refusal::Name:
            return Translate("the name is not accepted");
        // Shares its branch with the default, so a reason outside the listed ones also reads as a
        // full lobby and the function has text for any value.
        case lobby::Refusal::Full:
        default:
            return Translate("the lobby is full");
    }
}

}  // namespace

std::string OnlineEnding::Text(const LobbyClient& client) {
    if (client.RefusedWith()) {
        return RefusalText(*client.RefusedWith());
    }
    // The whole text is compared, so an entry matches only while its first string equals the
    // client's wording exactly.
    for (const auto& [english, key] : ENDINGS) {
        if (client.Ending() == english) {
            return Translate(key);
        }
    }
    // An ending that is not in the table is shown as the client gave it, untranslated.
    return client.Ending();
}

std::string OnlineEnding::CannotJoin(const std::string& address, const LobbyClient& client) {
    return FormatComposite(CultureInfo::Invariant(), Translate("Cannot join {0}: {1}"), address,
                           Text(client));
}

}  // namespace orbrace
