// Writes the game's synthesised sound effects and music into a folder (assets/audio).
#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "sounds/Music.h"
#include "sounds/SoundEffects.h"
#include "sounds/WavWriter.h"

// Runs a table of generators one after another: each builds its samples in memory, they are
// written under the table's file name, and their length is printed. The folder comes from the
// first argument, or else is relative to the working directory. The first failed write ends the
// run with exit code 1 and leaves the files already written in place.
int main(int argc, char** argv) {
    using namespace orbrace::tools;
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/audio";
    // Creates missing parents too, and accepts a folder that already exists.
    std::filesystem::create_directories(folder);
    struct Sound {
        const char* file;
        Samples (*make)();
    };
    const Sound sounds[] = {
        {"Explosion.wav", Explosion},
        {"WaterSquirt.wav", WaterSquirt},
        {"Cyclone.wav", Cyclone},
        {"Earthquake.wav", Earthquake},
        {"CardDeal.wav", CardDeal},
        {"CardPlay.wav", CardPlay},
        {"ButtonClick.wav", ButtonClick},
        {"Teleport.wav", Teleport},
        {"Victory.wav", Victory},
        {"ShootingStar.wav", ShootingStar},
        {"CountdownBeep.wav", CountdownBeep},
        {"MenuMusic.wav", MenuMusic},
        {"RaceMusic.wav", RaceMusic},
    };
    for (const Sound& sound : sounds) {
        const Samples samples = sound.make();
        const std::filesystem::path file = folder / sound.file;
        if (!WriteWav(file, samples)) {
            fmt::print(stderr, "cannot write {}\n", file.string());
            return 1;
        }
        fmt::print("{}: {:.2f} s\n", file.string(),
                   static_cast<double>(samples.size()) / SAMPLE_RATE);
    }
    return 0;
}
