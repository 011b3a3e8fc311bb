// Level pack compiler: level records, the bitmap directory and the BTM
// pictures; the marker pictures are generated here; reference structures
// become structure files.
#include "tools/levels/LevelPackWriter.h"

#include <cstring>

#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"
#include "graphics/TgaReader.h"
#include "sim/MathTables.h"

namespace {
// Turns parsed level sources into two kinds of binary file. BuildReferenceStructure resolves
// markers, joints and beams into indexed tables and checks them against the limits, and
// WriteStructureFile stores the result. WriteLevelPack encodes the pictures first, then lays out
// the level records, the picture directory and the picture data in one buffer. Numbers go through
// PutS32, so both formats are little-endian. Picture ids are a base plus the position in the
// source list, and placements, backdrops and the directory must all number them that way.
const int32_t kPictureIdBase = 100;   // marker ids are their kinds, 1 to 9
const int32_t kMarkerSide = 8;
const int32_t kStructureVersion = 1000;
const int32_t kMaxJoints = 300;
// Indexed by material. Beam lengths are compared after a shift by 5, in 1/32 pixel.
const int32_t kMaxLengths[3] = {40, 40, 80};   // pixels, per material

// The bitmap directory's id of a placement.
int32_t PlacementId(const LevelSources& sources, const SourcePlacement& p) {
    return p.marker ? p.marker : kPictureIdBase + FindPicture(sources, p.picture);
}

// The structure's grid snap: nearest multiple of 2048, halves rounding up.
Vec2 Snap(Vec2 p) {
    return Vec2{(int32_t)((uint32_t)(p.x + 1024) & ~2047u), (int32_t)((uint32_t)(p.y + 1024) & ~2047u)};
}

// The shift by 9 turns 1/512 pixel into whole pixels before the table lookup.
int32_t PixelDistance(const MathTables& math, Vec2 a, Vec2 b) {
    return math.TableLength(Vec2{(a.x - b.x) >> 9, (a.y - b.y) >> 9});
}

// The structure's AddJoint: snap, reuse a joint within 4 pixels, else append.
int32_t AddJoint(const MathTables& math, std::vector<Vec2>* joints, Vec2 p) {
    Vec2 s = Snap(p);
    for (size_t i = 0; i < joints->size(); i++) {
        if (PixelDistance(math, (*joints)[i], s) < 4) return (int32_t)i;
    }
    joints->push_back(s);
    return (int32_t)joints->size() - 1;
}

// The source gives a marker's top left corner; half of its 8-pixel side leads to the centre. An x
// of 10 becomes 14 * 512 = 7168.
Vec2 MarkerCentre(const SourcePlacement& p) { return Vec2{(p.x + 4) * 512, (p.y + 4) * 512}; }

struct Label {
    std::string name;
    int32_t joint;
};

// The first label of that name wins, and marker labels are entered before those of the level's own
// joints. The result is -1 if there is none.
int32_t FindLabel(const std::vector<Label>& labels, const std::string& name) {
    for (const Label& l : labels) {
        if (l.name == name) return l.joint;
    }
    return -1;
}

// Low byte first: 1000 (0x3E8) is stored as E8 03 00 00.
void PutS32(std::vector<uint8_t>* out, int32_t v) {
    for (int i = 0; i < 4; i++) out->push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

// Writes exactly size bytes: shorter text is padded with zeros, longer text is cut. A text that
// fills the field has no zero after it.
void PutText(std::vector<uint8_t>* out, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; i++) out->push_back(i < text.size() ? (uint8_t)text[i] : 0);
}

// Colours of the generated markers (red, green, blue), by kind.
void MarkerColour(int32_t kind, int32_t* r, int32_t* g, int32_t* b) {
    static const uint8_t kColours[10][3] = {
        {0, 0, 0},     {255, 0, 0},   {255, 255, 0}, {0, 128, 255}, {0, 0, 0},
        {0, 0, 0},     {255, 0, 255}, {255, 0, 255}, {0, 255, 0},   {0, 255, 255},
    };
    *r = kColours[kind][0];
    *g = kColours[kind][1];
    *b = kColours[kind][2];
}

// An 8 x 8 marker: a framed square with a dot in the middle; never drawn by
// the game, which removes markers at load time, but visible in a viewer.
bool MakeMarker(Bitmap* bitmap, int32_t kind) {
    if (!bitmap->CreateBlank(kMarkerSide, kMarkerSide)) return false;
    int32_t r, g, b;
    MarkerColour(kind, &r, &g, &b);
    // The frame uses index 1 and the dot index 2. The other 32 of the 64 pixels keep index 0, the
    // transparent one.
    bitmap->palette[1] = bitmap->owner->PackColour(r, g, b);
    bitmap->palette[2] = bitmap->owner->PackColour(255, 255, 255);
    for (int32_t y = 0; y < kMarkerSide; y++) {
        for (int32_t x = 0; x < kMarkerSide; x++) {
            bool edge = x == 0 || y == 0 || x == kMarkerSide - 1 || y == kMarkerSide - 1;
            bool centre = (x == 3 || x == 4) && (y == 3 || y == 4);
            bitmap->SetPixel(x, y, edge ? 1 : centre ? 2 : 0);
        }
    }
    return true;
}

// The buffer starts at the largest size an encoding of that many pixels can need, then shrinks to
// the length really written. A negative length from the encoder means failure.
bool Encode(const Bitmap& bitmap, std::vector<uint8_t>* out) {
    out->assign((size_t)BtmMaxSize(bitmap.width * bitmap.height), 0);
    int64_t n = EncodeBtm(bitmap, out->data());
    if (n < 0) return false;
    out->resize((size_t)n);
    return true;
}

// One entry of the bitmap directory with its encoded picture. The size of btm is the length the
// directory records.
struct PackPicture {
    int32_t id;
    int32_t kind;
    std::vector<uint8_t> btm;
};
}

// Returns false with a message on the first problem. By then out may be partly filled, so it is
// usable only after true.
bool BuildReferenceStructure(const SourceLevel& level, const MathTables& math, ReferenceStructure* out,
                             std::string* error) {
    std::vector<Vec2> joints;
    std::vector<Label> labels;
    // The bank joints first, then the markers from the last placement to the
    // first, as the map applies them.
    joints.push_back(Snap(Vec2{-5120, 0}));
    // Joints 0 and 1 are reserved for the banks before anything else is added. Their default
    // positions remain when a bank marker is absent.
    joints.push_back(Snap(Vec2{-10240, 0}));
    int32_t banks = 0;
    // The decrement inside the condition lets the unsigned index run down to 0 and stop: three
    // placements are visited as 2, 1, 0, and none if the list is empty.
    for (size_t k = level.placements.size(); k-- > 0;) {
        const SourcePlacement& p = level.placements[k];
        if (p.marker == kKindBank) {
            // The bank replaces a reserved joint instead of being appended, and its position is
            // not snapped. This counts on at most two bank markers in a level.
            joints[banks] = MarkerCentre(p);
            if (!p.label.empty()) labels.push_back(Label{p.label, banks});
            banks++;
        } else if (p.marker == kKindAnchor) {
            // An anchor near an existing joint adds nothing new; its label simply points to that
            // joint.
            int32_t j = AddJoint(math, &joints, MarkerCentre(p));
            if (!p.label.empty()) labels.push_back(Label{p.label, j});
        }
    }
    if (joints.size() > (size_t)kMaxJoints) {
        *error = level.where + ": level '" + level.name + "' makes more than 300 anchors";
        return false;
    }
    if (joints[0].x > joints[1].x) {
        // The map exchanges the banks so that joint 0 is the left one.
        std::swap(joints[0], joints[1]);
        // Labels store indices, so those naming a bank have to move with the exchange. The
        // exclusive or turns 0 into 1 and 1 into 0.
        for (Label& l : labels) {
            if (l.joint == 0 || l.joint == 1) l.joint ^= 1;
        }
    }
    // Taken before the level's own joints are added, so joints from 0 to anchorCount - 1 are the
    // anchors and the later ones are free.
    out->anchorCount = (uint32_t)joints.size();
    for (const SourceJoint& j : level.joints) {
        // Source joints are points, so unlike markers they get no half-side offset. One that lands
        // on an anchor takes the anchor's index.
        int32_t index = AddJoint(math, &joints, Vec2{j.x * 512, j.y * 512});
        if (joints.size() > (size_t)kMaxJoints) {
            *error = j.where + ": more than 300 joints";
            return false;
        }
        labels.push_back(Label{j.label, index});
    }
    out->joints = joints;
    out->beams.clear();
    int32_t perMaterial[3] = {0, 0, 0};
    for (const SourceBeam& b : level.beams) {
        int32_t a = FindLabel(labels, b.a);
        int32_t c = FindLabel(labels, b.b);
        if (a < 0 || c < 0) {
            *error = b.where + ": no joint labelled '" + (a < 0 ? b.a : b.b) + "' in this level";
            return false;
        }
        // Different labels can still meet here, since AddJoint merges joints that lie close
        // together.
        if (a == c) {
            *error = b.where + ": both ends of the beam are the same joint";
            return false;
        }
        // Beams have no direction, so both orders of the two ends count as the same beam.
        for (const ReferenceBeam& e : out->beams) {
            if ((e.jointA == (uint32_t)a && e.jointB == (uint32_t)c) ||
                (e.jointA == (uint32_t)c && e.jointB == (uint32_t)a)) {
                *error = b.where + ": a beam already joins these two joints";
                return false;
            }
        }
        Vec2 pa = joints[a], pc = joints[c];
        // The shift by 4 takes 1/512 pixel to 1/32 pixel, with 4 added first. Ends 40 pixels apart
        // on a level line give (20480 + 4) >> 4 = 1280, which equals 40 << 5, so a beam of exactly
        // the maximum length is accepted.
        int32_t rest = MathTables::FloatLength((pa.x - pc.x + 4) >> 4, (pa.y - pc.y + 4) >> 4);
        if ((kMaxLengths[b.material] << 5) < rest) {
            *error = b.where + ": beam of " + std::to_string(rest >> 5) + " pixels is longer than material " +
                     std::to_string(b.material) + " allows (" + std::to_string(kMaxLengths[b.material]) + ")";
            return false;
        }
        // Counts this beam before comparing, so a limit of 0 refuses the first one.
        if (++perMaterial[b.material] > level.beamLimits[b.material]) {
            *error = b.where + ": the level allows only " + std::to_string(level.beamLimits[b.material]) +
                     " beams of material " + std::to_string(b.material);
            return false;
        }
        out->beams.push_back(ReferenceBeam{(uint32_t)a, (uint32_t)c, rest, (uint32_t)b.material});
    }
    return true;
}

// Three header values, 8 bytes per joint, the beam count, then 16 bytes per beam: 10 joints and 12
// beams take 12 + 80 + 4 + 192 = 288 bytes.
bool WriteStructureFile(const char* path, const ReferenceStructure& structure) {
    FileWriter writer(nullptr);
    if (!writer.Open(path, false)) return false;
    std::vector<uint8_t> out;
    PutS32(&out, kStructureVersion);
    PutS32(&out, (int32_t)structure.joints.size());
    PutS32(&out, (int32_t)structure.anchorCount);
    for (const Vec2& j : structure.joints) {
        PutS32(&out, j.x);
        PutS32(&out, j.y);
    }
    PutS32(&out, (int32_t)structure.beams.size());
    for (const ReferenceBeam& b : structure.beams) {
        PutS32(&out, (int32_t)b.jointA);
        PutS32(&out, (int32_t)b.jointB);
        PutS32(&out, b.restLength);
        PutS32(&out, (int32_t)b.material);
    }
    writer.WriteBytes(out.data(), (int32_t)out.size());
    return writer.Close();
}

bool WriteLevelPack(const LevelSources& sources, const char* path, int32_t version, std::string* error) {
    // Only version 104 has a place for a briefing text id.
    for (const SourceLevel& level : sources.levels) {
        if (level.briefingText != 0 && version < kPackVersionWithBriefing) {
            *error = level.briefingWhere + ": a pack of version " + std::to_string(version) +
                     " cannot name a briefing text (version " + std::to_string(kPackVersionWithBriefing) +
                     " can)";
            return false;
        }
    }
    Surface* surface = new Surface;
    if (!surface) {
        *error = "out of memory";
        return false;
    }
    // Each bitmap below needs an owner with a pixel format to pack its palette colours. The 1 x 1
    // size is enough, as nothing is drawn on it.
    surface->Setup(1, 1, nullptr, 5, 6, 5);

    // Every marker kind, then the declared pictures some level uses.
    std::vector<PackPicture> pictures;
    bool ok = true;
    // Markers go in whether or not a level uses them, and each has its kind as its id.
    for (int32_t kind : {kKindBank, kKindAnchor, kKindWater, kKindFrameTopLeft, kKindFrameBottomRight, kKindFront,
                         kKindTarget}) {
        Bitmap bitmap(surface);
        PackPicture p{kind, kind, {}};
        if (!MakeMarker(&bitmap, kind) || !Encode(bitmap, &p.btm)) {
            *error = "out of memory";
            ok = false;
            break;
        }
        pictures.push_back(p);
    }
    // The ok test stops the loop at the first failure, which keeps that error message from being
    // overwritten.
    for (size_t i = 0; ok && i < sources.pictures.size(); i++) {
        const SourcePicture& source = sources.pictures[i];
        bool used = false;
        for (const SourceLevel& level : sources.levels) {
            used |= level.backdrop == source.name;
            for (const SourcePlacement& p : level.placements) used |= !p.marker && p.picture == source.name;
        }
        // Skipping leaves a gap in the ids instead of renumbering: if picture 0 is unused and
        // picture 1 is used, the latter still has id 101, as the placements expect.
        if (!used) continue;
        Bitmap bitmap(surface);
        FileReader reader(nullptr);
        PackPicture p{kPictureIdBase + (int32_t)i, source.kind, {}};
        if (!reader.Open(source.path.c_str(), false)) {
            *error = source.where + ": cannot open picture '" + source.path + "'";
            ok = false;
        } else if (!ReadTga(bitmap, reader)) {
            *error = source.where + ": '" + source.path +
                     "' is not a usable TGA (uncompressed 24 or 32 bits, not empty or truncated)";
            ok = false;
        } else if (!Encode(bitmap, &p.btm)) {
            *error = source.where + ": out of memory encoding '" + source.path + "'";
            ok = false;
        } else {
            pictures.push_back(p);
        }
    }
    // The bitmaps lived inside the loop bodies, so none still refers to the surface. It must be
    // freed before the error return below.
    delete surface;
    if (!ok) return false;

    std::vector<uint8_t> out;
    PutS32(&out, version);
    PutS32(&out, (int32_t)sources.levels.size());
    for (const SourceLevel& level : sources.levels) {
        PutS32(&out, 0);
        PutText(&out, level.name, 40);
        // -1 stands for a level without a backdrop.
        PutS32(&out, level.backdrop.empty() ? -1 : kPictureIdBase + FindPicture(sources, level.backdrop));
        PutS32(&out, 0);
        PutS32(&out, (int32_t)level.placements.size());
        for (int32_t limit : level.beamLimits) PutS32(&out, limit);
        PutS32(&out, level.quakeAmplitude);
        PutText(&out, level.description, 256);
        PutText(&out, level.extraText, 256);
        // 103 leaves the value reserved; from 104 it is the briefing text id.
        if (version >= 103) PutS32(&out, version >= kPackVersionWithBriefing ? level.briefingText : 0);
        // The placements follow their own level record directly, 12 bytes each; the count written
        // above tells how many there are.
        for (const SourcePlacement& p : level.placements) {
            PutS32(&out, PlacementId(sources, p));
            PutS32(&out, p.x);
            PutS32(&out, p.y);
        }
    }
    PutS32(&out, 0);
    PutS32(&out, (int32_t)pictures.size());
    // The directory stores lengths but no offsets. A picture's data is found by adding the lengths
    // before it, so the data loop below must keep the same order.
    for (const PackPicture& p : pictures) {
        PutS32(&out, p.id);
        PutS32(&out, (int32_t)p.btm.size());
        PutS32(&out, p.kind);
    }
    for (const PackPicture& p : pictures) out.insert(out.end(), p.btm.begin(), p.btm.end());

    FileWriter writer(nullptr);
    // The path is first touched here, after all pictures have been encoded, so a source error
    // leaves an earlier pack as it was.
    if (!writer.Open(path, false) || !writer.WriteBytes(out.data(), (int32_t)out.size()) || !writer.Close()) {
        *error = std::string("cannot write '") + path + "'";
        return false;
    }
    return true;
}
