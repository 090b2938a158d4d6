#include "game/GameSetup.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
    return orbrace::App::Main(argc, argv, orbrace::GameSetup::Hooks());
}
