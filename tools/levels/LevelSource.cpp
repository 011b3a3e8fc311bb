// Reader of the level source format: one directive per line, '#' comments,
// pictures by file relative to the source, placements, limits, texts and an
// optional reference structure.
#include "tools/levels/LevelSource.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {
// Pixel coordinates stay well inside what a world coordinate (<< 9) can hold.
const int32_t kMaxCoordinate = 1000000;
const int32_t kMaxQuake = 65536;
const int32_t kMaxBeamLimit = 200;
const size_t kNameBytes = 39;    // the record's 40-byte name field keeps a NUL
const size_t kTextBytes = 255;   // 256-byte text fields keep a NUL
const size_t kMaxDistinctPictures = 100;
const size_t kMaxJoints = 300;
const size_t kMaxBeams = 200;
// Ids a language file can hold (9999 ends the file); 0 in a pack means none.
const int32_t kMaxTextId = 9998;

struct MarkerName {
    const char* name;
    int32_t kind;
};

// The table serves three places: Place turns a word into a kind, Picture refuses these words as
// picture names, and CheckLevelSources counts one picture slot per kind used.
const MarkerName kMarkers[] = {
    {"bank", kKindBank},
    {"anchor", kKindAnchor},
    {"water", kKindWater},
    {"frame-top-left", kKindFrameTopLeft},
    {"frame-bottom-right", kKindFrameBottomRight},
    {"front", kKindFront},
    {"target", kKindTarget},
};

// Zero can mean "not a marker" because each kind in the table is non-zero, so callers also use the
// result as a truth value.
int32_t MarkerKind(const std::string& word) {
    for (const MarkerName& m : kMarkers) {
        if (word == m.name) return m.kind;
    }
    return 0;
}

// The result is stored in the parsed records as well as used at once, so checks that run after
// parsing can still name the line.
std::string Where(const char* path, int32_t line) { return std::string(path) + ":" + std::to_string(line); }

// The slash stays on the result, so a file name can be appended directly: "levels/one.txt" gives
// "levels/", and a bare "one.txt" gives an empty string.
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Words of a directive line, with a trailing '#' comment removed.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        // A '#' starts a comment only where a word would begin, so "a#b" stays one word. The size
        // test stops trailing blanks from adding an empty word.
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') i++;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Both bounds are inclusive, and *out is written only on success, so a refused word leaves the
// caller's field as it was.
bool ParseNumber(const std::string& word, int32_t low, int32_t high, int32_t* out) {
    if (word.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // The whole word must be consumed: "12px" stops at 'p' and is refused, and so is "abc", where
    // end stays on the first letter.
    if (errno != 0 || *end != 0 || v < low || v > high) return false;
    *out = (int32_t)v;
    return true;
}

// Text of a description line: "\n" is a line break and "\\" a backslash; the
// file may be UTF-8 (turned into Latin-1) or Latin-1 already.
bool DecodeText(const std::string& raw, std::string* out, std::string* why) {
    out->clear();
    for (size_t i = 0; i < raw.size(); i++) {
        unsigned char c = (unsigned char)raw[i];
        if (c == '\\') {
            if (i + 1 < raw.size() && raw[i + 1] == 'n') {
                out->push_back('\n');
            } else if (i + 1 < raw.size() && raw[i + 1] == '\\') {
                out->push_back('\\');
            } else {
                *why = "unknown escape in text (only \\n and \\\\ are known)";
                return false;
            }
            // Skips the second character of the escape; the loop's own step skips the backslash.
            i++;
        } else if (c < 0x20) {
            *why = "control character in text (write \\n for a line break)";
            return false;
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < raw.size() && ((unsigned char)raw[i + 1] & 0xC0) == 0x80) {
            // Joins five bits of the lead byte with six of the next: 0xC3 0xA9 gives (3 << 6) |
            // 0x29 = 0xE9. Lead bytes from 0xC4 up give 0x100 or more and are refused below.
            int32_t code = ((c & 0x1F) << 6) | ((unsigned char)raw[i + 1] & 0x3F);
            if (code > 0xFF) {
                *why = "character outside Latin-1 in text";
                return false;
            }
            out->push_back((char)code);
            i++;
        } else if (c >= 0xE0 && c <= 0xF4 && i + 2 < raw.size() && ((unsigned char)raw[i + 1] & 0xC0) == 0x80 &&
                   ((unsigned char)raw[i + 2] & 0xC0) == 0x80) {
            *why = "character outside Latin-1 in text";
            return false;
        } else {
            // Plain ASCII lands here, and so does a high byte that does not start a sequence
            // recognised above; it is kept as the Latin-1 character it already is.
            out->push_back((char)c);
        }
    }
    // The limit applies to the decoded text, so an escape or a two-byte character counts as one
    // byte.
    if (out->size() > kTextBytes) {
        *why = "text longer than " + std::to_string(kTextBytes) + " bytes";
        return false;
    }
    return true;
}

// The rest of a line after its directive word and one run of blanks.
std::string RestOfLine(const std::string& line, const std::string& directive) {
    // The callers pass the line's first word, so the search cannot miss and stops at the directive
    // itself, not at a repeat of it in the text. Working on the raw line keeps inner blanks and
    // any '#' that Words would drop.
    size_t i = line.find(directive);
    i += directive.size();
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    size_t end = line.size();
    while (end > i && (line[end - 1] == ' ' || line[end - 1] == '\t')) end--;
    return line.substr(i, end - i);
}

bool ValidLabel(const std::string& label) {
    if (label.empty()) return false;
    for (char c : label) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for bytes above 0x7F.
        if (!(std::isalnum((unsigned char)c) || c == '_' || c == '-' || c == '.')) return false;
    }
    return true;
}

// Placements and joints share one set of labels per level, since a beam names its ends by label
// alone. Unlabelled placements store an empty label, so callers must not ask about an empty one.
bool LabelTaken(const SourceLevel& level, const std::string& label) {
    for (const SourcePlacement& p : level.placements) {
        if (p.label == label) return true;
    }
    for (const SourceJoint& j : level.joints) {
        if (j.label == label) return true;
    }
    return false;
}

// Reads one file into the shared sources. Run splits it into lines, Line picks the handler by the
// first word, and each handler checks its words before appending a record. Use a new Parser for
// each file: inLevel then starts false, so a directive at the top of a file cannot land in the
// last level of the file before.
class Parser {
public:
    Parser(const char* path, LevelSources* sources, std::string* error)
        : path(path), directory(DirectoryOf(path)), sources(sources), error(error) {}

    bool Run() {
        FILE* file = std::fopen(path, "rb");
        if (!file) return Fail(0, "cannot open the source file");
        std::string line;
        bool ok = true;
        // An int rather than a char, so that EOF stays distinct from a 0xFF byte in the file.
        int c;
        for (;;) {
            c = std::fgetc(file);
            // The end of the file also ends a line, so a last line without a newline is still
            // parsed. After a final newline this adds one empty line, which Line accepts.
            if (c == EOF || c == '\n') {
                // Counted before the line is handled, so the first line is reported as 1.
                lineNumber++;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (!Line(line)) {
                    ok = false;
                    // Leaves the loop instead of returning, so the file is closed on failure too.
                    break;
                }
                line.clear();
                if (c == EOF) break;
            } else {
                line.push_back((char)c);
            }
        }
        std::fclose(file);
        return ok;
    }

private:
    // Always returns false, so a handler can record the reason and stop in one return statement.
    bool Fail(int32_t line, const std::string& why) {
        *error = Where(path, line) + ": " + why;
        return false;
    }
    bool Fail(const std::string& why) { return Fail(lineNumber, why); }

    // The pointer goes into the levels vector and is invalid once another level is appended. Line
    // fetches it anew for each directive, after the "level" directive has been dealt with.
    SourceLevel* Current() { return inLevel ? &sources->levels.back() : nullptr; }

    bool Line(const std::string& line) {
        std::vector<std::string> words = Words(line);
        if (words.empty()) return true;
        const std::string& d = words[0];
        // Pictures are handled before the level check, so they may be declared ahead of the first
        // level or between a level's directives without ending that level.
        if (d == "picture") return Picture(words);
        // Takes the raw line instead of the words, because a level name may contain blanks.
        if (d == "level") return Level(line);
        if (!inLevel) return Fail("'" + d + "' outside a level (start one with 'level NAME')");
        SourceLevel* level = Current();
        if (d == "description" || d == "extra") {
            std::string text;
            std::string why;
            std::string* field = d == "description" ? &level->description : &level->extraText;
            if (!DecodeText(RestOfLine(line, d), &text, &why)) return Fail(why);
            // A repeated line continues the text on a new line.
            std::string joined = field->empty() ? text : *field + "\n" + text;
            // Each piece was checked alone, but the joined text must fit as well: 200 bytes, a
            // line break and 60 more make 261 and are refused.
            if (joined.size() > kTextBytes) return Fail("text longer than " + std::to_string(kTextBytes) + " bytes");
            *field = joined;
            return true;
        }
        if (d == "briefing") {
            if (words.size() != 2) return Fail("usage: briefing TEXTID");
            // Zero can stand for "not given yet" because accepted ids start at 1.
            if (level->briefingText != 0)
                return Fail("the level's briefing is already given at " + level->briefingWhere);
            if (!ParseNumber(words[1], 1, kMaxTextId, &level->briefingText))
                return Fail("briefing text id '" + words[1] + "' is not a number from 1 to " +
                            std::to_string(kMaxTextId));
            level->briefingWhere = Where(path, lineNumber);
            return true;
        }
        if (d == "backdrop") {
            if (words.size() != 2) return Fail("usage: backdrop PICTURE");
            // The name is not looked up here, since its picture may be declared further down or in
            // a later file; CheckLevelSources does that. A repeated directive replaces the earlier
            // name.
            level->backdrop = words[1];
            return true;
        }
        if (d == "beams") {
            if (words.size() != 4) return Fail("usage: beams LIMIT0 LIMIT1 LIMIT2");
            for (int i = 0; i < 3; i++) {
                if (!ParseNumber(words[1 + i], 0, kMaxBeamLimit, &level->beamLimits[i]))
                    return Fail("beam limit '" + words[1 + i] + "' is not a number from 0 to " +
                                std::to_string(kMaxBeamLimit));
            }
            return true;
        }
        if (d == "quake") {
            if (words.size() != 2) return Fail("usage: quake AMPLITUDE");
            if (!ParseNumber(words[1], 0, kMaxQuake, &level->quakeAmplitude))
                return Fail("quake amplitude '" + words[1] + "' is not a number from 0 to " +
                            std::to_string(kMaxQuake));
            return true;
        }
        if (d == "place") return Place(words, level);
        if (d == "joint") return Joint(words, level);
        if (d == "beam") return Beam(words, level);
        return Fail("unknown directive '" + d + "'");
    }

    bool Picture(const std::vector<std::string>& words) {
        if (words.size() != 3 && words.size() != 4) return Fail("usage: picture NAME FILE.tga [scenery|backdrop]");
        SourcePicture p;
        p.name = words[1];
        if (!ValidLabel(p.name)) return Fail("picture name '" + p.name + "' has characters other than letters, digits, _ - .");
        // Place tries marker kinds first, so a picture with such a name could never be placed.
        if (MarkerKind(p.name)) return Fail("picture name '" + p.name + "' is a marker kind");
        p.file = words[2];
        // A relative file is taken from the source's directory: "gfx/a.tga" in "levels/one.txt"
        // becomes "levels/gfx/a.tga". The name as written stays in file for UsePictureDirectory.
        p.path = words[2][0] == '/' ? words[2] : directory + words[2];
        p.kind = kKindScenery;
        if (words.size() == 4) {
            if (words[3] == "scenery") {
                p.kind = kKindScenery;
            } else if (words[3] == "backdrop") {
                p.kind = kKindBackdrop;
            } else {
                return Fail("picture kind '" + words[3] + "' is neither scenery nor backdrop");
            }
        }
        p.where = Where(path, lineNumber);
        // Searches the pictures of the files parsed earlier too, so names are unique across all
        // sources.
        int32_t earlier = FindPicture(*sources, p.name);
        if (earlier >= 0) return Fail("picture '" + p.name + "' already declared at " + sources->pictures[earlier].where);
        sources->pictures.push_back(p);
        return true;
    }

    bool Level(const std::string& line) {
        std::string name = RestOfLine(line, "level");
        if (name.empty()) return Fail("usage: level NAME");
        if (name.size() > kNameBytes) return Fail("level name longer than " + std::to_string(kNameBytes) + " bytes");
        SourceLevel level;
        level.name = name;
        level.where = Where(path, lineNumber);
        // From here on Current returns this level, and the directives that follow fill it in.
        sources->levels.push_back(level);
        inLevel = true;
        return true;
    }

    bool Place(const std::vector<std::string>& words, SourceLevel* level) {
        if (words.size() != 4 && words.size() != 5) return Fail("usage: place KIND|PICTURE X Y [LABEL]");
        SourcePlacement p;
        p.marker = MarkerKind(words[1]);
        // A word that is not a marker kind is kept as a picture name, and CheckLevelSources
        // reports it if no picture has that name.
        if (!p.marker) p.picture = words[1];
        if (!ParseNumber(words[2], -kMaxCoordinate, kMaxCoordinate, &p.x) ||
            !ParseNumber(words[3], -kMaxCoordinate, kMaxCoordinate, &p.y))
            return Fail("placement position '" + words[2] + " " + words[3] + "' is not two pixel numbers");
        if (words.size() == 5) {
            // A picture has marker 0 and so is refused a label here as well.
            if (p.marker != kKindBank && p.marker != kKindAnchor) return Fail("only bank and anchor markers take a label");
            if (!ValidLabel(words[4])) return Fail("label '" + words[4] + "' has characters other than letters, digits, _ - .");
            if (LabelTaken(*level, words[4])) return Fail("label '" + words[4] + "' is already used in this level");
            p.label = words[4];
        }
        if (p.marker == kKindBank) {
            int32_t banks = 0;
            // Counts the banks already stored, without the one being read, so two found means this
            // is the third.
            for (const SourcePlacement& q : level->placements) banks += q.marker == kKindBank;
            if (banks == 2) return Fail("a level has at most two bank markers");
        }
        p.where = Where(path, lineNumber);
        level->placements.push_back(p);
        return true;
    }

    bool Joint(const std::vector<std::string>& words, SourceLevel* level) {
        if (words.size() != 4) return Fail("usage: joint LABEL X Y");
        SourceJoint j;
        j.label = words[1];
        if (!ValidLabel(j.label)) return Fail("label '" + j.label + "' has characters other than letters, digits, _ - .");
        if (LabelTaken(*level, j.label)) return Fail("label '" + j.label + "' is already used in this level");
        if (!ParseNumber(words[2], -kMaxCoordinate, kMaxCoordinate, &j.x) ||
            !ParseNumber(words[3], -kMaxCoordinate, kMaxCoordinate, &j.y))
            return Fail("joint position '" + words[2] + " " + words[3] + "' is not two pixel numbers");
        // Refuses the next joint once 298 are stored, as 298 + 2 reaches 300.
        if (level->joints.size() + 2 >= kMaxJoints) return Fail("too many joints (a structure holds 300)");
        j.where = Where(path, lineNumber);
        level->joints.push_back(j);
        return true;
    }

    // The labels are stored unchecked, so a beam may come before the joints it names.
    // CheckLevelSources looks them up later and reports a missing one with the place saved here.
    bool Beam(const std::vector<std::string>& words, SourceLevel* level) {
        if (words.size() != 4) return Fail("usage: beam LABEL LABEL MATERIAL");
        SourceBeam b;
        b.a = words[1];
        b.b = words[2];
        if (!ParseNumber(words[3], 0, 2, &b.material)) return Fail("material '" + words[3] + "' is not 0, 1 or 2");
        if (level->beams.size() >= kMaxBeams) return Fail("too many beams (a structure holds 200)");
        b.where = Where(path, lineNumber);
        level->beams.push_back(b);
        return true;
    }

    const char* path;
    std::string directory;
    LevelSources* sources;
    std::string* error;
    int32_t lineNumber = 0;
    bool inLevel = false;
};

}

int32_t FindPicture(const LevelSources& sources, const std::string& name) {
    for (size_t i = 0; i < sources.pictures.size(); i++) {
        if (sources.pictures[i].name == name) return (int32_t)i;
    }
    return -1;
}

// Call it after parsing, when the pictures are known, and before their paths are used to read
// them. Absolute names and files found beside their source are left alone.
void UsePictureDirectory(LevelSources* sources, const std::string& directory) {
    std::error_code ec;
    for (SourcePicture& p : sources->pictures) {
        // With an error code, exists reports a failed lookup as false instead of throwing.
        if (p.file.empty() || p.file[0] == '/' || std::filesystem::exists(p.path, ec)) continue;
        std::string other = directory + "/" + p.file;
        // A missing picture keeps its first path, so the error names where it was expected.
        if (std::filesystem::exists(other, ec)) p.path = other;
    }
}

// Records read before a bad line stay in sources, so after a failure the caller should not go on
// to use them.
bool ParseLevelSource(const char* path, LevelSources* sources, std::string* error) {
    Parser parser(path, sources, error);
    return parser.Run();
}

// Runs once on the combined sources and stops at the first problem. It resolves the names the
// parser stored unchecked: backdrops, placed pictures and beam ends.
bool CheckLevelSources(const LevelSources& sources, std::string* error) {
    if (sources.levels.empty()) {
        *error = "no level in the sources (start one with 'level NAME')";
        return false;
    }
    for (const SourceLevel& level : sources.levels) {
        if (level.placements.empty()) {
            // The game takes a level without placements for the end of the pack.
            *error = level.where + ": level '" + level.name + "' has no placements";
            return false;
        }
        std::vector<std::string> distinct;
        if (!level.backdrop.empty()) {
            if (FindPicture(sources, level.backdrop) < 0) {
                *error = level.where + ": backdrop picture '" + level.backdrop + "' is not declared";
                return false;
            }
            // The backdrop, if there is one, is always entry 0; the search for placed pictures
            // relies on that.
            distinct.push_back(level.backdrop);
        }
        for (const SourcePlacement& p : level.placements) {
            if (p.marker) continue;
            if (FindPicture(sources, p.picture) < 0) {
                *error = p.where + ": '" + p.picture + "' is neither a marker kind nor a declared picture";
                return false;
            }
            bool seen = false;
            // Starts after the backdrop, so a picture used both as backdrop and as a placement
            // takes two slots, while repeated placements of it share one.
            for (size_t i = level.backdrop.empty() ? 0 : 1; i < distinct.size(); i++) seen |= distinct[i] == p.picture;
            if (!seen) distinct.push_back(p.picture);
        }
        // Markers are pictures of the pack too: each kind used takes a slot.
        for (const MarkerName& m : kMarkers) {
            for (const SourcePlacement& p : level.placements) {
                if (p.marker == m.kind) {
                    distinct.push_back(m.name);
                    // One placement is enough for the kind to count, so ten anchors still take a
                    // single slot.
                    break;
                }
            }
        }
        if (distinct.size() > kMaxDistinctPictures) {
            *error = level.where + ": level '" + level.name + "' uses more than " +
                     std::to_string(kMaxDistinctPictures) + " distinct pictures";
            return false;
        }
        for (const SourceBeam& b : level.beams) {
            for (const std::string* end : {&b.a, &b.b}) {
                // Labels on bank and anchor markers count as well as those of joints, so a beam
                // can end at either.
                if (!LabelTaken(level, *end)) {
                    *error = b.where + ": no joint labelled '" + *end + "' in this level";
                    return false;
                }
            }
        }
    }
    return true;
}
