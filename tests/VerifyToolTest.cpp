// The verify subcommand on the fixture levels: verdicts of the bridge and
// tower modes, the JSON state dumps, the scene shots and refused input.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"

namespace {
// Just enough JSON for the dump lines: objects, arrays, strings without
// escapes and integers. A parse that does not consume the whole text fails.
struct Json {
    // The kind tells which of the fields below is filled; the others keep their defaults.
    enum Kind { kNumber, kString, kArray, kObject } kind = kNumber;
    long long number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    // Linear search in which the first of several equal keys wins; nullptr means the key is
    // absent. The pointer reaches into members, so it is good only while this object lives
    // unchanged.
    const Json* Member(const std::string& key) const {
        for (const auto& m : members) {
            if (m.first == key) return &m.second;
        }
        return nullptr;
    }
};

// Recursive descent over one shared index i. Each method starts with i on the first character of
// its construct and, on success, leaves it just past the last one. After a failure i and the
// output are left half done. White space is not skipped, so a blank between tokens fails the
// parse. Since i is never reset, a parser is good for one ParseAll.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : s(text) {}
    // The size check catches trailing text: for "12x" Value succeeds with i at 2, but the size is
    // 3, so the parse fails. A fraction such as 1.5 fails the same way at its point.
    bool ParseAll(Json* out) { return Value(out) && i == s.size(); }

private:
    bool Value(Json* out) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c == '{') return Object(out);
        if (c == '[') return Array(out);
        if (c == '"') {
            out->kind = Json::kString;
            return String(&out->text);
        }
        out->kind = Json::kNumber;
        size_t start = i;
        if (s[i] == '-') i++;
        while (i < s.size() && std::isdigit((unsigned char)s[i])) i++;
        // At least one digit is required. For a lone "-" the index ends at start + 1, and for a
        // letter it stays at start; both are turned away here, because std::stoll would throw on
        // them.
        if (i == start || (s[start] == '-' && i == start + 1)) return false;
        out->number = std::stoll(s.substr(start, i - start));
        return true;
    }
    bool String(std::string* out) {
        // Steps over the opening quote, which both callers have already seen at i.
        i++;
        size_t end = s.find('"', i);
        if (end == std::string::npos) return false;
        *out = s.substr(i, end - i);
        i = end + 1;
        return true;
    }
    bool Array(Json* out) {
        out->kind = Json::kArray;
        i++;
        // The empty array is handled before the loop because the loop demands a value after each
        // bracket or comma. That is also why "[1,]" fails: after the comma, Value meets the
        // closing bracket and finds no digit.
        if (i < s.size() && s[i] == ']') return ++i, true;
        for (;;) {
            Json item;
            if (!Value(&item)) return false;
            out->items.push_back(item);
            if (i < s.size() && s[i] == ',') {
                i++;
            } else {
                // Anything other than a comma must be the closing bracket, and the increment moves
                // past it for the caller.
                return i < s.size() && s[i++] == ']';
            }
        }
    }
    bool Object(Json* out) {
        out->kind = Json::kObject;
        i++;
        if (i < s.size() && s[i] == '}') return ++i, true;
        for (;;) {
            std::string key;
            // String skips one character without looking at it, so the quote has to be checked
            // first; an unquoted key fails here.
            if (i >= s.size() || s[i] != '"' || !String(&key)) return false;
            if (i >= s.size() || s[i++] != ':') return false;
            Json value;
            if (!Value(&value)) return false;
            // Members stay in text order and duplicates are kept, which lets a test compare the
            // order of the keys.
            out->members.emplace_back(key, value);
            if (i < s.size() && s[i] == ',') {
                i++;
            } else {
                return i < s.size() && s[i++] == '}';
            }
        }
    }

    // Only a reference is held, so the text must outlive the parser. The tests parse within one
    // expression, from a line that stays in its vector.
    const std::string& s;
    size_t i = 0;
};

// The newlines are dropped, and a final one adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The words key=value of the result line.
std::map<std::string, std::string> ResultFields(const std::string& out) {
    std::map<std::string, std::string> fields;
    std::vector<std::string> lines = Lines(out);
    // Only the last line counts, and it must begin with "result=". Otherwise the map stays empty,
    // and a look-up such as f["result"] then yields an empty string that fails the comparison.
    if (lines.empty() || lines.back().rfind("result=", 0) != 0) return fields;
    std::istringstream words(lines.back());
    std::string word;
    while (words >> word) {
        size_t eq = word.find('=');
        // The first equals sign splits the word, so a=b=c gives key a with value b=c. Words
        // without one are passed over.
        if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return fields;
}

// Data directory with the fixture packs and their reference structures,
// compiled once for the whole suite.
class VerifyTool : public ::testing::Test {
protected:
    // Runs the levels command once per pack, which puts the .exp pack and its .grd structures into
    // the same directory. The tests depend on names such as Bridge0.grd and Tower1.grd coming out
    // of this step. A failed assertion leaves the function at once, so later packs are then not
    // compiled.
    static void SetUpTestSuite() {
        data = new ScratchDirectory;
        std::string fixtures = std::string(BEAMSET_SOURCE_DIR) + "/tests/fixtures/levels/";
        for (const char* pack : {"bridges", "towers"}) {
            // Wrapping one side in std::string makes this compare characters; two const char
            // pointers would compare addresses.
            std::string name = pack == std::string("bridges") ? "Bridges.exp" : "Towers.exp";
            ToolRun run = RunTool("levels " + Quoted(fixtures + pack + ".lvl") + " -o " + Quoted(data->Path(name)) +
                                  " --grd-dir " + Quoted(data->Path()));
            ASSERT_EQ(run.status, 0) << run.err;
        }
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }

    // Packs are named relative to the data directory passed here, while structures are passed as
    // full quoted paths from Grd.
    static ToolRun Verify(const std::string& arguments) {
        return RunTool("verify --data " + Quoted(data->Path()) + " " + arguments);
    }
    static std::string Grd(const char* name) { return Quoted(data->Path(name)); }

    static ScratchDirectory* data;
};
ScratchDirectory* VerifyTool::data = nullptr;
}

// Exit status 0 goes with passed, and 1 with both failed and undecided, so the result word is
// needed to tell those two apart. Status 2 belongs to refused input, tested at the end.
TEST_F(VerifyTool, Verdicts) {
    struct Case {
        std::string arguments;
        int status;
        const char* result;
        const char* ticks;   // nullptr: not pinned
    } cases[] = {
        // The train falls into the empty gap.
        {"--pack Bridges.exp --level 0", 1, "failed", nullptr},
        {"--pack Bridges.exp --level 0 --structure " + Grd("Bridge0.grd"), 0, "passed", nullptr},
        // Towers are judged 250 ticks after the start, below and above the top.
        {"--pack Towers.exp --level 0 --structure " + Grd("Tower0.grd"), 0, "passed", "250"},
        {"--pack Towers.exp --level 1 --structure " + Grd("Tower1.grd"), 1, "failed", "250"},
        // Without the tower only the banks stand, below the target line.
        {"--pack Towers.exp --level 0", 1, "failed", "250"},
        {"--pack Bridges.exp --level 0 --structure " + Grd("Bridge0.grd") + " --ticks 50", 1, "undecided", "50"},
    };
    for (const Case& c : cases) {
        ToolRun run = Verify(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        std::vector<std::string> lines = Lines(run.out);
        // This has to be an ASSERT, since the next check indexes the line before the last.
        ASSERT_GE(lines.size(), 2u) << c.arguments;
        // The heap figures come second to last, directly ahead of the result line.
        EXPECT_EQ(lines[lines.size() - 2].rfind("heap inUse=", 0), 0u) << lines[lines.size() - 2];
        std::map<std::string, std::string> f = ResultFields(run.out);
        EXPECT_EQ(f["result"], c.result) << c.arguments << "\n" << run.out;
        if (c.ticks) {
            EXPECT_EQ(f["ticks"], c.ticks) << c.arguments;
        }
        // One tick is ten physics steps.
        EXPECT_EQ(f["steps"], std::to_string(std::stoi(f["ticks"]) * 10)) << c.arguments;
        // These figures are checked for presence only. count is used because f[key] would insert a
        // missing key and hide its absence.
        for (const char* key : {"highest", "lowest", "average", "broken", "fallen"}) {
            EXPECT_EQ(f.count(key), 1u) << key << " missing: " << run.out;
        }
    }
}

// A passed verdict alone would allow some damage, so broken and fallen are pinned to 0 as well. At
// ten steps per tick, more than 1024 steps means that the run lasted at least 103 ticks.
TEST_F(VerifyTool, ReferenceDeckHoldsWithoutBreaking) {
    ToolRun run = Verify("--pack Bridges.exp --level 0 --structure " + Grd("Bridge0.grd"));
    std::map<std::string, std::string> f = ResultFields(run.out);
    EXPECT_EQ(f["result"], "passed");
    EXPECT_EQ(f["broken"], "0");
    EXPECT_EQ(f["fallen"], "0");
    // The train crossed after the settling time, so the figures were collected.
    EXPECT_GT(std::stoi(f["steps"]), 1024);
    EXPECT_GT(std::stoi(f["highest"]), 0);
}

TEST_F(VerifyTool, DumpsAreJsonWithTheStateAtTheirTick) {
    ToolRun run = Verify("--pack Bridges.exp --level 0 --structure " + Grd("Bridge0.grd") +
                         " --dump-at 0 --dump-at 100 --dump-at 900000");
    ASSERT_EQ(run.status, 0) << run.err;
    // Four lines are due: the dumps for ticks 0 and 100, the heap line and the result line.
    std::vector<std::string> lines = Lines(run.out);
    // The dump after the verdict is never reached.
    ASSERT_EQ(lines.size(), 4u) << run.out;
    long long expectedTick[2] = {0, 100};
    for (int k = 0; k < 2; k++) {
        Json dump;
        ASSERT_TRUE(JsonParser(lines[k]).ParseAll(&dump)) << lines[k];
        ASSERT_EQ(dump.kind, Json::kObject);
        // The keys are compared as an ordered list, so adding, dropping, renaming or reordering a
        // dump field fails here.
        std::vector<std::string> keys;
        for (const auto& m : dump.members) keys.push_back(m.first);
        EXPECT_EQ(keys, (std::vector<std::string>{"tick", "step", "joints", "beams", "cars", "highest", "lowest",
                                                   "average"}));
        EXPECT_EQ(dump.Member("tick")->number, expectedTick[k]);
        EXPECT_EQ(dump.Member("step")->number, expectedTick[k] * 10);
        // Two banks and three deck joints; four beams; ten cars.
        const struct {
            const char* key;
            // count is the number of rows in the table, width the number of values in each row.
            size_t count, width;
        } tables[] = {{"joints", 5, 5}, {"beams", 4, 4}, {"cars", 10, 10}};
        for (const auto& t : tables) {
            const Json* table = dump.Member(t.key);
            // An ASSERT, so that a table of the wrong size stops the test before its rows are
            // looked at.
            ASSERT_EQ(table->items.size(), t.count) << t.key;
            for (const Json& row : table->items) EXPECT_EQ(row.items.size(), t.width) << t.key;
        }
    }
    // Before the first tick the left bank stands at its marker's centre, at
    // rest, and no beam is broken.
    Json first;
    ASSERT_TRUE(JsonParser(lines[0]).ParseAll(&first));
    const Json& bank = first.Member("joints")->items[0];
    // A joint row starts with its position, scaled by 512: the centre (40, 100) shows up as 20480
    // and 51200. The next two values are zero at rest.
    EXPECT_EQ(bank.items[0].number, 40 * 512);
    EXPECT_EQ(bank.items[1].number, 100 * 512);
    EXPECT_EQ(bank.items[2].number, 0);
    EXPECT_EQ(bank.items[3].number, 0);
    // The first value of a beam row is 0 while the beam is whole.
    for (const Json& beam : first.Member("beams")->items) EXPECT_EQ(beam.items[0].number, 0);

    // The same run again prints the same bytes: the clock and the random
    // numbers start from 0 every time.
    ToolRun again = Verify("--pack Bridges.exp --level 0 --structure " + Grd("Bridge0.grd") +
                           " --dump-at 0 --dump-at 100 --dump-at 900000");
    // The whole output is compared, so the heap and result lines have to repeat as well, not just
    // the dumps.
    EXPECT_EQ(again.out, run.out);
}

TEST_F(VerifyTool, TowerDumpsHaveNoCars) {
    ToolRun run = Verify("--pack Towers.exp --level 0 --structure " + Grd("Tower0.grd") + " --dump-at 250");
    std::vector<std::string> lines = Lines(run.out);
    // The verdict for this tower also falls on tick 250, and the dump asked for at that tick still
    // comes out. With the heap and result lines that makes three.
    ASSERT_EQ(lines.size(), 3u) << run.out;
    Json dump;
    ASSERT_TRUE(JsonParser(lines[0]).ParseAll(&dump)) << lines[0];
    // The cars key is still present in tower mode, with an empty array, so readers of the dump
    // need no special case.
    EXPECT_TRUE(dump.Member("cars")->items.empty());
    // Banks, two anchors and the top joint.
    EXPECT_EQ(dump.Member("joints")->items.size(), 5u);
}

TEST_F(VerifyTool, ShotDrawsTheScene) {
    // The picture gets its own directory, which keeps the data directory shared by the suite
    // unchanged.
    ScratchDirectory out;
    std::string file = out.Path("scene.png");
    // The shot argument is a tick, a colon and a path. Tick 10 lies inside the 20 ticks allowed,
    // so the picture is taken although the run ends without a verdict.
    ToolRun run = Verify("--pack Bridges.exp --level 0 --structure " + Grd("Bridge0.grd") + " --ticks 20 --shot " +
                         Quoted("10:" + file));
    EXPECT_EQ(run.status, 1) << run.err;   // undecided after 20 ticks

    png_image image = {};
    // libpng's simplified API wants the structure zeroed and its version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << file;
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 240u);
    // The format is set after the header is read, because that call fills in the file's own
    // format. Asking for RGB gives three bytes per pixel whatever the file holds, here 320 * 240 *
    // 3 = 230400 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    // The earth banks and the water band are in the picture, in the colours
    // the 5-6-5 surface gives them.
    auto count = [&](int r, int g, int b) {
        // Counts exact matches of all three channels, so a slightly different shade counts for
        // nothing.
        int n = 0;
        for (size_t i = 0; i + 2 < pixels.size(); i += 3) n += pixels[i] == r && pixels[i + 1] == g && pixels[i + 2] == b;
        return n;
    };
    // The colours fit channels scaled up and rounded down: a 5-bit 15 gives 15 * 255 / 31 = 123,
    // and a 6-bit 22 gives 22 * 255 / 63 = 89. The bound of 3200 pixels is the area of two 40 by
    // 40 squares.
    EXPECT_GT(count(123, 89, 41), 2 * 40 * 40) << "earth";
    // The bound of 6400 pixels equals 20 full rows of the picture.
    EXPECT_GT(count(65, 64, 197), 320 * 20) << "water";
}

TEST_F(VerifyTool, BadInputExitsTwoWithOneLine) {
    ScratchDirectory scratch;
    std::vector<uint8_t> grd = data->Read("Bridge0.grd");
    // Ten bytes end the file before the first joint, which starts at byte 12.
    scratch.Write("short.grd", std::vector<uint8_t>(grd.begin(), grd.begin() + 10));
    // A beam to joint 99 of a five-joint structure.
    std::vector<uint8_t> wild = grd;
    // Offset 56: 12 bytes ahead of the joints, five joints of 8 bytes, and 4 more bytes ahead of
    // the beams. Only this byte changes, so the file keeps its proper length and the joint number
    // is all there is to object to.
    size_t firstBeam = 12 + 8 * 5 + 4;
    wild[firstBeam] = 99;
    scratch.Write("wild.grd", wild);
    std::string bridge = "--pack Bridges.exp --level 0 ";
    // The cases run from missing and unknown options through bad numbers, absent files and levels,
    // and damaged structures to a picture that cannot be written.
    const std::string cases[] = {
        "--pack Bridges.exp",
        bridge + "--ticks",
        bridge + "--frobnicate 1",
        "--pack Bridges.exp --level -1",
        "--pack Bridges.exp --level one",
        "--pack Missing.exp --level 0",
        "--pack Bridges.exp --level 5",
        bridge + "--structure " + Quoted(scratch.Path("none.grd")),
        bridge + "--structure " + Quoted(scratch.Path("short.grd")),
        bridge + "--structure " + Quoted(scratch.Path("wild.grd")),
        bridge + "--ticks many",
        bridge + "--dump-at x",
        bridge + "--shot scene.png",
        bridge + "--shot 5:" + Quoted(scratch.Path("no/such/dir/scene.png")),
    };
    for (const std::string& args : cases) {
        ToolRun run = Verify(args);
        EXPECT_EQ(run.status, 2) << args;
        // Exactly one newline, so a usage text or a second message after the error fails the test.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << "\n" << run.err;
        // A refused run must not print a verdict, or a script reading only stdout would take it
        // for a finished one.
        EXPECT_EQ(run.out.find("result="), std::string::npos) << args;
    }
}
