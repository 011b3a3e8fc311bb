// Numbers of the texts the game shows, as the language files define them
// (content/languages/*.txt). Every constant here must exist in every file.
#pragma once
#include <cstdint>

// Title screen buttons
const int32_t kTextPlay = 2;
const int32_t kTextExit = 3;
// Back to the title: main menu entry and game mode screen button
const int32_t kTextBack = 4;

// Main menu entries; kTextMainMenu is also its heading and the title screen's button
const int32_t kTextLanguage = 5;
const int32_t kTextMainMenu = 7;
const int32_t kTextSoundOptions = 8;
const int32_t kTextUpsideDown = 9;
const int32_t kTextLoadGame = 10;
const int32_t kTextLevelSelection = 48;

// Game mode selection: heading and row captions (the suspension row shows
// the bridge caption, as designed)
const int32_t kTextChooseGame = 20;
const int32_t kTextModeBridges = 21;
const int32_t kTextModeTowers = 22;

// Pause menu; kTextResume also starts play from the briefing
const int32_t kTextPaused = 40;
const int32_t kTextResume = 41;
const int32_t kTextQuitLevel = 42;
const int32_t kTextLoad = 43;
const int32_t kTextSave = 44;
const int32_t kTextPhotograph = 50;
const int32_t kTextTowerPhotograph = 51;

// Briefing titles (first "%i" is the level number) and the next-page label
const int32_t kTextBriefingTitle = 45;
const int32_t kTextNextPage = 46;
const int32_t kTextTowerBriefingTitle = 47;

// Result panel
const int32_t kTextPassed = 60;
const int32_t kTextFailed = 61;
const int32_t kTextHighestPercent = 62;
const int32_t kTextLowestPeak = 63;
const int32_t kTextBestAverage = 64;
const int32_t kTextPiecesDropped = 65;
const int32_t kTextNextLevel = 66;

// Gap label: prefix + width in metres + suffix
const int32_t kTextGapPrefix = 67;
const int32_t kTextGapSuffix = 68;

// Tower scale: target line and tower top, first "%i" in metres
const int32_t kTextTargetHeight = 69;
const int32_t kTextTowerHeight = 70;

// Test button: start and stop a run
const int32_t kTextStartTest = 100;
const int32_t kTextStopTest = 101;

// Rubber band of a beam that would be too long; tower test progress box
const int32_t kTextTooLong = 120;
const int32_t kTextTesting = 121;

// Level complete screen: title, congratulation, button
const int32_t kTextPackComplete = 140;
const int32_t kTextCongratulation = 141;
const int32_t kTextCompleteButton = 142;

// Tool hints
const int32_t kTextHintBuild = 160;
const int32_t kTextHintDelete = 161;
const int32_t kTextHintMove = 162;
const int32_t kTextHintUndo = 163;
const int32_t kTextHintZoomIn = 164;
const int32_t kTextHintZoomOut = 165;

// Level selection: heading and back button
const int32_t kTextChooseLevel = 200;
const int32_t kTextLevelListBack = 201;

// Level briefings. A level names the text of its briefing by id (a
// `briefing` line in its source, stored in packs of version 104), so these
// ids have no constants of their own: each pack has a block of a hundred,
// one id per level from its first, and nothing else uses the range.
//   Bridges.exp     1000 + level   (1000..1019 today)
//   Towers.exp      1100 + level   (1100..1119)
//   Suspension.exp  1200 + level   (1200..1219)
const int32_t kBriefingIdsFirst = 1000;
const int32_t kBriefingIdsLast = 1299;

// Name entry keyboard commands
const int32_t kTextKeyClose = 9000;
const int32_t kTextKeyDelete = 9001;
const int32_t kTextKeySmallLetters = 9002;
const int32_t kTextKeyCapitals = 9003;
const int32_t kTextKeyDigits = 9004;

// Save and load slots
const int32_t kTextSaveTitle = 9010;
const int32_t kTextLoadTitle = 9011;
const int32_t kTextSlotsBack = 9012;
const int32_t kTextDescriptionLabel = 9013;
const int32_t kTextEmptySlot = 9014;

// Sound options screen
const int32_t kTextSoundTitle = 9060;
const int32_t kTextEffectsVolume = 9061;
const int32_t kTextMusicVolume = 9062;
const int32_t kTextSoundDone = 9063;

// Language selection heading
const int32_t kTextChooseLanguage = 9100;

// Watching a test run
const int32_t kTextNoRewind = 9200;   // no room in the heap to keep the run's keyframes

// Building: why the rubber band is red, and the first hint at the material box
const int32_t kTextRefuseStartOffJoint = 9210;
const int32_t kTextRefuseEndOnBeam = 9211;
const int32_t kTextRefuseOverJoint = 9212;
const int32_t kTextRefuseNoneLeft = 9213;
const int32_t kTextRefuseTesting = 9214;
const int32_t kTextMaterialBoxHint = 9215;

// The result panel's reason line; %i is replaced by seconds or metres
const int32_t kTextReasonBeamBroke = 9230;
const int32_t kTextReasonDeckSagged = 9231;
const int32_t kTextReasonCarDerailed = 9232;
const int32_t kTextReasonTowerShort = 9233;
const int32_t kTextReasonTrainCrossed = 9234;
const int32_t kTextReasonTowerReached = 9235;

// The browser page held upright: the line beside the picture that asks for
// the phone to be turned (the page shows it, not the game)
const int32_t kTextTurnPhoneHint = 9260;
// Progress: the game mode list's continue offer, and the cargo figure's note.
const int32_t kTextContinueAtLevel = 9270;
const int32_t kTextStartAtFirstLevel = 9271;
const int32_t kTextCargoTotal = 9272;
// Overwriting a used slot asks first; the notice after a save, the photograph
// or a screenshot (the screenshot's file name follows its text)
const int32_t kTextOverwriteQuestion = 9240;
const int32_t kTextYes = 9241;
const int32_t kTextNo = 9242;
const int32_t kTextGameSaved = 9243;
const int32_t kTextGameNotSaved = 9244;
const int32_t kTextPhotographSaved = 9245;
const int32_t kTextPhotographNotSaved = 9246;
const int32_t kTextScreenshotSaved = 9247;
const int32_t kTextScreenshotNotSaved = 9248;
