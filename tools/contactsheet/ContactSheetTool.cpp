// The contact-sheet subcommand: every picture of Wad.dat and every level of
// the three packs as PNGs, with index pages, so the content can be reviewed at a glance.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/FileReader.h"
#include "files/WadArchive.h"
#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmReader.h"
#include "graphics/Surface.h"
#include "platform/Screenshot.h"
#include "tools/Tools.h"
#include "tools/contactsheet/ContactSheetPage.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {
// Turns a data directory into a browsable set of PNGs and an HTML index. Pictures are decoded in
// this process through a Game object, while levels are drawn by running this same binary's verify
// command and reading its PNGs back. Both stages fill a ContactSheetPage and a list of results,
// and WriteIndex builds the HTML from the two lists, so it has to run last. Problems with single
// items go to a shared Failures counter and the work continues; the counter decides between exit
// status 0 and 1.
const char kUsage[] =
    "usage: beamset-tools contact-sheet DATA_DIR OUT_DIR [--reference DIR]\n"
    "Renders the game data in DATA_DIR for review into OUT_DIR:\n"
    "  pictures/NAME.png   every BTM picture of Wad.dat (transparency over a checkerboard)\n"
    "  pictures.png        all of them on one page with their names\n"
    "  levels/PACK-N-start.png, -middle.png, -end.png\n"
    "                      every level of Bridges.exp, Towers.exp and Suspension.exp\n"
    "                      drawn by verify at tick 0 and, with the level's reference\n"
    "                      structure, half way through the test run and at its end\n"
    "  levels.png          every level at half size with its verdict\n"
    "  index.html          all of the above and the archive's other files\n"
    "--reference DIR: where the reference structures are (Bridge0.grd, ...);\n"
    "default DATA_DIR/../content/reference. Exit status 0, or 1 when something\n"
    "could not be drawn (the rest is still written), 2 on bad usage.\n";

const int32_t kPageWidth = 1280;
const int32_t kMaxLevels = 1000;

struct SheetOptions {
    std::string data, out, reference;
};

struct Failures {
    int count = 0;
    void Add(const std::string& what) {
        std::fprintf(stderr, "beamset-tools contact-sheet: %s\n", what.c_str());
        count++;
    }
};

// Makes one shell word. A quote inside closes the string, adds an escaped quote and opens it
// again: it's becomes 'it'\''s'. Every path put into a verify command has to pass through here.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string HostName(std::string gameName) {
    for (char& c : gameName) c = c == '\\' ? '/' : c;
    return gameName;
}

bool EndsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    // The size test comes first because s.size() - n would wrap around for a string shorter than
    // the tail. The match is case sensitive.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// One picture entry decoded through the game's own reader.
bool DecodePicture(Game* game, const char* name, Bitmap& bitmap) {
    FileReader reader(game);
    // ReadBtm runs only after a successful open, so false covers both a missing entry and a bad
    // picture.
    return reader.Open(name, true) && ReadBtm(bitmap, reader);
}

void LoadCaptionFont(Game* game, CaptionFont* font) {
    Bitmap strip(game->surface);
    // Any failure here leaves the font empty, and the pages are then drawn without captions; it is
    // not counted as a failure. The strip must have 8-pixel cells and at least 12 rows.
    if (DecodePicture(game, "Fonts\\Font8x13.btm", strip)) font->Take(strip, 8, 12);
}

struct ListedFile {
    std::string name;
    int32_t size;
    // Also empty for a picture that could not be decoded or written, which puts it in the index's
    // table of other files.
    std::string png;   // pictures only
};

void DrawPictures(Game* game, const SheetOptions& o, const CaptionFont& font, std::vector<ListedFile>* files,
                  Failures* failures) {
    WadArchive* archive = game->archive;
    if (!archive || archive->EntryCount() == 0) {
        failures->Add("no pictures: '" + o.data + "/Wad.dat' is missing or empty");
        // Returning here means that pictures.png is not written either.
        return;
    }
    ContactSheetPage page(kPageWidth, &font);
    for (int32_t i = 0; i < archive->EntryCount(); i++) {
        const WadEntry& entry = archive->Entry(i);
        ListedFile listed{entry.name, entry.size, ""};
        if (EndsWith(listed.name, ".btm")) {
            Bitmap bitmap(game->surface);
            if (!DecodePicture(game, entry.name, bitmap)) {
                failures->Add("'" + listed.name + "' is not a valid BTM picture");
            } else {
                // The four characters cut off are the ".btm" just tested for. Fonts\Font8x13.btm
                // becomes pictures/Fonts/Font8x13.png.
                std::string relative = "pictures/" + HostName(listed.name.substr(0, listed.name.size() - 4)) + ".png";
                fs::path path = fs::path(o.out) / relative;
                // Passing an error code keeps create_directories from throwing; a directory that
                // could not be made shows up as a failed WritePng.
                std::error_code ec;
                fs::create_directories(path.parent_path(), ec);
                PageImage image = ImageOfBitmap(bitmap);
                if (!WritePng(path.c_str(), image.pixels.data(), image.width, image.height,
                              image.width * (int32_t)sizeof(uint16_t))) {
                    failures->Add("cannot write '" + path.string() + "'");
                } else {
                    listed.png = relative;
                }
                char caption[300];
                std::snprintf(caption, sizeof caption, "%s %dx%d", listed.name.c_str(), bitmap.width, bitmap.height);
                // The picture goes on the page even when its own PNG could not be written.
                page.Add(image, caption);
            }
        }
        // Runs for each entry, decoded or not, so the index accounts for the whole archive.
        files->push_back(listed);
    }
    std::string pagePath = o.out + "/pictures.png";
    if (!page.Write(pagePath)) failures->Add("cannot write '" + pagePath + "'");
}

// Reads the two 32-bit numbers at the start of a pack and returns the second. A file that cannot
// be opened, is under 8 bytes or gives a count outside 0 to kMaxLevels yields -1; a count of 0 is
// valid and simply draws no levels.
int32_t LevelCount(const std::string& packPath) {
    FileReader reader(nullptr);
    if (!reader.Open(packPath.c_str(), false) || reader.BytesLeft() < 8) return -1;
    reader.ReadS32();   // version
    int32_t count = reader.ReadS32();
    return count < 0 || count > kMaxLevels ? -1 : count;
}

// Runs this binary's verify command; returns its exit status and its last line.
int RunVerify(const std::string& arguments, std::string* lastLine) {
    // Resolved here: inside the shell, /proc/self/exe would be the shell.
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return -1;
    // Merging stderr into the pipe lets an error message become the last line, which DrawLevels
    // then reports.
    std::string command = Quoted(self.string()) + " verify " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        // With no output lastLine keeps its old value, so a caller that reuses the string has to
        // clear it first.
        if (line[0] != '{') *lastLine = line;   // state dumps are not asked for; skip anything like them
    }
    while (!lastLine->empty() && (lastLine->back() == '\n' || lastLine->back() == '\r')) lastLine->pop_back();
    int status = pclose(pipe);
    // An exit status exists only for a normal exit; a child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the text between "key=" and the next space or the end of the line, or an empty string
// without the key. For "ticks=480 result=x" and key "ticks" the match is at 0 and the space at 9,
// so 9 - 0 - 6 = 3 characters, "480", are taken. The first occurrence counts, even inside a longer
// key.
std::string Field(const std::string& line, const char* key) {
    std::string k = std::string(key) + "=";
    size_t at = line.find(k);
    if (at == std::string::npos) return "";
    size_t end = line.find(' ', at);
    return line.substr(at + k.size(), end == std::string::npos ? std::string::npos : end - at - k.size());
}

struct LevelShot {
    std::string caption;
    // Kept in the order start, middle, end; DrawLevels relies on index 1 being the middle shot.
    std::vector<std::string> pngs;   // relative to OUT_DIR
};

// Draws each level with one or two verify runs and puts one half-size picture of it on the page. A
// missing pack or a level that fails is recorded and skipped, and the page is still written from
// what remains.
void DrawLevels(const SheetOptions& o, const CaptionFont& font, std::vector<LevelShot>* shots, Failures* failures) {
    std::error_code ec;
    fs::create_directories(fs::path(o.out) / "levels", ec);
    ContactSheetPage page(kPageWidth, &font);
    for (const GamePack& gamePack : kGamePacks) {
        const char* pack = gamePack.packName;
        std::string packPath = o.data + "/" + pack;
        if (!fs::exists(packPath)) {
            failures->Add("no level pack '" + packPath + "'");
            continue;
        }
        int32_t count = LevelCount(packPath);
        if (count < 0) {
            failures->Add("'" + packPath + "' is not a level pack");
            continue;
        }
        // Drops the four-character extension, so Bridges.exp gives Bridges for file names and
        // captions.
        std::string stem = std::string(pack).substr(0, std::strlen(pack) - 4);
        page.NewRow();
        for (int32_t level = 0; level < count; level++) {
            char grdName[256];
            World::StructureFileName(pack, level, grdName);
            std::string grd = o.reference + "/" + grdName;
            bool hasReference = fs::exists(grd);
            std::string base = "--data " + Quoted(o.data) + " --pack " + Quoted(pack) + " --level " +
                               std::to_string(level) + (hasReference ? " --structure " + Quoted(grd) : "");
            char prefix[64];
            // Relative to the output directory, as the index needs it; o.out is put in front for
            // the files themselves. Level 3 of Bridges gives levels/Bridges-03.
            std::snprintf(prefix, sizeof prefix, "levels/%s-%02d", stem.c_str(), level);
            LevelShot shot;
            std::string verdict = "no reference";
            std::string line;
            std::string shotArgs = " --shot " + Quoted("0:" + o.out + "/" + prefix + "-start.png");
            shot.pngs.push_back(std::string(prefix) + "-start.png");
            if (hasReference) {
                // A first run finds where the test ends; the second draws it half way and at the end.
                int status = RunVerify(base, &line);
                int32_t ticks = std::atoi(Field(line, "ticks").c_str());
                // A missing ticks field arrives here as 0, because atoi of an empty string is 0.
                // Other statuses than 2 go on as long as a positive tick count was reported.
                if (status == 2 || ticks <= 0) {
                    failures->Add(std::string(pack) + " level " + std::to_string(level) + ": " + line);
                    continue;
                }
                verdict = Field(line, "result") + " at tick " + std::to_string(ticks);
                // Integer division: a run of 481 ticks has its middle shot at tick 240.
                shotArgs += " --shot " + Quoted(std::to_string(ticks / 2) + ":" + o.out + "/" + prefix + "-middle.png");
                shotArgs += " --shot " + Quoted(std::to_string(ticks) + ":" + o.out + "/" + prefix + "-end.png");
                shot.pngs.push_back(std::string(prefix) + "-middle.png");
                shot.pngs.push_back(std::string(prefix) + "-end.png");
                // The second run gets the tick count the first one found, the same tick as the end
                // shot.
                base += " --ticks " + std::to_string(ticks);
            } else {
                base += " --ticks 0";
            }
            // Otherwise a second run without output would be reported with the first run's line.
            line.clear();
            if (RunVerify(base + shotArgs, &line) == 2) {
                failures->Add(std::string(pack) + " level " + std::to_string(level) + ": " + line);
                continue;
            }
            shot.caption = stem + " " + std::to_string(level) + ": " + verdict;
            // The overview shows the structure under load when there is one.
            PageImage image;
            // Index 1 is the middle shot when there was a reference structure; without one, the
            // start shot is the single entry.
            std::string overview = o.out + "/" + shot.pngs[shot.pngs.size() > 1 ? 1 : 0];
            if (ReadPngImage(overview, true, &image)) page.Add(image, shot.caption);
            else failures->Add("cannot read back '" + overview + "'");
            // Reached even when the overview could not be read back, so the level still appears in
            // the index.
            shots->push_back(shot);
        }
    }
    std::string pagePath = o.out + "/levels.png";
    if (!page.Write(pagePath)) failures->Add("cannot write '" + pagePath + "'");
}

// Covers what text between tags needs. Quotes pass through unchanged, so the result is not meant
// for attribute values.
std::string Escaped(const std::string& s) {
    std::string e;
    for (char c : s) {
        if (c == '<') e += "&lt;";
        else if (c == '>') e += "&gt;";
        else if (c == '&') e += "&amp;";
        else e += c;
    }
    return e;
}

bool WriteIndex(const SheetOptions& o, const std::vector<ListedFile>& files, const std::vector<LevelShot>& shots) {
    std::string path = o.out + "/index.html";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Beamset contact sheet</title>\n"
                    "<style>body{background:#222;color:#ddd;font-family:sans-serif}img{image-rendering:pixelated;"
                    "margin:4px;vertical-align:top}td{padding:2px 8px}</style></head><body>\n");
    std::fprintf(f, "<h1>Pictures</h1>\n<p><a href=\"pictures.png\">all pictures on one page</a></p>\n");
    for (const ListedFile& file : files) {
        // The two loops over files split on this same test, so each file is listed exactly once.
        if (file.png.empty()) continue;
        std::fprintf(f, "<div>%s<br><img src=\"%s\"></div>\n", Escaped(file.name).c_str(), file.png.c_str());
    }
    std::fprintf(f, "<h1>Levels</h1>\n<p><a href=\"levels.png\">all levels on one page</a></p>\n");
    for (const LevelShot& shot : shots) {
        std::fprintf(f, "<div>%s<br>", Escaped(shot.caption).c_str());
        for (const std::string& png : shot.pngs) std::fprintf(f, "<img src=\"%s\">", png.c_str());
        std::fprintf(f, "</div>\n");
    }
    std::fprintf(f, "<h1>Other files in Wad.dat</h1>\n<table>\n");
    for (const ListedFile& file : files) {
        if (!file.png.empty()) continue;
        std::fprintf(f, "<tr><td>%s</td><td>%d bytes</td></tr>\n", Escaped(file.name).c_str(), file.size);
    }
    std::fprintf(f, "</table>\n</body></html>\n");
    // Buffered output may reach the disk only at the close, so its result is part of success.
    return std::fclose(f) == 0;
}
}

int ToolContactSheet(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    SheetOptions o;
    std::vector<std::string> positional;
    for (int i = 0; i < argc; i++) {
        // When --reference is the last argument, this test fails and the next branch answers with
        // the usage text and status 2.
        if (std::strcmp(argv[i], "--reference") == 0 && i + 1 < argc) {
            o.reference = argv[++i];
        } else if (argv[i][0] == '-') {
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    o.data = positional[0];
    o.out = positional[1];
    if (o.reference.empty()) o.reference = o.data + "/../content/reference";
    // Checked before the output directory is made, so a mistyped data path leaves nothing behind.
    if (!fs::is_directory(o.data)) {
        std::fprintf(stderr, "beamset-tools contact-sheet: '%s' is not a directory\n", o.data.c_str());
        return 2;
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "beamset-tools contact-sheet: cannot make '%s'\n", o.out.c_str());
        return 2;
    }

    Game* game = new Game;
    if (!game || !game->surface) {
        std::fprintf(stderr, "beamset-tools contact-sheet: out of memory\n");
        return 2;
    }
    game->SetBaseDirectory(o.data.c_str());
    // The bitmaps decoded below are built on this surface, so it is set up first. The 5, 6, 5
    // layout has to agree with the 16-bit pixels that the pages and Narrow use.
    game->surface->Setup(1, 1, nullptr, 5, 6, 5);

    Failures failures;
    CaptionFont font;
    LoadCaptionFont(game, &font);
    std::vector<ListedFile> files;
    DrawPictures(game, o, font, &files, &failures);
    // The levels are drawn by child processes and no longer need the game. The file list stays
    // valid because its names are std::string copies.
    delete game;

    std::vector<LevelShot> shots;
    DrawLevels(o, font, &shots, &failures);
    if (!WriteIndex(o, files, shots)) failures.Add("cannot write '" + o.out + "/index.html'");
    std::printf("contact sheet: %zu files, %zu levels in %s/index.html\n", files.size(), shots.size(), o.out.c_str());
    // Many failures still give 1; status 2 is kept for the setup errors above.
    return failures.count ? 1 : 0;
}
