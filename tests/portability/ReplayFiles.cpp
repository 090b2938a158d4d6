// Prints what the replay reader makes of each file named, every number as its bits, and the
// checksum of the bytes the writer makes of it again: the same text from every build, or a
// replay would be read as another race by one of them.
#include <bit>
#include <cstdio>
#include <string>

#include "replay/ReplayFormat.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"

using namespace orbrace;

namespace {

unsigned Bits(float v) {
    return std::bit_cast<unsigned>(v);
}
unsigned long long Bits(double v) {
    return std::bit_cast<unsigned long long>(v);
}

void Dump(const Replay& r) {
    std::printf("version %u game %s scene %s mode %d level %d element %d seed %llu\n",
                r.formatVersion, r.gameVersion.c_str(), r.scene.c_str(), static_cast<int>(r.mode),
                r.marathonLevel, static_cast<int>(r.marathonElement),
                static_cast<unsigned long long>(r.seed));
    std::printf("frame %llx confirm %u racers", Bits(r.frameSeconds), r.confirmFrame);
    for (const PlayerType type : r.racers) {
        std::printf(" %d", static_cast<int>(type));
    }
    std::printf("\n");
    for (const ReplayInput& i : r.inputs) {
        std::printf("input %u %d %d %d\n", i.step, static_cast<int>(i.kind), i.racer, i.card);
    }
    for (const ReplayCheckpoint& c : r.checkpoints) {
        std::printf("checkpoint %u", c.step);
        for (const glm::vec3& p : c.positions) {
            std::printf(" %x %x %x", Bits(p.x), Bits(p.y), Bits(p.z));
        }
        std::printf("\n");
    }
    std::printf("winner %u time %llx last %u\n", r.winner, Bits(r.raceSeconds), r.lastStep);
    std::printf("written again %08x\n",
                ReplayFormat::Crc32(ReplayWriter::Encode(r, r.formatVersion)));
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = std::string(argv[i]).substr(std::string(argv[i]).rfind('/') + 1);
        std::printf("== %s\n", name.c_str());
        const Result<Replay> read = ReplayReader::Read(argv[i]);
        if (!read.Ok()) {
            std::printf("%s\n",
                        read.ErrorMessage().substr(read.ErrorMessage().rfind(": ")).c_str());
            continue;
        }
        Dump(read.Value());
    }
    return 0;
}
