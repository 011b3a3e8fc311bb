// Stylus scripts: parsing, errors with their line numbers, tap expansion,
// playback as portrait points and the end of a scripted run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Backend.h"
#include "platform/Script.h"
#include "tests/ScratchDirectory.h"

namespace {
// Every message the player hands out for frames 0 .. frames - 1, as text.
std::string Play(const Script* script, int32_t frameLimit, int32_t framesToRun) {
    ScriptPlayer player;
    player.Start(script, frameLimit);
    std::string out;
    for (int32_t f = 0; f < framesToRun; f++) {
        PlatformMessage m;
        while (player.TakeMessage(&m)) {
            const char* kind = m.kind == kMessageStylusDown   ? "down"
                               : m.kind == kMessageStylusMove ? "move"
                               : m.kind == kMessageStylusUp   ? "up"
                               : m.kind == kMessageHover      ? "hover"
                               : m.kind == kMessageHoverEnd   ? "hover-off"
                               : m.kind == kMessageClose      ? "close"
                                                              : "?";
            out += std::to_string(f) + ":" + kind;
            if (m.kind != kMessageClose && m.kind != kMessageHoverEnd) {
                out += "(" + std::to_string(m.x) + "," + std::to_string(m.y) + ")";
            }
            out += " ";
            if (m.kind == kMessageClose) return out;
        }
        player.FrameDone();
    }
    return out;
}
}

TEST(ScriptTest, ParsesVerbsCommentsAndOrdersByFrame) {
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("# a session\n"
                        "\n"
                        "5 shot out.png   # after frame 5 is drawn\n"
                        "3 tap 10 20\n"
                        "  4 move 0 239\r\n"
                        "3 down 319 0\n"
                        "9 quit\n"
                        "7 quit\n",
                        &error))
        << error;
    const auto& e = s.Events();
    ASSERT_EQ(e.size(), 7u);
    // Frame order; within a frame the file order (the tap's down before line 6's down).
    int32_t frames[] = {3, 3, 4, 4, 5, 7, 9};
    ScriptVerb verbs[] = {kScriptDown, kScriptDown, kScriptUp, kScriptMove, kScriptShot, kScriptQuit, kScriptQuit};
    int32_t lines[] = {4, 6, 4, 5, 3, 8, 7};
    for (size_t i = 0; i < e.size(); i++) {
        EXPECT_EQ(e[i].frame, frames[i]) << i;
        EXPECT_EQ(e[i].verb, verbs[i]) << i;
        EXPECT_EQ(e[i].line, lines[i]) << i;
    }
    EXPECT_EQ(e[0].x, 10);
    EXPECT_EQ(e[0].y, 20);
    EXPECT_EQ(e[2].x, 10);   // the tap's up is at the same point
    EXPECT_EQ(e[4].file, "out.png");
    EXPECT_EQ(s.QuitFrame(), 7);
}

TEST(ScriptTest, ErrorsNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* expected;   // the error starts with this
    } cases[] = {
        {"0 tap 1 2\n1 jump 3 4\n", "line 2: unknown verb 'jump'"},
        {"\n\n3 tap 320 0\n", "line 3: coordinates out of range"},
        {"3 down 0 240\n", "line 1: coordinates out of range"},
        {"3 move -1 5\n", "line 1: coordinates out of range"},
        {"x tap 1 2\n", "line 1: bad line"},
        {"-1 tap 1 2\n", "line 1: bad line"},
        {"99999999999 tap 1 2\n", "line 1: bad line"},
        {"4\n", "line 1: bad line"},
        {"4 tap 1\n", "line 1: bad line"},
        {"4 tap 1 2 3\n", "line 1: bad line"},
        {"4 tap 1.5 2\n", "line 1: bad line"},
        {"4 shot\n", "line 1: bad line"},
        {"4 shot a.png b.png\n", "line 1: bad line"},
        {"4 quit now\n", "line 1: bad line"},
        {"4 dump\n", "line 1: bad line: 'dump' takes one file name"},
        {"4 dump a.json b.json\n", "line 1: bad line: 'dump' takes one file name"},
        {"4 hover\n", "line 1: bad line: 'hover' takes two whole numbers x y or 'off'"},
        {"4 hover 10\n", "line 1: bad line: 'hover' takes two whole numbers x y or 'off'"},
        {"4 hover on\n", "line 1: bad line: 'hover' takes two whole numbers x y or 'off'"},
        {"4 hover off 3\n", "line 1: bad line: 'hover' takes two whole numbers x y or 'off'"},
        {"4 hover 320 5\n", "line 1: coordinates out of range"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(s.Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
        EXPECT_TRUE(s.Events().empty());
    }
}

TEST(ScriptTest, LoadNamesTheFileInErrors) {
    Script s;
    std::string error;
    EXPECT_FALSE(s.Load("/nonexistent/beamset/script.txt", &error));
    EXPECT_NE(error.find("/nonexistent/beamset/script.txt"), std::string::npos);
}

TEST(ScriptTest, PlaysEventsAsPortraitPointsAtTheirFrames) {
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("0 tap 0 0\n2 down 319 239\n2 move 10 20\n3 up 10 20\n", &error));
    // Landscape (x, y) arrives as portrait (y, 319 - x).
    EXPECT_EQ(Play(&s, -1, 5), "0:down(0,319) 1:up(0,319) 2:down(239,0) 2:move(20,309) 3:up(20,309) ");
}

// A mouse with no button held: "hover X Y" as the stylus verbs give their
// points, "hover off" when it leaves the picture.
TEST(ScriptTest, HoverLinesPlayAsMouseMessagesAtTheirFrames) {
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("1 hover 10 20   # over a button\n2 hover off\n2 hover 319 239\n", &error)) << error;
    ASSERT_EQ(s.Events().size(), 3u);
    EXPECT_EQ(s.Events()[0].verb, kScriptHover);
    EXPECT_EQ(s.Events()[1].verb, kScriptHoverOff);
    EXPECT_EQ(Play(&s, -1, 4), "1:hover(20,309) 2:hover-off 2:hover(239,0) ");
}

TEST(ScriptTest, RunsCloseAfterTheQuitFrameOrTheFrameLimit) {
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("1 tap 5 5\n2 quit\n5 tap 6 6\n", &error));
    EXPECT_EQ(Play(&s, -1, 10), "1:down(5,314) 2:up(5,314) 3:close ");
    EXPECT_EQ(Play(&s, 2, 10), "1:down(5,314) 2:close ");      // the limit comes first
    EXPECT_EQ(Play(nullptr, 0, 10), "0:close ");               // no frame at all
    EXPECT_EQ(Play(nullptr, 3, 10), "3:close ");
    EXPECT_EQ(Play(nullptr, -1, 10), "");
}

// A dump line calls the installed writer after its frame: the first dump of a
// run to a file replaces it, later ones add to it; a file that cannot be
// written, or no writer, costs a line on stderr and the run goes on.
TEST(ScriptTest, DumpLinesWriteThroughTheGamesWriterAfterTheirFrame) {
    ScratchDirectory dir;
    dir.Write("a.json", std::vector<uint8_t>{'o', 'l', 'd', '\n'});
    std::string text = "1 dump " + dir.Path("a.json") + "\n3 dump " + dir.Path("a.json") + "\n3 dump " +
                       dir.Path("b.json") + "\n2 dump " + dir.Path("no/such/dir/c.json") + "\n2 tap 1 1\n";
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse(text.c_str(), &error)) << error;
    // Dumps are no messages: the tap is all the frames hand out.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Play(&s, -1, 5), "2:down(1,318) 3:up(1,318) ");
    testing::internal::GetCapturedStderr();

    static int32_t frame;
    SetScriptDumpWriter([](FILE* out) { std::fprintf(out, "{\"frame\":%d}\n", frame); });
    ScriptPlayer player;
    player.Start(&s, -1);
    testing::internal::CaptureStderr();
    for (frame = 0; frame < 5; frame++) {
        PlatformMessage m;
        while (player.TakeMessage(&m)) {
        }
        player.FrameDone();
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dir.ReadText("a.json"), "{\"frame\":1}\n{\"frame\":3}\n");
    EXPECT_EQ(dir.ReadText("b.json"), "{\"frame\":3}\n");
    EXPECT_EQ(err, "beamset: cannot write dump '" + dir.Path("no/such/dir/c.json") + "' (script line 4)\n");

    // A new run starts its files afresh; with no writer nothing is written.
    player.Start(&s, -1);
    for (frame = 0; frame < 2; frame++) player.FrameDone();
    EXPECT_EQ(dir.ReadText("a.json"), "{\"frame\":1}\n");
    SetScriptDumpWriter(nullptr);
    testing::internal::CaptureStderr();
    player.Start(&s, -1);
    for (frame = 0; frame < 2; frame++) player.FrameDone();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "beamset: nothing to dump to '" + dir.Path("a.json") + "' (script line 1)\n");
    EXPECT_EQ(dir.ReadText("a.json"), "{\"frame\":1}\n");
}
