// The executable: the app's main loop with the game's components, mode, first scene, the
// simulate commands and the playback of replays.

#include <string>
#include <vector>

#include "game/GameSetup.h"
#include "online/JoinCommand.h"
#include "server/ServeCommand.h"
#include "platform/app/App.h"
#include "simulate/ReplayCommand.h"
#include "simulate/SimulateCommand.h"
#include "simulate/SimulateMergeCommand.h"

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
    hooks.subcommands["simulate-merge"] = &orbrace::SimulateMergeCommand::Main;
    hooks.subcommands["serve"] = &orbrace::ServeCommand::Main;
    // A headless player in an online lobby.
    hooks.subcommands["--join"] = &orbrace::JoinCommand::Main;
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (orbrace::ReplayCommand::Wanted(arguments)) {
        return orbrace::ReplayCommand::Main(argv[0], arguments, MakeHooks());
    }
    return orbrace::App::Main(argc, argv, MakeHooks());
}
