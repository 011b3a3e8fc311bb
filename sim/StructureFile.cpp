// The structure block of structure files and saved-game bodies: version,
// joints with their built positions, beams with their materials. Reading
// checks the whole block before it changes anything.
#include <cstdint>

#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "sim/Structure.h"

namespace {

struct StoredBeam {
    uint32_t jointA, jointB;
    int32_t restLength;
    uint32_t material;
};

}  // namespace

void Structure::Write(FileWriter& writer) const {
    writer.WriteU32((uint32_t)kStructureVersion);
    writer.WriteU32(jointCount);
    writer.WriteU32(anchorCount);
    for (uint32_t i = 0; i < jointCount; ++i) {
        writer.WriteU32((uint32_t)joints[i].homePos.x);
        writer.WriteU32((uint32_t)joints[i].homePos.y);
    }
    writer.WriteU32(beamCount);
    for (uint32_t i = 0; i < beamCount; ++i) {
        writer.WriteU32(beams[i].jointA);
        writer.WriteU32(beams[i].jointB);
        writer.WriteU32((uint32_t)beams[i].restLength);
        writer.WriteU32(beams[i].material);
    }
}

bool Structure::Read(FileReader& reader) {
    // Everything is read into local tables first; a block that fails any
    // check leaves the structure as the level made it.
    Vec2 homes[kMaxJoints];
    StoredBeam stored[kMaxBeams];
    bool ok = false;
    int32_t n = 0, m = 0;
    do {
        if (reader.BytesLeft() < 4) break;
        const int32_t first = reader.ReadS32();
        const bool versioned = first >= kStructureVersion;   // older blocks start with the joint count
        if (versioned) {
            if (reader.BytesLeft() < 4) break;
            n = reader.ReadS32();
        } else {
            n = first;
        }
        // The level's anchors would be lost below anchorCount.
        if (n < (int32_t)anchorCount || n > kMaxJoints) break;
        if (reader.BytesLeft() < 4 + 8 * n + 4) break;
        reader.ReadS32();   // the stored anchor count: the anchors are the level's
        for (int32_t i = 0; i < n; ++i) {
            homes[i].x = reader.ReadS32();
            homes[i].y = reader.ReadS32();
        }
        m = reader.ReadS32();
        if (m < 0 || m > kMaxBeams) break;
        const int32_t perBeam = versioned ? 16 : 12;
        if (reader.BytesLeft() < perBeam * m) break;
        bool valid = true;
        for (int32_t i = 0; i < m && valid; ++i) {
            StoredBeam& b = stored[i];
            b.jointA = (uint32_t)reader.ReadS32();
            b.jointB = (uint32_t)reader.ReadS32();
            b.restLength = reader.ReadS32();
            b.material = versioned ? (uint32_t)reader.ReadS32() : 0;
            valid = b.jointA < (uint32_t)n && b.jointB < (uint32_t)n && b.jointA != b.jointB && b.material <= 2;
            for (int32_t k = 0; k < i && valid; ++k) {
                const StoredBeam& o = stored[k];
                valid = !((o.jointA == b.jointA && o.jointB == b.jointB) || (o.jointA == b.jointB && o.jointB == b.jointA));
            }
        }
        ok = valid;
    } while (false);

    if (ok) {
        for (int32_t i = (int32_t)anchorCount; i < n; ++i) {
            Joint& j = joints[i];
            j = Joint{};
            j.homePos = homes[i];
        }
        jointCount = (uint32_t)n;
        for (int32_t i = 0; i < m; ++i) {
            Beam& b = beams[i];
            b = Beam{};
            b.jointA = stored[i].jointA;
            b.jointB = stored[i].jointB;
            b.restLength = stored[i].restLength;   // recomputed from the positions by Reset
            b.material = stored[i].material;
        }
        beamCount = (uint32_t)m;
    }
    Reset();
    return ok;
}
