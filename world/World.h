// The level in play: structure, map, train, scenery, undo history and the
// in-game screen; the view (camera and zoom), the tool and stylus state; the
// pacing of the simulation and the layered drawing.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"
#include "base/Random.h"
#include "world/GamePacks.h"

class WorldContext;
class Structure;
class Map;
class Train;
class Bitmap;
class ObjectList;
class WorldObject;
class WorldScreen;
class UndoHistory;
class TestRun;
class RunWatch;
class FileReader;
class FileWriter;

// Why a stroke builds nothing, in the order the checks are made: a stroke
// during a test run, one from a joint when the material's allowance is used
// up, one that starts away from a joint, then the beam rules of
// World::CanPlaceBeam (an end on a beam away from a joint, a joint passed
// within 2 pixels, a beam as long as the material's maximum or longer).
enum class Refusal : int32_t { kNone, kTesting, kNoneLeft, kStartOffJoint, kEndOnBeam, kOverJoint, kTooLong };

// The text that says a refusal (kTextTooLong for a beam too long); 0 for none.
int32_t RefusalText(Refusal refusal);

class World : public HeapObject {
public:
    static const int32_t kTickMs = 33;

    World(WorldContext* game, GameMode mode, const char* packName);
    ~World();

    bool LoadLevel();
    void OnResetSimulation();
    void StartTest();
    bool IsSimulating() const;

    // One frame: up to 3 ticks, edge scrolling, frame counter, birdsong.
    void Update();
    // One clock tick: the scenery, then as many of the test run's ticks as
    // the watch asks for (one unless the player changed the speed, paused or
    // is jumping) or the idle train's, then their sounds. The game's update
    // and the verifier both run it.
    void Tick();
    // One tick of the test run: what the run spawned moves, the run ticks,
    // its events become scenery, and sounds owed when sound is true (a jump
    // runs its ticks in silence).
    void RunTick(bool sound);
    // Adds the scenery the run's events ask for and plays their sounds.
    void TakeRunEvents();
    // The same, the sounds added to those owed when sound is true.
    void CollectRunEvents(bool sound);
    // Plays the sounds owed; thinned, each effect plays once at most.
    void PlayOwedSounds(bool thinned);
    // Every object a run spawned goes (smoke, falling passengers).
    void RemoveRunObjects();
    void Draw();

    // The gap label of the train modes while building: text 67, the gap
    // between the banks in pixels, text 68 (text holds 1024 bytes). *at is the
    // screen point of the banks' midpoint; the label is drawn centred on it,
    // 16 pixels up. False when no label is shown.
    bool GapLabel(char* text, Vec2* at) const;

    void ZoomIn();
    void ZoomOut();
    void NextMaterial();
    void CentreView();
    bool CanScrollLeft() const;
    bool CanScrollRight() const;
    bool CanScrollUp() const;
    bool CanScrollDown() const;

    Vec2 WorldToScreen(Vec2 p) const;
    Vec2 ScreenToWorld(Vec2 s) const;
    int32_t RandomRange(int32_t low, int32_t high);
    void AddObject(WorldObject* object);
    void RemoveObject(WorldObject* object);
    Vec2 QuakeOffset() const;

    // Structure files and saved games.
    static void StructureFileName(const char* packName, int32_t levelIndex, char* out);
    bool SaveStructureFile();
    bool LoadStructureFile();
    // The level in play is passed: its structure file is written and the
    // player's progress records the pass, at once.
    bool RecordPass();
    // The construction of a level not passed yet, kept when the player
    // leaves it or tests it ("Bridge4.draft" beside "Bridge4.grd"), so it
    // is there when the player comes back. Nothing for a passed level,
    // whose structure file is what the level list opens.
    static void DraftFileName(const char* packName, int32_t levelIndex, char* out);
    bool SaveDraft();
    bool LoadDraft();
    // The level with its structure file, or failing that its draft.
    void GoToLevel(int32_t index);
    // The structure block to or from a player file of that name; a file
    // that does not read leaves the level's anchors alone.
    bool WriteStructureAs(const char* fileName);
    bool ReadStructureFrom(const char* fileName);
    void NextLevel();
    void WriteSavedBody(FileWriter& writer);
    bool ReadSavedBody(FileReader& reader);

    void ShowTitle();
    void ShowLevelComplete();

    // Editing by stylus (screen points); each returns true when the World
    // took the event. Strokes that start on the in-game screen never reach
    // the structure.
    bool StylusDown(Vec2 s);
    bool StylusMove(Vec2 s);
    bool StylusUp(Vec2 s);
    // Desktop keys and wheel notches, for the in-game screen as taps on its
    // buttons; nothing in the middle of a stroke.
    bool KeyDown(int32_t key);
    bool Wheel(int32_t steps);
    // The mouse over the in-game screen with no button held: its widget
    // there is drawn lit. Nothing else changes.
    void Hover(Vec2 s);
    // Whether a beam of material m may run from joint a to the snapped point
    // p; percent gets its length as a share of the material's maximum.
    bool CanPlaceBeam(int32_t a, Vec2 p, int32_t* percent, int32_t m) const;
    // Why CanPlaceBeam refuses that beam, by the same checks in the same
    // order; kNone exactly when it is placed. A joint index outside the
    // table gives kStartOffJoint, a material outside 0..2 kNoneLeft.
    Refusal BeamRefusal(int32_t a, Vec2 p, int32_t m) const;
    // Why the stroke held now builds nothing, for every tool while a test
    // runs and for the build tool otherwise: what the stylus-down found, or
    // the beam to the snapped pointer. kNone when no stroke is held, when it
    // only scrolls the view, and when its beam can be placed.
    Refusal StrokeRefusal() const;
    bool CanMoveJoint(int32_t j, Vec2 p) const;
    bool DeleteAt(Vec2 p);
    void PushUndo();
    bool Undo();
    void ClearUndo();
    // Step 9 of Draw: the build tool's line from the selected joint.
    void DrawRubberBand();
    // After it: why the held stroke builds nothing, in the small outlined
    // font on a darkened box, below the rubber band's cross or the stylus
    // (above them when there is no room below), kept on the screen between
    // the scroll arrows' columns and above the screen's controls along the
    // bottom. A long text is wrapped. The band's own "Too long!" says the
    // last reason.
    void DrawRefusal();
    // The screen rectangle the rubber band's label and the refusal take
    // (right and bottom excluded); false when neither is drawn.
    bool StrokeLabelArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;

private:
    // Zooms by change, keeping the world point at the screen centre in place.
    void Zoom(int32_t change);

public:

    WorldContext* owner;
    WorldContext* application;
    Structure* structure = nullptr;
    UndoHistory* undo = nullptr;
    Map* map = nullptr;
    Random* random = nullptr;
    WorldScreen* screen = nullptr;   // the in-game screen; may be empty
    Train* train = nullptr;          // empty in the tower mode
    TestRun* run = nullptr;          // the test run: steps, events and verdict
    RunWatch* watch = nullptr;       // pause, speeds and jumps of the run
    Bitmap* sprites = nullptr;       // "Train.tga"
    ObjectList* objects = nullptr;
    char packName[20] = {};
    GameMode mode = kModeTrain;
    int32_t thinkIndex = 0;
    Vec2 camera = {0, 0};
    Vec2 homeCamera = {0, 0};
    uint8_t stylusDown = 0;
    Vec2 touchPoint = {0, 0};
    Vec2 pointer = {0, 0};
    int32_t selectedJoint = -1;
    Refusal strokeRefusal = Refusal::kNone;   // what the stylus-down found
    int32_t material = 0;
    int32_t tool = 0;
    int32_t zoom = 0;
    uint8_t leaveRequest = 0;
    uint8_t packFinished = 0;
    uint32_t tickClock = 0;          // paces the ticks; the run keeps its own count
    uint32_t nextBirdsong = 0;
    int32_t birdsongCount = 0;

private:
    // Sounds of the run's ticks not played yet, in the order they play.
    enum OwedSound { kOwedWhistle, kOwedChuff, kOwedSplash, kOwedCrack, kOwedCreak, kOwedRelease, kOwedSoundCount };
    int32_t owedSounds[kOwedSoundCount] = {};
    // Updates the scenery, and what runs spawned too unless a run goes on
    // (it moves them with its own ticks).
    void UpdateObjects(bool withRunObjects);
};
