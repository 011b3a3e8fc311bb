// The browser build against the desktop: the same scripts run headless and in
// the page in headless Chromium give the same shot files and the same player
// files; what the page stores survives a reload; refused storage and a bad
// script line are said on the page; on an emulated phone the picture spans
// whole device pixels either way up and a finger is the stylus as the mouse
// is; the simulation compiled to WebAssembly gives the desktop's dumps on
// every level's reference.
// These run when the web build (make web), node and Chromium are there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/TextIds.h"
#include "tests/FrontEndRoutes.h"
#include "tests/RunKeysRoute.h"
#include "tests/ScratchDirectory.h"
#include "world/World.h"

using namespace routes;

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
const std::string kSource = BEAMSET_SOURCE_DIR;

std::string WebDirectory() {
    const char* dir = std::getenv("BEAMSET_WEB_DIR");
    return dir && *dir ? dir : kSource + "/build-web";
}

std::string Chromium() {
    const char* path = std::getenv("CHROMIUM");
    return path && *path ? path : "/usr/bin/chromium";
}

// Empty when everything the page runs need is there, else what is missing.
std::string MissingForPage() {
    namespace fs = std::filesystem;
    if (!fs::exists(WebDirectory() + "/index.html")) return "no web build in " + WebDirectory() + " (make web)";
    if (!fs::exists(Chromium())) return "no Chromium at " + Chromium();
    if (!fs::exists(kSource + "/tests/web/node_modules/playwright-core")) return "no playwright-core in tests/web";
    if (std::system("node --version > /dev/null 2>&1") != 0) return "no node";
    return "";
}

#define SKIP_WITHOUT_PAGE()                                  \
    do {                                                     \
        std::string missing = MissingForPage();              \
        if (!missing.empty()) GTEST_SKIP() << missing;       \
    } while (0)

int StatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

void CopyData(const ScratchDirectory& dir) {
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
}

// The desktop's headless run in dir (shots land in dir).
int RunDesktop(const ScratchDirectory& dir, const std::string& script, const std::string& arguments = "") {
    dir.Write("script.txt", script);
    std::string command = "cd '" + dir.Path() + "' && timeout 60 '" + kBuild +
                          "/beamset' --headless --data data --user-dir player --script script.txt " + arguments +
                          " > out.txt 2> err.txt";
    return StatusOf(std::system(command.c_str()));
}

// What the page driver reported, a line per fact: "<run> <key> <value>".
class PageReport {
public:
    explicit PageReport(const std::string& path) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string run, key;
            words >> run >> key;
            std::string value;
            std::getline(words, value);
            if (!value.empty() && value[0] == ' ') value.erase(0, 1);
            facts.insert({run + " " + key, value});
        }
    }
    std::string Get(const std::string& runKey) const {
        auto it = facts.find(runKey);
        return it == facts.end() ? "" : it->second;
    }
    std::vector<std::string> All(const std::string& runKey) const {
        std::vector<std::string> out;
        auto range = facts.equal_range(runKey);
        for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
        return out;
    }

private:
    std::multimap<std::string, std::string> facts;
};

// The page in headless Chromium with the scripts written into dir; the
// driver leaves dir/web/{first,then}/ (shots, player/) and dir/web/summary.txt.
int RunPage(const ScratchDirectory& dir, const std::string& first, const std::string& arguments,
            const std::string& then = "") {
    dir.Write("page-first.txt", first);
    std::string command = "cd '" + dir.Path() + "' && CHROMIUM='" + Chromium() + "' timeout 300 node '" + kSource +
                          "/tests/web/run-page.mjs' --site '" + WebDirectory() + "' --out web --script page-first.txt " +
                          arguments;
    if (!then.empty()) {
        dir.Write("page-then.txt", then);
        command += " --then-script page-then.txt";
    }
    command += " > page-out.txt 2> page-err.txt";
    return StatusOf(std::system(command.c_str()));
}

std::vector<std::string> ShotNames(const std::string& script) {
    std::vector<std::string> names;
    std::istringstream in(script);
    std::string frame, verb, name;
    while (in >> frame >> verb) {
        if (verb == "shot" && in >> name) names.push_back(name);
        std::getline(in, name);
    }
    return names;
}

// Every shot the desktop made is in the page's run with the same bytes, and a
// shot the desktop did not make (a frame after the end) is not there either.
void ExpectSameShots(const ScratchDirectory& desktop, const ScratchDirectory& page, const std::string& pageRun,
                     const std::string& script) {
    int compared = 0;
    for (const std::string& name : ShotNames(script)) {
        std::vector<uint8_t> a = desktop.Read(name), b = page.Read("web/" + pageRun + "/" + name);
        EXPECT_TRUE(a == b) << name << (a.empty() ? " only in the page" : b.empty() ? " missing in the page" : " differs");
        compared += !a.empty();
    }
    EXPECT_GT(compared, 0);
}

void Report(const PageReport& report, const std::string& run) {
    std::printf("[ page    ] %s run: %s bytes transferred, first frame %s ms after navigation, %s frames\n",
                run.c_str(), report.Get(run + " bytes").c_str(), report.Get(run + " firstFrameMs").c_str(),
                report.Get(run + " frames").c_str());
}

std::string WithIntroShot(const std::string& script) { return "0 shot intro.png\n" + script; }
}  // namespace

TEST(WebPageTest, AFirstStartSavedAndReloadedLooksAndKeepsAsOnTheDesktop) {
    SKIP_WITHOUT_PAGE();
    ScratchDirectory desktop, desktopAgain, page;
    CopyData(desktop);
    CopyData(desktopAgain);
    Script route = SavedGameRoute(desktop, true);
    ASSERT_FALSE(route.Text().empty());
    std::string first = WithIntroShot(route.Text());
    std::string frames = std::to_string(route.Frame() + 100);
    std::string again = LoadSlotThreeRoute().Text();

    ASSERT_EQ(RunDesktop(desktop, first, "--frames " + frames), 0) << desktop.ReadText("err.txt");
    desktopAgain.Write("player/options.dat", desktop.Read("player/options.dat"));
    desktopAgain.Write("player/SavedGame3", desktop.Read("player/SavedGame3"));
    ASSERT_EQ(RunDesktop(desktopAgain, again), 0) << desktopAgain.ReadText("err.txt");

    ASSERT_EQ(RunPage(page, first, "--query frames=" + frames, again), 0) << page.ReadText("page-err.txt");
    PageReport report(page.Path("web/summary.txt"));
    Report(report, "first");
    EXPECT_EQ(report.Get("first exitStatus"), "0");
    EXPECT_EQ(report.Get("then exitStatus"), "0");
    EXPECT_EQ(report.Get("first storage"), "kept");
    EXPECT_TRUE(report.All("page error").empty()) << report.All("page error")[0];

    // The intro, the language list, the German title and menus, the level,
    // the keyboard and slots: the same files as the desktop's.
    ExpectSameShots(desktop, page, "first", first);
    for (const char* file : {"options.dat", "SavedGame3"}) {
        EXPECT_TRUE(desktop.Read(std::string("player/") + file) == page.Read(std::string("web/first/player/") + file))
            << file;
    }
    // After the reload: no language list (the options were kept), the German
    // title, slot 3 loaded with its two beams and saved again into slot 4.
    ExpectSameShots(desktopAgain, page, "then", again);
    EXPECT_TRUE(desktopAgain.Read("player/SavedGame4") == page.Read("web/then/player/SavedGame4"));
}

TEST(WebPageTest, ABridgeBuiltAndTestedToItsResultLooksAsOnTheDesktop) {
    SKIP_WITHOUT_PAGE();
    ScratchDirectory desktop, page;
    CopyData(desktop);
    std::vector<ReferenceStroke> strokes = ReferenceStrokes(desktop, "Bridges.exp", 0);
    ASSERT_FALSE(strokes.empty());
    Script s;
    s.Shot("briefing.png");
    s.Tap(kBriefingStart);
    Build(s, strokes);
    s.Shot("built.png");
    s.Tap(kTestButton);
    s.Wait(450);
    s.Shot("crossing.png");
    s.Wait(450);   // the train crosses within 30 seconds of game time
    s.Shot("result.png");
    s.Quit();

    ASSERT_EQ(RunDesktop(desktop, s.Text(), "--pack Bridges.exp --level 0"), 0) << desktop.ReadText("err.txt");
    ASSERT_EQ(RunPage(page, s.Text(), "--query 'pack=Bridges.exp&level=0'"), 0) << page.ReadText("page-err.txt");
    PageReport report(page.Path("web/summary.txt"));
    Report(report, "first");
    EXPECT_EQ(report.Get("first exitStatus"), "0");
    ExpectSameShots(desktop, page, "first", s.Text());
}

TEST(WebPageTest, RefusedStorageRunsTheGameWithoutKeepingAndSaysSoOnce) {
    SKIP_WITHOUT_PAGE();
    ScratchDirectory page;
    // A first start that changes an option (written on leaving the options).
    Script s;
    s.Tap(kIntroBackdrop);
    s.Shot("language.png");
    s.Tap(LanguageRow(0));
    s.Tap(kTitleMenu);
    s.Tap(kMenuOptions);
    s.Tap(kMusicUp);
    s.Tap(kOptionsLeave);
    s.Quit();
    ASSERT_EQ(RunPage(page, s.Text(), "--no-storage", s.Text()), 0) << page.ReadText("page-err.txt");
    PageReport report(page.Path("web/summary.txt"));
    for (const char* run : {"first", "then"}) {
        EXPECT_EQ(report.Get(std::string(run) + " exitStatus"), "0") << run;
        EXPECT_EQ(report.Get(std::string(run) + " storage"), "off") << run;
        int saying = 0;
        for (const std::string& notice : report.All(std::string(run) + " notice")) {
            saying += notice.rfind("Saving is off", 0) == 0;
        }
        EXPECT_EQ(saying, 1) << run;
    }
    // Nothing was kept: the reloaded page starts as a first start again.
    std::vector<uint8_t> before = page.Read("web/first/language.png"), after = page.Read("web/then/language.png");
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(before == after);
}

TEST(WebPageTest, ABadScriptLineIsTheDesktopsErrorOnThePage) {
    SKIP_WITHOUT_PAGE();
    ScratchDirectory desktop, page;
    CopyData(desktop);
    const std::string bad = "0 shot a.png\n3 tap 10\n";
    EXPECT_EQ(RunDesktop(desktop, bad), 2);
    std::string desktopError = desktop.ReadText("err.txt");
    while (!desktopError.empty() && desktopError.back() == '\n') desktopError.pop_back();
    ASSERT_FALSE(desktopError.empty());

    ASSERT_EQ(RunPage(page, bad, ""), 0) << page.ReadText("page-err.txt");
    PageReport report(page.Path("web/summary.txt"));
    EXPECT_EQ(report.Get("first exitStatus"), "2");
    // The same line, naming the script as each was given it.
    const std::string desktopName = "script.txt", pageName = "scripts/first.txt";
    ASSERT_EQ(desktopError.find("beamset: " + desktopName + ": "), 0u) << desktopError;
    desktopError.replace(9, desktopName.size(), pageName);
    EXPECT_EQ(report.All("first error"), std::vector<std::string>{desktopError});
    EXPECT_FALSE(page.Exists("web/first/a.png")) << "the game started";
}

TEST(WebPageTest, WithoutWebAudioTheGameRunsSilentAndSaysSoOnce) {
    SKIP_WITHOUT_PAGE();
    ScratchDirectory page;
    Script s;
    s.Tap(kIntroBackdrop);
    s.Tap(LanguageRow(0));
    s.Shot("title.png");
    s.Wait(30);
    s.Quit();
    ASSERT_EQ(RunPage(page, s.Text(), "--no-audio"), 0) << page.ReadText("page-err.txt");
    PageReport report(page.Path("web/summary.txt"));
    EXPECT_EQ(report.Get("first exitStatus"), "0");
    EXPECT_TRUE(page.Exists("web/first/title.png"));
    int saying = 0;
    for (const std::string& notice : report.All("first notice")) saying += notice.rfind("Sound is off", 0) == 0;
    EXPECT_EQ(saying, 1);
    EXPECT_TRUE(report.All("page error").empty());
}

// No script: the real clock, a mouse click on the canvas where a script taps,
// the canvas at the window's largest whole scale without smoothing.
TEST(WebPageTest, AClickLandsWhereTheScriptTapsAndTheCanvasScalesCrisply) {
    SKIP_WITHOUT_PAGE();
    ScratchDirectory desktop;
    CopyData(desktop);
    Script s;
    s.Tap(kIntroBackdrop);
    s.Shot("language.png");
    s.Quit();
    ASSERT_EQ(RunDesktop(desktop, s.Text()), 0) << desktop.ReadText("err.txt");

    std::string command = "CHROMIUM='" + Chromium() + "' timeout 120 node '" + kSource +
                          "/tests/web/live-page.mjs' --site '" + WebDirectory() + "' --expect '" +
                          desktop.Path("language.png") + "' --tap " + std::to_string(kIntroBackdrop.x) + " " +
                          std::to_string(kIntroBackdrop.y) + " > '" + desktop.Path("live.txt") + "' 2>&1";
    ASSERT_EQ(StatusOf(std::system(command.c_str())), 0) << desktop.ReadText("live.txt");
    std::string text = desktop.ReadText("live.txt");
    EXPECT_EQ(text.find("error "), std::string::npos) << text;
    EXPECT_NE(text.find("scale 3\n"), std::string::npos) << text;          // 960 x 720 window
    EXPECT_NE(text.find("smallerScale 2\n"), std::string::npos) << text;   // 700 x 500 window
    EXPECT_NE(text.find("shotDifferences 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("zoomDifferences 0\n"), std::string::npos) << text;
    std::printf("[ page    ] live: %s", text.c_str());
}

// The run keys on the live page in a level, by KeyboardEvent.code: pressed
// as a US keyboard types them, then again as a French AZERTY keyboard types
// at the same places (tests/RunKeysRoute.h).
TEST(WebPageTest, RunKeysComeByTheirCodeWhateverTheLayoutTypes) {
    SKIP_WITHOUT_PAGE();
    ScratchDirectory dir;
    CopyData(dir);
    runkeys::KeyRoute route = runkeys::RunKeysRoute();
    const std::string level = "--pack Bridges.exp --level 0";
    ASSERT_EQ(RunDesktop(dir, route.script, level), 0) << dir.ReadText("err.txt");
    dir.Write("route.txt", route.steps);

    std::string command = "CHROMIUM='" + Chromium() + "' timeout 120 node '" + kSource +
                          "/tests/web/live-keys.mjs' --site '" + WebDirectory() +
                          "' --query 'pack=Bridges.exp&level=0' --route '" + dir.Path("route.txt") + "' --out '" +
                          dir.Path("page") + "' --layouts us,azerty > '" + dir.Path("keys.txt") + "' 2>&1";
    ASSERT_EQ(StatusOf(std::system(command.c_str())), 0) << dir.ReadText("keys.txt");
    std::string facts = dir.ReadText("keys.txt");
    EXPECT_EQ(facts.find("error "), std::string::npos) << facts;
    // The page saw AZERTY's characters at those places.
    for (const char* seen :
         {"seen azerty Digit3 \"", "seen azerty Period :", "seen azerty Comma ;", "seen azerty KeyM ,"}) {
        EXPECT_NE(facts.find(std::string(seen) + "\n"), std::string::npos) << seen << "\n" << facts;
    }
    for (const char* layout : {"us", "azerty"}) {
        SCOPED_TRACE(layout);
        runkeys::ExpectRunKeysAsScripted(dir.Path(std::string("page/") + layout), dir.Path(), 1);
    }
}

// ---- The page on a phone (tests/web/live-phone.mjs): Chromium emulating the
// phone's metrics and touch screen, the real clock, taps by finger or mouse.

namespace {
// The desktop's shots of a first start's route through the intro, the
// language list (German) and the title's menu button, and the same taps as
// the page driver reads them: "NAME X Y" a line, NAME.png the shot after.
std::string PhoneRoute(const ScratchDirectory& dir) {
    const std::vector<std::pair<std::string, Point>> taps = {
        {"language", kIntroBackdrop}, {"title", LanguageRow(GermanRow(dir))}, {"menu", kTitleMenu}};
    Script s;
    std::string route;
    for (const auto& [name, point] : taps) {
        s.Tap(point);
        s.Shot(name + ".png");
        route += name + " " + std::to_string(point.x) + " " + std::to_string(point.y) + "\n";
    }
    s.Quit();
    EXPECT_EQ(RunDesktop(dir, s.Text()), 0) << dir.ReadText("err.txt");
    return route;
}

// A drag over the main menu's empty corner, in game pixels.
const char kPhoneDrag[] = "10,200 14,205 20,212 30,222";
const char kPhoneDragTaken[] = "down 10 200; move 14 205; move 20 212; move 30 222; up 30 222";

// The facts of one driver run ("" when it failed; its output then in out).
std::string RunPhonePage(const ScratchDirectory& dir, const std::string& route, const std::string& input,
                         const std::string& arguments, std::string* out) {
    dir.Write("route.txt", route);
    const std::string facts = "phone-" + input + ".txt";
    std::string command = "cd '" + dir.Path() + "' && CHROMIUM='" + Chromium() + "' timeout 150 node '" + kSource +
                          "/tests/web/live-phone.mjs' --site '" + WebDirectory() + "' --expect '" + dir.Path() +
                          "' --route route.txt --input " + input + " --drag '" + kPhoneDrag + "' " + arguments +
                          " > " + facts + " 2>&1";
    int status = StatusOf(std::system(command.c_str()));
    *out = dir.ReadText(facts);
    return status == 0 ? *out : "";
}

// Every line of the facts that starts with the key and a space, the key left out.
std::vector<std::string> FactsOf(const std::string& facts, const std::string& key) {
    std::vector<std::string> found;
    std::istringstream in(facts);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + " ", 0) == 0) found.push_back(line.substr(key.size() + 1));
    }
    return found;
}

// The text of an id in a language's source file (UTF-8, as the page shows it).
std::string LanguageText(const std::string& language, int32_t id) {
    std::ifstream in(kSource + "/content/languages/" + language + ".txt");
    std::string line, prefix = std::to_string(id) + " ";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return "";
}
}  // namespace

// Sizes and ratios: a 390 x 844 phone either way up at ratio 1, 2 and 3; a
// desktop window at ratio 1.5; a tall narrow desktop window. Each game pixel
// spans N x N device pixels (the screenshot is the canvas enlarged exactly),
// the hint to turn shows only upright, the fullscreen button only where the
// picture leaves it room. Taps on the first and last device pixel of a game
// pixel land on it; a second finger changes nothing; the button goes
// fullscreen.
TEST(WebPageTest, OnAPhoneThePictureSpansWholeDevicePixelsEitherWayUp) {
    SKIP_WITHOUT_PAGE();
    ScratchDirectory dir;
    CopyData(dir);
    std::string route = PhoneRoute(dir), out;
    std::string facts = RunPhonePage(dir, route, "touch",
                                     "--checks --sizes "
                                     "844x390@1m,844x390@2m,844x390@3m,390x844@1m,390x844@2m,390x844@3m,700x500@1.5,"
                                     "500x1000@2",
                                     &out);
    ASSERT_FALSE(facts.empty()) << out;
    EXPECT_TRUE(FactsOf(facts, "error").empty()) << facts;

    // CSS size = 320N / ratio x 240N / ratio; share of the viewport's height in %.
    const char* const fits[] = {
        "844x390@1 scale 1 css 320 240 height 61 hint hidden button shown zoomDifferences 0",
        "844x390@2 scale 3 css 480 360 height 92 hint hidden button shown zoomDifferences 0",
        // Sideways at ratio 3: 1280 x 960 device pixels, 82 % of the height.
        "844x390@3 scale 4 css 426.667 320 height 82 hint hidden button shown zoomDifferences 0",
        "390x844@1 scale 1 css 320 240 height 28 hint shown button shown zoomDifferences 0",
        "390x844@2 scale 2 css 320 240 height 28 hint shown button shown zoomDifferences 0",
        "390x844@3 scale 3 css 320 240 height 28 hint shown button shown zoomDifferences 0",
        // No room beside a picture that fills the window: no button.
        "700x500@1.5 scale 3 css 640 480 height 96 hint hidden button hidden zoomDifferences 0",
        // No touch screen, but turned it would show 4 device pixels a game pixel instead of 3.
        "500x1000@2 scale 3 css 480 360 height 36 hint shown button shown zoomDifferences 0",
    };
    std::vector<std::string> seen = FactsOf(facts, "fit");
    for (const char* fit : fits) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), fit), seen.end()) << "no fit " << fit << "\n" << facts;
    }
    EXPECT_EQ(seen.size(), std::size(fits)) << facts;

    // Upright before a language was chosen the hint is the game's English;
    // after the route chose German, German.
    for (const std::string& hint : FactsOf(facts, "hint")) {
        if (hint.rfind("after ", 0) == 0) continue;
        EXPECT_EQ(hint.substr(hint.find(' ') + 1), LanguageText("English", kTextTurnPhoneHint)) << hint;
    }
    EXPECT_EQ(FactsOf(facts, "hint after"), std::vector<std::string>{LanguageText("German", kTextTurnPhoneHint)}) << facts;

    // "exact RATIO X Y first|last GOT_X GOT_Y"
    std::vector<std::string> exact = FactsOf(facts, "exact");
    EXPECT_EQ(exact.size(), 20u) << facts;
    for (const std::string& tap : exact) {
        std::istringstream words(tap);
        std::string ratio, end;
        int x, y, gotX, gotY;
        words >> ratio >> x >> y >> end >> gotX >> gotY;
        EXPECT_EQ(gotX, x) << tap;
        EXPECT_EQ(gotY, y) << tap;
    }

    // The second finger's moves and its press after the first lifted never
    // reach the game.
    EXPECT_EQ(FactsOf(facts, "secondFinger"), std::vector<std::string>{"down 10 200; move 14 205; move 18 210; up 18 210"});
    EXPECT_EQ(FactsOf(facts, "fullscreen"),
              std::vector<std::string>{"entered true buttonHidden true left true buttonBack true"});
    for (const char* screen : {"language", "title", "menu"}) {
        EXPECT_EQ(FactsOf(facts, std::string("route ") + screen), std::vector<std::string>{"differences 0"}) << screen;
    }
    std::printf("[ page    ] phone: %s", facts.c_str());
}

// The same taps on the title's and the language list's controls by finger
// and by mouse give the desktop's screens pixel for pixel, and a drag gives
// the game the same stylus messages either way.
TEST(WebPageTest, AFingerTapsAndDragsAsTheMouseDoes) {
    SKIP_WITHOUT_PAGE();
    ScratchDirectory dir;
    CopyData(dir);
    std::string route = PhoneRoute(dir);
    for (const char* input : {"touch", "mouse"}) {
        SCOPED_TRACE(input);
        std::string out;
        std::string facts = RunPhonePage(dir, route, input, "", &out);
        ASSERT_FALSE(facts.empty()) << out;
        EXPECT_TRUE(FactsOf(facts, "error").empty()) << facts;
        for (const char* screen : {"language", "title", "menu"}) {
            EXPECT_EQ(FactsOf(facts, std::string("route ") + screen), std::vector<std::string>{"differences 0"})
                << screen << "\n" << facts;
        }
        EXPECT_EQ(FactsOf(facts, "drag"), std::vector<std::string>{kPhoneDragTaken}) << facts;
    }
}

// ---- The simulation in WebAssembly.

std::string MissingForVerify() {
    if (!std::filesystem::exists(WebDirectory() + "/verify-web.js")) return "no web build of verify (make web)";
    if (std::system("node --version > /dev/null 2>&1") != 0) return "no node";
    return "";
}

std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    return text;
}

// The heap line counts the game's own objects, whose pointers are half as wide
// in WebAssembly; everything the simulation computes must match.
std::string WithoutHeapLine(const std::string& dump) {
    std::string out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("heap ", 0) != 0) out += line + "\n";
    }
    return out;
}

class WebVerifyTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WebVerifyTest, EveryReferenceRunsBitForBitAsOnTheDesktop) {
    std::string missing = MissingForVerify();
    if (!missing.empty()) GTEST_SKIP() << missing;
    const std::string pack = GetParam();
    int checked = 0;
    for (int level = 0; level < 20; level++) {
        char name[256];
        World::StructureFileName(pack.c_str(), level, name);
        std::string reference = kBuild + "/content/reference/" + name;
        if (!std::filesystem::exists(reference)) continue;
        std::string arguments = " --data '" + kBuild + "/data' --pack " + pack + " --level " + std::to_string(level) +
                                " --structure '" + reference +
                                "' --dump-at 0 --dump-at 1 --dump-at 100 --dump-at 300 --dump-at 600 2>&1";
        std::string desktop = Output("'" + kBuild + "/beamset-tools' verify" + arguments);
        std::string web = Output("node '" + WebDirectory() + "/verify-web.js'" + arguments);
        ASSERT_NE(desktop.find("result="), std::string::npos) << desktop;
        EXPECT_EQ(WithoutHeapLine(web), WithoutHeapLine(desktop)) << pack << " level " << level;
        checked++;
    }
    EXPECT_EQ(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Packs, WebVerifyTest, ::testing::Values("Bridges.exp", "Towers.exp", "Suspension.exp"));
