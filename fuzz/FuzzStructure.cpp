// A structure block on arbitrary bytes, read over a level's three anchors,
// then a few steps of the test run on whatever it accepted.
#include "files/FileReader.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/Game.h"
#include "sim/Structure.h"

int FuzzStructure(const uint8_t* data, size_t size) {
    QuietAudio quiet;
    Game* game = FuzzGame();
    char name[256];
    WriteFuzzFile("fuzz.grd", data, size, name);
    HeapBalance balance;
    Structure* structure = new Structure(game);
    FuzzCheck(structure != nullptr, "the structure is made");
    // As a level leaves it: two banks and an anchor.
    structure->AddJoint(Vec2{100 << 9, 196 << 9});
    structure->AddJoint(Vec2{300 << 9, 196 << 9});
    structure->AddJoint(Vec2{96 << 9, 220 << 9});
    structure->anchorCount = structure->jointCount;
    FileReader reader(game);
    FuzzCheck(reader.Open(name, false), "the input file opens");
    bool read = structure->Read(reader);
    FuzzCheck(structure->jointCount >= structure->anchorCount &&
                  structure->jointCount <= (uint32_t)Structure::kMaxJoints &&
                  structure->beamCount <= (uint32_t)Structure::kMaxBeams,
              "the tables stay within their sizes");
    if (!read) FuzzCheck(structure->jointCount == 3 && structure->beamCount == 0, "a refused block keeps the level's");
    for (uint32_t i = 0; i < structure->beamCount; i++) {
        const Beam& b = structure->beams[i];
        FuzzCheck(b.jointA < structure->jointCount && b.jointB < structure->jointCount && b.material <= 2,
                  "every beam joins joints in use with a known material");
    }
    structure->StartTest();
    for (int32_t step = 0; step < 8; step++) structure->Step();
    structure->Evaluate();
    delete structure;
    return 0;
}
