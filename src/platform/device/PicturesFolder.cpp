/*
 * Picks a folder for pictures by trying sources in order and stopping at the first that gives a
 * path. Find reads the environment and the config file and leaves the parsing to FromUserDirs,
 * which works on plain text and touches neither. An empty path or string means no answer, which
 * sends Find on to its next source.
 */
#include "platform/device/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orbrace {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::filesystem::path PicturesFolder::FromUserDirs(const std::string& text,
                                                   const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line)) {
        if (line.rfind(key, 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // The file's own rule: a path is absolute or starts with $HOME.
        const std::string homeVariable = "$HOME";
        // With home "/home/u", "$HOME/Pictures" becomes "/home/u/Pictures"; without a home the
        // line cannot be resolved and counts as no answer.
        if (value.rfind(homeVariable, 0) == 0) {
            if (home.empty()) {
                return {};
            }
            value = home + value.substr(homeVariable.size());
        }
        if (value.empty() || value.front() != '/') {
            return {};
        }
        return value;
    }
    return {};
}

std::filesystem::path PicturesFolder::Find() {
    if (const std::string dir = Environment("XDG_PICTURES_DIR"); !dir.empty()) {
        return dir;
    }
    const std::string home = Environment("HOME");
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = home + "/.config";
    }
    if (!config.empty()) {
        std::ifstream file(std::filesystem::path(config) / "user-dirs.dirs");
        std::stringstream text;
        // A file that failed to open leaves the text empty, so the parser finds no line and the
        // working folder is returned.
        text << file.rdbuf();
        if (auto folder = FromUserDirs(text.str(), home); !folder.empty()) {
            return folder;
        }
    }
    return ".";
}

}  // namespace orbrace
