// The executable: the app's main loop with the game's components, mode, first scene and the
// simulate command.

#include "game/GameSetup.h"
#include "platform/app/App.h"
#include "simulate/SimulateCommand.h"

namespace {

orbrace::GameHooks MakeHooks() {
    using orbrace::GameSetup;
    orbrace::GameHooks hooks;
    hooks.registerComponents = &GameSetup::RegisterComponents;
    hooks.applyMode = &GameSetup::ApplyMode;
    hooks.firstScene = &GameSetup::FirstScene;
    hooks.applyTrack = &GameSetup::ApplyTrack;
    hooks.subcommands["--list-tracks"] = &GameSetup::ListTracks;
    hooks.subcommands["simulate"] = &orbrace::SimulateCommand::Main;
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    return orbrace::App::Main(argc, argv, MakeHooks());
}
