// The structure block: written and read back, older blocks, the level's
// anchors kept, and damaged blocks refused without a trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "sim/MathTables.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "tests/StructureBuilder.h"

namespace {

// The level in these tests: two anchors, as the bridge has them.
void PlaceLevelAnchors(Structure& s) {
    // Anchors go in before anything else: AddAnchor sets anchorCount to the new joint count, so a
    // plain joint added earlier would be counted as an anchor.
    AddAnchor(s, Px(0, 0));
    AddAnchor(s, Px(64, 0));
    s.Reset();
}

// False means either that the file did not open or that Read refused the block, so a test of a
// refusal has to write its file first.
bool ReadFile(Structure& s, const std::string& path) {
    FileReader reader(nullptr);
    if (!reader.Open(path.c_str(), false)) return false;
    return s.Read(reader);
}

// A failed ASSERT here returns from this helper only; the calling test is marked as failed but
// runs on.
void WriteFile(const Structure& s, const std::string& path) {
    FileWriter writer(nullptr);
    ASSERT_TRUE(writer.Open(path.c_str(), false));
    s.Write(writer);
    ASSERT_TRUE(writer.Close());
}

TEST(StructureFileTest, WrittenBlockReadsBackWithRestLengthsRecomputed) {
    ScratchDirectory dir;
    StructureRig built;
    BuildBridge(built);
    WriteFile(*built.s, dir.Path("Bridge0.grd"));

    const std::vector<uint8_t> bytes = dir.Read("Bridge0.grd");
    // Three leading values, two coordinates for each of the 7 joints, a beam count, then four
    // values for each of the 12 beams: 12 + 56 + 4 + 192 = 264 bytes.
    ASSERT_EQ(bytes.size(), 12u + 8 * 7 + 4 + 16 * 12);
    Bytes head;
    // The first 28 bytes are seven values: version, joint count, anchor count, then the two
    // anchors' positions, the second at x = 64 * 512 = 32768.
    head.S32(1000).S32(7).S32(2).S32(0).S32(0).S32(Px(64, 0).x).S32(0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 28), head.v);

    StructureRig loaded;
    PlaceLevelAnchors(*loaded.s);
    // A value other than 100, so that the check at the end can only pass if reading resets it.
    loaded.s->lowestPeak = 0;
    ASSERT_TRUE(ReadFile(*loaded.s, dir.Path("Bridge0.grd")));
    const Structure& a = *built.s;
    const Structure& b = *loaded.s;
    ASSERT_EQ(b.jointCount, a.jointCount);
    ASSERT_EQ(b.beamCount, a.beamCount);
    EXPECT_EQ(b.anchorCount, 2u);
    for (uint32_t i = 0; i < a.jointCount; ++i) {
        EXPECT_EQ(b.joints[i].homePos.x, a.joints[i].homePos.x) << i;
        EXPECT_EQ(b.joints[i].homePos.y, a.joints[i].homePos.y) << i;
        EXPECT_EQ(b.joints[i].pos.y, a.joints[i].homePos.y) << i;
        // Mass is not stored, and neither is a beam's weight below, so equal values show that
        // loading works them out as building did.
        EXPECT_EQ(b.joints[i].mass, a.joints[i].mass) << i;
    }
    for (uint32_t i = 0; i < a.beamCount; ++i) {
        EXPECT_EQ(b.beams[i].jointA, a.beams[i].jointA) << i;
        EXPECT_EQ(b.beams[i].jointB, a.beams[i].jointB) << i;
        EXPECT_EQ(b.beams[i].material, a.beams[i].material) << i;
        EXPECT_EQ(b.beams[i].restLength, a.beams[i].restLength) << i;
        EXPECT_EQ(b.beams[i].weight, a.beams[i].weight) << i;
    }
    EXPECT_EQ(b.lowestPeak, 100);   // reset after reading
}

TEST(StructureFileTest, StoredRestLengthsAndAnchorPositionsAreNotUsed) {
    ScratchDirectory dir;
    // Stored anchors at (100, 100) and (200, 100) pixels, a joint at (16, 0),
    // a stored rest length of 5 for a 16-pixel beam.
    dir.Write("block", Bytes()
                           .S32(1000).S32(3).S32(7)
                           .S32(Px(100, 100).x).S32(Px(100, 100).y).S32(Px(200, 100).x).S32(Px(200, 100).y)
                           .S32(Px(16, 0).x).S32(0)
                           .S32(1).S32(0).S32(2).S32(5).S32(1)
                           .v);
    StructureRig rig;
    PlaceLevelAnchors(*rig.s);
    ASSERT_TRUE(ReadFile(*rig.s, dir.Path("block")));
    // The block claims 7 anchors for 3 joints. It is still accepted, and the level's own count
    // stays.
    EXPECT_EQ(rig.s->anchorCount, 2u);
    EXPECT_EQ(rig.s->joints[0].homePos.x, 0);
    EXPECT_EQ(rig.s->joints[1].homePos.x, Px(64, 0).x);
    EXPECT_EQ(rig.s->joints[1].homePos.y, 0);
    EXPECT_EQ(rig.s->joints[2].homePos.x, Px(16, 0).x);
    // The beam runs from the level's anchor at (0, 0), not the stored one at (100, 100), to (16,
    // 0). That is 8192 world units, and 512 is a sixteenth of it.
    EXPECT_EQ(rig.s->beams[0].restLength, MathTables::FloatLength(512, 0));
    EXPECT_EQ(rig.s->beams[0].material, 1u);
}

TEST(StructureFileTest, OlderBlocksLoadWithMaterialZero) {
    ScratchDirectory dir;
    // No version: the first value is the joint count; three values per beam.
    Bytes block;
    // A leading 1000 cannot be mistaken for a joint count, because counts above 300 are refused.
    block.S32(12).S32(2);
    for (int32_t i = 0; i < 12; ++i) block.S32(Px(i * 8, 0).x).S32(Px(0, i % 2 ? 8 : 0).y);
    // Each beam is two joints and a rest length: 2-3, 3-4 and 11-2. Reading four values per beam
    // would start the second one at 4, 0 instead of 3, 4.
    block.S32(3).S32(2).S32(3).S32(256).S32(3).S32(4).S32(0).S32(11).S32(2).S32(0);
    dir.Write("old", block.v);
    StructureRig rig;
    PlaceLevelAnchors(*rig.s);
    ASSERT_TRUE(ReadFile(*rig.s, dir.Path("old")));
    EXPECT_EQ(rig.s->jointCount, 12u);
    ASSERT_EQ(rig.s->beamCount, 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(rig.s->beams[i].material, 0u) << i;
    // The last beam comes out right only if the two before it took three values each. Its ends
    // also keep their stored order, larger index first.
    EXPECT_EQ(rig.s->beams[2].jointA, 11u);
    EXPECT_EQ(rig.s->beams[2].jointB, 2u);
    EXPECT_EQ(rig.s->joints[11].homePos.x, Px(88, 0).x);
    EXPECT_EQ(rig.s->joints[11].homePos.y, Px(0, 8).y);
}

// A block written by hand: version (or none), joints, beams.
struct Block {
    bool versioned = true;
    int32_t jointCount = 4;
    int32_t storedJoints = -1;   // positions present; -1: jointCount
    // Written as it stands, whatever the size of beams, so a case can promise more beams than it
    // holds.
    int32_t beamCount = 2;
    // Joint, joint, rest length, material.
    std::vector<std::vector<int32_t>> beams = {{0, 2, 500, 0}, {2, 3, 500, 2}};
    int32_t cutBytes = 0;        // bytes taken off the end

    std::vector<uint8_t> Encode() const {
        Bytes b;
        if (versioned) b.S32(1000);
        b.S32(jointCount).S32(2);
        int32_t stored = storedJoints < 0 ? jointCount : storedJoints;
        // Joints lie 12 pixels apart at y = 4, so the stored anchors differ from the level's:
        // joint 1 is stored at x = 12 while the level has it at 64.
        for (int32_t i = 0; i < stored; ++i) b.S32(Px(i * 12, 4).x).S32(Px(0, 4).y);
        b.S32(beamCount);
        // Without a version the fourth value, the material, is left out.
        for (const auto& beam : beams)
            for (size_t k = 0; k < beam.size() && (versioned || k < 3); ++k) b.S32(beam[k]);
        std::vector<uint8_t> v = b.v;
        // cutBytes must not exceed the encoded size, or the unsigned subtraction wraps round to a
        // huge length.
        v.resize(v.size() - (size_t)cutBytes);
        return v;
    }
};

TEST(StructureFileTest, DamagedBlocksAreRefusedAndLeaveTheLevelAsItWas) {
    struct Case {
        const char* what;
        Block block;
        bool accepted;
    };
    std::vector<Case> cases;
    // Every case starts from a fresh sound block and changes only what its name says, so a refusal
    // can be traced to that change.
    auto add = [&](const char* what, bool accepted, auto change) {
        Block b;
        change(b);
        cases.push_back(Case{what, b, accepted});
    };
    add("a sound block", true, [](Block&) {});
    add("anchors only", true, [](Block& b) { b.jointCount = 2; b.beamCount = 0; b.beams.clear(); });
    add("a full table", true, [](Block& b) { b.jointCount = 300; });
    add("an older block", true, [](Block& b) { b.versioned = false; });
    // All 301 positions are present, so the block is refused for its count and not for running
    // short.
    add("more joints than the table", false, [](Block& b) { b.jointCount = 301; });
    add("a negative joint count", false, [](Block& b) { b.jointCount = -1; b.storedJoints = 0; });
    add("fewer joints than anchors", false, [](Block& b) { b.jointCount = 1; b.beamCount = 0; b.beams.clear(); });
    add("no joints at all", false, [](Block& b) { b.jointCount = 0; b.beamCount = 0; b.beams.clear(); });
    add("more beams than the table", false, [](Block& b) { b.beamCount = 201; });
    add("a negative beam count", false, [](Block& b) { b.beamCount = -1; b.beams.clear(); });
    // With 4 joints the valid indices are 0 to 3, so 4 is the first one outside.
    add("a joint index past the count", false, [](Block& b) { b.beams[1][1] = 4; });
    add("a negative joint index", false, [](Block& b) { b.beams[0][0] = -1; });
    add("a beam from a joint to itself", false, [](Block& b) { b.beams[1][0] = 3; });
    // Rest length and material differ from the first beam's; the pair of joints alone makes it a
    // duplicate.
    add("the same pair twice", false, [](Block& b) { b.beams[1] = {0, 2, 7, 1}; });
    add("the same pair reversed", false, [](Block& b) { b.beams[1] = {2, 0, 7, 1}; });
    add("material 3", false, [](Block& b) { b.beams[0][3] = 3; });
    add("a negative material", false, [](Block& b) { b.beams[1][3] = -1; });
    // The cut removes the beam count. Left in, its bytes would be read as the x of the missing
    // fourth joint.
    add("joints cut short", false, [](Block& b) { b.storedJoints = 3; b.beamCount = 0; b.beams.clear(); b.cutBytes = 4; });
    add("one beam missing", false, [](Block& b) { b.beams.pop_back(); });
    // Three of the last material's four bytes remain, and a partial value must not be accepted.
    add("the last value cut", false, [](Block& b) { b.cutBytes = 1; });
    // This removes the last beam's rest length: the value is not used, yet it has to be there.
    add("an older block cut", false, [](Block& b) { b.versioned = false; b.cutBytes = 4; });
    add("an older block with a negative count", false, [](Block& b) { b.versioned = false; b.jointCount = -5; b.storedJoints = 0; });
    // The data ends right after the joints. A missing beam count must not pass for a count of
    // zero.
    add("no beam count", false, [](Block& b) { b.beamCount = 0; b.beams.clear(); b.cutBytes = 4; });

    ScratchDirectory dir;
    for (const Case& c : cases) {
        dir.Write("block", c.block.Encode());
        // A new rig for each case, since an accepted block leaves its joints and beams behind.
        StructureRig rig;
        PlaceLevelAnchors(*rig.s);
        rig.s->lowestPeak = 3;
        rig.s->beams[0].jointA = 77;   // leftovers of the level load stay as they were
        EXPECT_EQ(ReadFile(*rig.s, dir.Path("block")), c.accepted) << c.what;
        EXPECT_EQ(rig.s->lowestPeak, 100) << c.what;   // reset either way
        EXPECT_EQ(rig.s->anchorCount, 2u) << c.what;
        EXPECT_EQ(rig.s->joints[1].homePos.x, Px(64, 0).x) << c.what;
        if (c.accepted) {
            EXPECT_EQ(rig.s->jointCount, (uint32_t)c.block.jointCount) << c.what;
            EXPECT_EQ(rig.s->beamCount, (uint32_t)c.block.beamCount) << c.what;
        } else {
            EXPECT_EQ(rig.s->jointCount, 2u) << c.what;
            EXPECT_EQ(rig.s->beamCount, 0u) << c.what;
            // Several refused blocks have a sound first beam and a fault only in the second. The
            // 77 survives only if no beam reaches the table before the whole block has been
            // checked.
            EXPECT_EQ(rig.s->beams[0].jointA, 77u) << c.what;
        }
    }
}

}  // namespace
