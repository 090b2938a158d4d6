#include "texts/TextCatalogue.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace orbrace::texts {

TextCatalogue::Entry& TextCatalogue::Add(const std::string& english, const std::string& reference) {
    for (Entry& entry : entries_) {
        if (entry.english == english) {
            if (std::find(entry.references.begin(), entry.references.end(), reference) ==
                entry.references.end()) {
                entry.references.push_back(reference);
            }
            return entry;
        }
    }
    return entries_.emplace_back(Entry{english, {}, {reference}, false});
}

const TextCatalogue::Entry* TextCatalogue::Find(std::string_view english) const {
    for (const Entry& entry : entries_) {
        if (entry.english == english) {
            return &entry;
        }
    }
    return nullptr;
}

std::string TextCatalogue::Unescape(std::string_view body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        switch (const char c = body[++i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                out += c;  // \" \\ \'
                break;
        }
    }
    return out;
}

std::string TextCatalogue::Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

namespace {

// A keyword and its string, as gettext writes it: a text of several lines is split after
// each line break, behind an empty first string.
std::string WriteString(std::string_view keyword, std::string_view text) {
    const size_t lineBreak = text.find('\n');
    const bool multiline = lineBreak != std::string_view::npos && lineBreak + 1 < text.size();
    if (!multiline) {
        return fmt::format("{} \"{}\"\n", keyword, TextCatalogue::Escape(text));
    }
    std::string out = fmt::format("{} \"\"\n", keyword);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string_view::npos ? text.size() : end + 1;
        out += fmt::format("\"{}\"\n", TextCatalogue::Escape(text.substr(start, stop - start)));
        start = stop;
    }
    return out;
}

// The body of a line "keyword "...\"..."" or of a continuation line ""..."".
bool QuotedBody(std::string_view line, std::string& body) {
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (open == std::string_view::npos || close == open) {
        return false;
    }
    body += TextCatalogue::Unescape(line.substr(open + 1, close - open - 1));
    return true;
}

}  // namespace

std::string TextCatalogue::WriteTemplate() const {
    std::string out =
        "# The texts a player reads, in English: the keys of the catalogues po/LANG.po.\n"
        "# Made by scripts/update-po.sh from the scenes and the code; do not edit.\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: orbrace\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    return out + WriteEntries(false);
}

std::string TextCatalogue::Write(const std::string& language) const {
    return fmt::format(
               "msgid \"\"\n"
               "msgstr \"\"\n"
               "\"Language: {}\\n\"\n"
               "\"Content-Type: text/plain; charset=UTF-8\\n\"\n",
               language) +
           WriteEntries(true);
}

std::string TextCatalogue::WriteEntries(bool translated) const {
    std::string out;
    for (const Entry& entry : entries_) {
        out += '\n';
        for (const std::string& reference : entry.references) {
            out += "#: " + reference + '\n';
        }
        out += WriteString("msgid", entry.english);
        out += translated ? WriteString("msgstr", entry.translation) : "msgstr \"\"\n";
    }
    return out;
}

std::optional<TextCatalogue> TextCatalogue::Read(const std::filesystem::path& file,
                                                 std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("{}: cannot be read", file.string());
        return std::nullopt;
    }
    TextCatalogue catalogue;
    Entry entry;
    std::string* target = nullptr;
    bool haveId = false;
    const auto finish = [&] {
        if (haveId && !entry.english.empty()) {
            catalogue.entries_.push_back(std::move(entry));
        }
        entry = Entry{};
        target = nullptr;
        haveId = false;
    };
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) {
            finish();
        } else if (line.rfind("#~", 0) == 0) {
            target = nullptr;  // obsolete: kept by translators, never compiled
        } else if (line.rfind("#,", 0) == 0) {
            entry.fuzzy = entry.fuzzy || line.find("fuzzy") != std::string::npos;
        } else if (line.rfind("#:", 0) == 0) {
            std::istringstream refs(line.substr(2));
            for (std::string ref; refs >> ref;) {
                entry.references.push_back(ref);
            }
        } else if (line[0] == '#') {
            continue;
        } else if (line.rfind("msgid ", 0) == 0) {
            if (haveId) {
                finish();
            }
            haveId = true;
            target = &entry.english;
            if (!QuotedBody(line, *target)) {
                error = fmt::format("{}:{}: expected a quoted string", file.string(), number);
                return std::nullopt;
            }
        } else if (line.rfind("msgstr ", 0) == 0) {
            target = &entry.translation;
            if (!QuotedBody(line, *target)) {
                error = fmt::format("{}:{}: expected a quoted string", file.string(), number);
                return std::nullopt;
            }
        } else if (line[0] == '"') {
            if (target == nullptr || !QuotedBody(line, *target)) {
                error = fmt::format("{}:{}: a string outside an entry", file.string(), number);
                return std::nullopt;
            }
        } else {
            error = fmt::format("{}:{}: not understood: {}", file.string(), number, line);
            return std::nullopt;
        }
    }
    finish();
    return catalogue;
}

}  // namespace orbrace::texts
