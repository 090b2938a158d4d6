#include <variant>

#include "game/GameSetup.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"

int main(int argc, char** argv) {
    auto parsed = orbrace::CommandLine::Parse(argc, argv);
    if (auto* exit = std::get_if<orbrace::CommandLine::Exit>(&parsed)) {
        return exit->code;
    }
    return orbrace::App::Run(std::get<orbrace::AppOptions>(parsed), orbrace::GameSetup::Hooks());
}
