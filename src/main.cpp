// The executable: the app's main loop with the game's components, mode, first scene and the
// simulate command.

#include "game/GameSetup.h"
#include "online/JoinCommand.h"
#include "online/ServeCommand.h"
#include "platform/app/App.h"
#include "simulate/SimulateCommand.h"

namespace {

orbrace::GameHooks MakeHooks() {
    using orbrace::GameSetup;
    orbrace::GameHooks hooks;
    hooks.registerComponents = &GameSetup::RegisterComponents;
    hooks.applyMode = &GameSetup::ApplyMode;
    hooks.firstScene = &GameSetup::FirstScene;
    hooks.subcommands["simulate"] = &orbrace::SimulateCommand::Main;
    hooks.subcommands["serve"] = &orbrace::ServeCommand::Main;
    // A headless player in an online lobby.
    hooks.subcommands["--join"] = &orbrace::JoinCommand::Main;
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    return orbrace::App::Main(argc, argv, MakeHooks());
}
