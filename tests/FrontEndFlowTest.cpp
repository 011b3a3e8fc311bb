// The front end end to end: the game binary runs headless from stylus scripts
// tapped at the places the screens show their widgets, from a first start to a
// saved game, a second start that loads it, and a finished pack.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/FileReader.h"
#include "files/TextTable.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "world/LevelState.h"
#include "world/World.h"

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
const int32_t W = 320, H = 240;   // the landscape back surface
const int32_t kGerman = 6;        // the language index of German

// Half the cell height of the large font (16) and of the large outlined font
// (18): a tap this far below a label's anchor is on its text.
const int32_t kLargeHalf = 16 / 2;
const int32_t kOutlinedHalf = 18 / 2;

struct Point {
    int32_t x, y;
};

// ---- Places on the screens, each from its widget's anchor, size and alignment.

// Intro: the backdrop is a centred image that ends the intro at any tap on it.
const Point kIntroBackdrop = {W >> 1, H >> 1};

// Language selection: the list box at (40, 40), its list area 2 pixels in,
// rows 20 high; a row's middle.
Point LanguageRow(int32_t row) { return {W >> 1, 40 + 2 + 20 * row + 20 / 2}; }

// Title: text buttons 100 wide, 22 high, centred on x (W - 1) - 100 from their anchor y.
const Point kTitlePlay = {(W - 1) - 100, (H - 1) - 90 + 22 / 2};
const Point kTitleMenu = {(W - 1) - 100, (H - 1) - 60 + 22 / 2};
const Point kTitleExit = {(W - 1) - 100, (H - 1) - 30 + 22 / 2};

// Main menu: labels in the large outlined font, centred horizontally on the point.
const Point kMenuLoad = {80, 80 + kOutlinedHalf};
const Point kMenuOptions = {240, 80 + kOutlinedHalf};
const Point kMenuBack = {160, 190 + kOutlinedHalf};

// Options: the arrows are whole-bitmap images centred on their anchors
// (alignment 4); the leave label ends at (W - 20, H - 20).
const Point kEffectsDown = {247, 83};
const Point kMusicUp = {247, 109};
const Point kOptionsLeave = {(W - 20) - 2, (H - 20) + kOutlinedHalf};

// Game mode: the list box at (2, 20), list area 2 pixels in, rows 88 high; the bridges row.
const Point kBridgesRow = {W >> 1, 20 + 2 + 88 / 2};

// In-game: the menu and zoom-out buttons, 16 x 16 at (2, 2) and (38, 2); the
// briefing's start label (large font) ending at (296, 186); the test button,
// 22 high, centred on x 100 from y 2; the material box, 32 x 32 at (275, 34);
// the result panel's next-level label (large font) ending at (160, 166).
const Point kGameMenu = {2 + 16 / 2, 2 + 16 / 2};
const Point kZoomOut = {38 + 16 / 2, 2 + 16 / 2};
const Point kBriefingStart = {296 - 2, 186 + kLargeHalf};
const Point kTestButton = {100, 2 + 22 / 2};
const Point kMaterialBox = {275 + 32 / 2, 34 + 32 / 2};
const Point kNextLevel = {160 - 2, 166 + kLargeHalf};
// The bridge screen's pause menu: labels (large font) centred on x W >> 1.
const Point kPauseSave = {W >> 1, 100 + kLargeHalf};
const Point kPauseLeave = {W >> 1, 140 + kLargeHalf};

// Slots: slot n's framed panel, 160 x 28 at (80, 40 + 32 (n - 1)); the
// description panel, 100 x 28 at (116, 166), tapped 2 pixels above its bottom
// edge, below the reach of its label (18 high from y 170, hit 2 pixels
// beyond), so that the panel is the sender.
Point Slot(int32_t n) { return {80 + 160 / 2, 40 + 32 * (n - 1) + 28 / 2}; }
const Point kDescriptionPanel = {116 + 100 / 2, 166 + 28 - 2};

// Level complete: the text button, 22 high, centred on x (W - 1) - 100 from y (H - 1) - 24.
const Point kCompleteButton = {(W - 1) - 100, (H - 1) - 24 + 22 / 2};

// The keyboard opened from the description panel: origin (panel x - 20,
// panel y - 80), x lowered to 92 and y to 132 when larger.
const Point kKeyboard = {std::min(116 - 20, 92), std::min(166 - 80, 132)};

// A key of the keyboard: row r of n keys, key i centred at
// (origin x + 120 - ((n x 20) >> 1) + 20 i, origin y + 20 r + 14).
Point Key(int32_t row, int32_t keys, int32_t i) {
    return {kKeyboard.x + 120 - ((keys * 20) >> 1) + 20 * i, kKeyboard.y + 20 * row + 14};
}
// The keyboard's command labels (large font, top-left at (x, 60)).
Point KeyboardLabel(int32_t x) { return {kKeyboard.x + x + 2, kKeyboard.y + 60 + kLargeHalf}; }
const int32_t kCloseLabelX = 8, kDeleteLabelX = 40, kDigitsLabelX = 180;

// The capital keys: "_" types a space.
const char* const kCapitals[3] = {"_ABCDEFGH", "IJKLMNOPQ", "RSTUVWXYZ"};
const char* const kDigits = "0123456789";   // the first row of the digits and signs

// ---- Scripts.

class Script {
public:
    // Every event leaves the screens a few frames to act and draw.
    void Tap(Point p) {
        Line("tap " + Coordinates(p));
        frame += 4;
    }
    void Stroke(Point from, Point to) {
        Line("down " + Coordinates(from));
        frame += 1;
        Line("move " + Coordinates(to));
        frame += 1;
        Line("up " + Coordinates(to));
        frame += 3;
    }
    void Shot(const std::string& name) {
        ShotHere(name);
        frame += 1;
    }
    // A shot of the frame of the event that follows.
    void ShotHere(const std::string& name) { Line("shot " + name); }
    void Wait(int32_t frames) { frame += frames; }
    void Quit() { Line("quit"); }
    int32_t Frame() const { return frame; }
    const std::string& Text() const { return text; }

private:
    static std::string Coordinates(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    void Line(const std::string& event) { text += std::to_string(frame) + " " + event + "\n"; }

    int32_t frame = 2;
    std::string text;
};

// Runs the game headless in dir on its scratch data; a run that hangs is cut
// off by the time limit (status 124).
int RunGame(const ScratchDirectory& dir, const Script& script, const std::string& arguments = "") {
    dir.Write("script.txt", script.Text());
    std::string command = "cd '" + dir.Path() + "' && timeout 20 '" + kBuild +
                          "/beamset' --headless --data data --user-dir player --script script.txt " + arguments +
                          " > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With BEAMSET_SHOTS=DIR set, a run's shots are kept in DIR/name to be looked at.
void KeepShots(const ScratchDirectory& dir, const std::string& name) {
    const char* keep = std::getenv("BEAMSET_SHOTS");
    if (!keep || !*keep) return;
    std::filesystem::path to = std::filesystem::path(keep) / name;
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().extension() == ".png") {
            std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// A scratch copy of the built data: the player's files are written there.
void CopyData(const ScratchDirectory& dir) {
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
}

std::vector<uint8_t> OptionsFile(int32_t language) {
    return Bytes().S32(102).S32(0).S32(6).S32(6).S32(0).S32(language).v;
}

int32_t S32At(const std::vector<uint8_t>& b, size_t at) {
    if (b.size() < at + 4) return -1;
    return (int32_t)(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
}
// The NUL-terminated text in a fixed field of the file.
std::string TextAt(const std::vector<uint8_t>& b, size_t at, size_t size) {
    std::string s;
    for (size_t i = at; i < at + size && i < b.size() && b[i]; i++) s += (char)b[i];
    return s;
}

class Picture {
public:
    explicit Picture(const std::string& path) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return;
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
        width = (int32_t)image.width;
        height = (int32_t)image.height;
        rgb = std::move(pixels);
    }
    bool Loaded() const { return width > 0; }
    bool operator==(const Picture& o) const { return width == o.width && height == o.height && rgb == o.rgb; }
    // The white pixels of the rectangle: text drawn in white over the scene.
    std::set<std::pair<int32_t, int32_t>> WhiteIn(int32_t x, int32_t y, int32_t w, int32_t h) const {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t j = y; j < y + h && j < height; j++) {
            for (int32_t i = x; i < x + w && i < width; i++) {
                const uint8_t* p = &rgb[((size_t)j * width + i) * 3];
                if (p[0] == 255 && p[1] == 255 && p[2] == 255) out.insert({i, j});
            }
        }
        return out;
    }
    int32_t CountColour(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) const {
        int32_t n = 0;
        for (int32_t j = y; j < y + h && j < height; j++) {
            for (int32_t i = x; i < x + w && i < width; i++) {
                const uint8_t* p = &rgb[((size_t)j * width + i) * 3];
                n += p[0] == r && p[1] == g && p[2] == b;
            }
        }
        return n;
    }

    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// The row of German in the language list: the languages whose files the data
// holds, in ascending index order.
int32_t GermanRow(const ScratchDirectory& dir) {
    Game* game = new Game;
    game->SetBaseDirectory(dir.Path("data").c_str());
    int32_t row = 0;
    for (int32_t index = 0; index < kGerman; index++) {
        char name[256];
        if (!TextTable::LanguageFile(index, name)) continue;
        FileReader reader(game);
        if (reader.Open(name, true)) row++;
        reader.Close();
    }
    delete game;
    return row;
}

struct BeamStroke {
    Point from, to;
    int32_t material;
};

// The strokes that build a level's reference structure, in an order in which
// every stroke starts on a joint that already exists, at the level's start
// view, zoomed out when asked; empty when the reference cannot be read.
std::vector<BeamStroke> ReferenceStrokes(const ScratchDirectory& dir, const char* pack, int32_t level,
                                         bool zoomedOut = false) {
    std::vector<BeamStroke> strokes;
    Game* game = new Game;
    std::vector<uint16_t> pixels(W * H);
    game->surface->Setup(W, H, pixels.data(), 5, 6, 5);   // the view is centred on the real screen size
    game->SetBaseDirectory(dir.Path("data").c_str());
    game->levelState = new LevelState(game);
    game->levelState->levelIndex = level;
    World* world = new World(game, 0, pack);
    if (zoomedOut) world->ZoomOut();   // as the player does before building: the view centres on the anchors
    Structure& s = *world->structure;
    uint32_t anchors = s.anchorCount;
    char name[256];
    World::StructureFileName(pack, level, name);
    FileReader reader(nullptr);
    bool read = reader.Open((kBuild + "/content/reference/" + name).c_str(), false) && s.Read(reader);
    reader.Close();
    if (read) {
        std::set<uint32_t> built;
        for (uint32_t i = 0; i < anchors; i++) built.insert(i);
        std::vector<bool> done(s.beamCount, false);
        for (bool progress = true; progress;) {
            progress = false;
            for (uint32_t b = 0; b < s.beamCount; b++) {
                if (done[b]) continue;
                uint32_t a = s.beams[b].jointA, c = s.beams[b].jointB;
                if (!built.count(a) && built.count(c)) std::swap(a, c);
                if (!built.count(a)) continue;
                Vec2 p = world->WorldToScreen(s.joints[a].homePos), q = world->WorldToScreen(s.joints[c].homePos);
                strokes.push_back({{p.x, p.y}, {q.x, q.y}, (int32_t)s.beams[b].material});
                built.insert(c);
                done[b] = true;
                progress = true;
            }
        }
        if (strokes.size() != s.beamCount) strokes.clear();
    }
    delete world;
    delete game;
    return strokes;
}

// A stroke's ends must reach the World: clear of the edge zones, which only
// scroll (13 pixels), of the top bar's widgets (the tool buttons reach down
// to y 32) and of the material box.
bool ReachesTheWorld(Point p) {
    bool edge = p.x < 13 || p.x >= W - 13 || p.y < 13 || p.y >= H - 13;
    bool materialBox = p.x >= 275 - 2 && p.x < 275 + 32 + 2 && p.y >= 34 - 2 && p.y < 34 + 32 + 2;
    return !edge && p.y >= 2 + 30 + 2 && !materialBox;
}

// Builds the strokes, stepping the material box to each stroke's material;
// leaves the box on the material it started with.
void Build(Script& script, const std::vector<BeamStroke>& strokes) {
    int32_t material = 0;
    auto select = [&](int32_t wanted) {
        while (material != wanted) {
            script.Tap(kMaterialBox);
            material = (material + 1) % 3;
        }
    };
    for (const BeamStroke& s : strokes) {
        EXPECT_TRUE(ReachesTheWorld(s.from) && ReachesTheWorld(s.to))
            << "(" << s.from.x << ", " << s.from.y << ") to (" << s.to.x << ", " << s.to.y << ")";
        select(s.material);
        script.Stroke(s.from, s.to);
    }
    select(0);
}

// Types text on the keyboard's capitals and digits; the capitals are showing.
void Type(Script& script, const std::string& text) {
    bool digits = false;
    for (char c : text) {
        bool digit = c >= '0' && c <= '9';
        if (digit && !digits) script.Tap(KeyboardLabel(kDigitsLabelX));
        ASSERT_FALSE(!digit && digits) << "the test types capitals before digits";
        digits = digit;
        if (digit) {
            script.Tap(Key(0, (int32_t)std::strlen(kDigits), c - '0'));
            continue;
        }
        char key = c == ' ' ? '_' : c;
        bool found = false;
        for (int32_t row = 0; row < 3 && !found; row++) {
            const char* at = std::strchr(kCapitals[row], key);
            if (at) {
                script.Tap(Key(row, (int32_t)std::strlen(kCapitals[row]), (int32_t)(at - kCapitals[row])));
                found = true;
            }
        }
        ASSERT_TRUE(found) << c;
    }
}

const char* const kDescription = "MY BRIDGE 3";

// From the intro through the options into the first bridge level, two beams
// built, a save into slot 3 under a typed description, and out through the
// title's exit button. With no options.dat in dir/data this is a first start
// and German is picked from the language list; otherwise the language list
// is not shown. The shots of the screens keep the same names either way.
int32_t RunToSavedGame(const ScratchDirectory& dir, bool firstStart) {
    std::vector<BeamStroke> strokes = ReferenceStrokes(dir, "Bridges.exp", 0);
    EXPECT_GE(strokes.size(), 2u);
    if (strokes.size() < 2) return -1;
    strokes.resize(2);

    Script s;
    s.Tap(kIntroBackdrop);
    if (firstStart) {
        s.Shot("language.png");
        s.Tap(LanguageRow(GermanRow(dir)));
    }
    s.Shot("title.png");
    s.Tap(kTitleMenu);
    s.Shot("menu.png");
    s.Tap(kMenuOptions);
    s.Tap(kMusicUp);       // 6 to 7
    s.Tap(kEffectsDown);   // 6 to 5
    s.Shot("options.png");
    s.Tap(kOptionsLeave);
    s.Tap(kMenuBack);
    s.Tap(kTitlePlay);
    s.Shot("gamemode.png");
    s.Tap(kBridgesRow);
    s.Shot("briefing.png");
    s.Tap(kBriefingStart);
    s.Shot("fresh.png");
    Build(s, strokes);
    s.Shot("built.png");
    s.Tap(kGameMenu);
    s.Tap(kPauseSave);
    s.Shot("slots.png");
    s.Tap(kDescriptionPanel);
    for (int i = 0; i < 12; i++) s.Tap(KeyboardLabel(kDeleteLabelX));   // more than "Saved game" holds
    Type(s, kDescription);
    s.Shot("keyboard.png");
    s.Tap(KeyboardLabel(kCloseLabelX));
    s.Tap(Slot(3));
    s.Shot("saved.png");
    s.Tap(kGameMenu);
    s.Tap(kPauseLeave);
    // The exit: the frame of the tap is still presented, the ones after it are not.
    s.ShotHere("exit.png");
    s.Tap(kTitleExit);
    s.Shot("after-exit.png");
    return RunGame(dir, s, "--frames " + std::to_string(s.Frame() + 100));
}

bool SameShot(const ScratchDirectory& a, const ScratchDirectory& b, const std::string& name) {
    Picture pa(a.Path(name)), pb(b.Path(name));
    EXPECT_TRUE(pa.Loaded() && pb.Loaded()) << name;
    return pa == pb;
}

// The material box's count, white over the darkened scene: the beams of the
// selected material the level still allows.
std::set<std::pair<int32_t, int32_t>> MaterialCount(const std::string& shot) {
    return Picture(shot).WhiteIn(275, 34, 32, 32);
}

// Every file of the data directory with its size and modification time: a run
// that only reads it leaves this as it was.
std::set<std::pair<std::string, std::pair<uintmax_t, long long>>> DataState(const ScratchDirectory& dir) {
    std::set<std::pair<std::string, std::pair<uintmax_t, long long>>> state;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path("data"))) {
        long long time = (long long)e.last_write_time().time_since_epoch().count();
        state.insert({e.path().string(), {e.is_regular_file() ? e.file_size() : 0, time}});
    }
    return state;
}
}  // namespace

TEST(FrontEndFlowTest, AFirstStartInGermanSavesTheBridgeInSlotThreeAndExits) {
    ScratchDirectory german, english;
    CopyData(german);
    CopyData(english);
    english.Write("player/options.dat", OptionsFile(0));

    // The player's files written, the data only read.
    auto dataBefore = DataState(german);
    ASSERT_EQ(RunToSavedGame(german, true), 0) << german.ReadText("err.txt");
    EXPECT_TRUE(DataState(german) == dataBefore);
    KeepShots(german, "first-start-german");
    // The title, back after leaving the level, still shows in the frame of the exit.
    EXPECT_TRUE(Picture(german.Path("exit.png")) == Picture(german.Path("title.png")));
    EXPECT_FALSE(german.Exists("after-exit.png")) << "the exit button did not end the program";

    // The language picked, both volumes changed and left through the options screen.
    EXPECT_EQ(german.Read("player/options.dat"), Bytes().S32(102).S32(0).S32(7).S32(5).S32(0).S32(kGerman).v);

    std::vector<uint8_t> saved = german.Read("player/SavedGame3");
    EXPECT_EQ(S32At(saved, 0), 102);
    EXPECT_EQ(TextAt(saved, 4, 20), kDescription);
    EXPECT_EQ(S32At(saved, 24), 0);
    EXPECT_EQ(TextAt(saved, 28, 20), "Bridges.exp");
    EXPECT_EQ(S32At(saved, 48), 0);      // the level index
    EXPECT_EQ(S32At(saved, 52), 1000);   // the structure block
    int32_t joints = S32At(saved, 56);
    EXPECT_EQ(S32At(saved, 64 + 8 * joints), 2) << "beams";
    EXPECT_NE(MaterialCount(german.Path("fresh.png")), MaterialCount(german.Path("built.png")));

    // The same way in English, where options.dat exists: every screen after
    // the language selection looks different in German.
    ASSERT_EQ(RunToSavedGame(english, false), 0) << english.ReadText("err.txt");
    KeepShots(english, "english");
    EXPECT_FALSE(english.Exists("after-exit.png"));
    EXPECT_EQ(S32At(english.Read("player/options.dat"), 20), 0);
    for (const char* shot : {"title.png", "menu.png", "options.png", "gamemode.png", "slots.png", "keyboard.png"}) {
        EXPECT_FALSE(SameShot(german, english, shot)) << shot << " is not in German";
    }
    // The first start showed something else than the title after the intro.
    EXPECT_FALSE(Picture(german.Path("language.png")) == Picture(german.Path("title.png")));
}

TEST(FrontEndFlowTest, TheSecondStartSkipsTheLanguagesAndLoadsSlotThreeBack) {
    ScratchDirectory first;
    CopyData(first);
    ASSERT_EQ(RunToSavedGame(first, true), 0) << first.ReadText("err.txt");

    // The player's files of the first start, in a new directory.
    ScratchDirectory second;
    CopyData(second);
    std::filesystem::create_directories(second.Path("player"));
    std::filesystem::copy_file(first.Path("player/options.dat"), second.Path("player/options.dat"));
    std::filesystem::copy_file(first.Path("player/SavedGame3"), second.Path("player/SavedGame3"));

    Script s;
    s.Tap(kIntroBackdrop);
    s.Shot("title.png");
    s.Tap(kTitleMenu);
    s.Tap(kMenuLoad);
    s.Shot("load.png");
    s.Tap(Slot(3));
    s.Shot("loaded-briefing.png");
    s.Tap(kBriefingStart);
    s.Shot("loaded.png");
    // Saved again into slot 4: the body must be the one loaded.
    s.Tap(kGameMenu);
    s.Tap(kPauseSave);
    s.Tap(Slot(4));
    s.Quit();
    ASSERT_EQ(RunGame(second, s), 0) << second.ReadText("err.txt");
    KeepShots(second, "second-start");

    // Straight to the title, in German: the same picture as after the language choice.
    EXPECT_TRUE(SameShot(first, second, "title.png"));
    // The two beams are back: the material box counts as it did before saving.
    EXPECT_EQ(MaterialCount(second.Path("loaded.png")), MaterialCount(first.Path("built.png")));
    EXPECT_NE(MaterialCount(second.Path("loaded.png")), MaterialCount(first.Path("fresh.png")));
    std::vector<uint8_t> loaded = first.Read("player/SavedGame3"), again = second.Read("player/SavedGame4");
    ASSERT_GT(loaded.size(), 48u);
    ASSERT_GT(again.size(), 48u);
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 48, again.end()),
              std::vector<uint8_t>(loaded.begin() + 48, loaded.end()));
    EXPECT_EQ(TextAt(again, 28, 20), "Bridges.exp");
}

TEST(FrontEndFlowTest, TheLastBridgePassedShowsTheLevelCompleteScreenThenTheTitle) {
    ScratchDirectory dir;
    CopyData(dir);
    const int32_t last = 19;
    // The level is wider than the screen: it is built zoomed out.
    std::vector<BeamStroke> strokes = ReferenceStrokes(dir, "Bridges.exp", last, true);
    ASSERT_FALSE(strokes.empty());

    Script s;
    s.Tap(kBriefingStart);
    s.Tap(kZoomOut);
    Build(s, strokes);
    s.Shot("built.png");
    s.Tap(kTestButton);
    s.Wait(900);   // the train crosses within 30 seconds of game time
    s.Shot("result.png");
    s.Tap(kNextLevel);
    s.Shot("complete.png");
    s.Tap(kCompleteButton);
    s.Shot("title.png");
    s.Quit();
    ASSERT_EQ(RunGame(dir, s, "--pack Bridges.exp --level " + std::to_string(last)), 0) << dir.ReadText("err.txt");
    KeepShots(dir, "last-bridge");

    // Next level saved the construction of the level passed.
    std::vector<uint8_t> saved = dir.Read("player/Bridge19.grd");
    ASSERT_GE(saved.size(), 12u);
    EXPECT_EQ(S32At(saved, 0), 1000);
    EXPECT_EQ(S32At(saved, 12 + 8 * S32At(saved, 4)), (int32_t)strokes.size());

    // The level complete screen's heading: yellow text centred on (160, 14).
    Picture complete(dir.Path("complete.png"));
    EXPECT_GT(complete.CountColour(160 - 60, 14 - 9, 120, 18, 255, 255, 0), 0);
    EXPECT_FALSE(complete == Picture(dir.Path("result.png")));

    // Its button leads to the title, as after an English start.
    ScratchDirectory english;
    CopyData(english);
    english.Write("player/options.dat", OptionsFile(0));
    Script t;
    t.Tap(kIntroBackdrop);
    t.Shot("title.png");
    t.Quit();
    ASSERT_EQ(RunGame(english, t), 0) << english.ReadText("err.txt");
    EXPECT_TRUE(SameShot(dir, english, "title.png"));
}
