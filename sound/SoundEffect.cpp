// A sound effect's file, its library sound and its playing.
#include "sound/SoundEffect.h"

#include "files/FileReader.h"
#include "files/Text.h"
#include "platform/Report.h"

namespace {
void ReportSound(const char* what, const char* fileName) {
    char line[300];
    CopyText(line, what);
    // The longest message passed in has 32 characters, so with a name of at most 255 and the
    // terminator it takes 288 of the 300 bytes. A longer name is left out whole.
    if (TextLength(fileName) < 256) AppendText(line, fileName);
    PlatformReport(line);
}
}

SoundEffect::~SoundEffect() {
    HeapFree(data);
    data = nullptr;
}

void SoundEffect::Load(FileContext* files, SoundSpeaker* newSpeaker, const char* fileName) {
    // Dropping the old bytes first lets one effect be loaded again without a leak.
    HeapFree(data);
    data = nullptr;
    size = 0;
    speaker = newSpeaker;
    if (!speaker || !speaker->IsOpen()) return;
    FileReader reader(files);
    if (!reader.Open(fileName, true)) {
        ReportSound("sound missing, it stays silent: ", fileName);
        return;
    }
    int32_t length = reader.BytesLeft();
    data = length > 0 ? (uint8_t*)HeapAlloc((size_t)length) : nullptr;
    if (data && reader.ReadBytes(data, length)) size = length;
    reader.Close();
    // An empty file, a failed allocation and a failed read all leave size at 0, so they end here
    // like bytes the library refuses.
    if (size == 0 || SoundSample::Load(data, size) != 0) {
        ReportSound("not a sound, it stays silent: ", fileName);
        HeapFree(data);
        data = nullptr;
        size = 0;
    }
}

void SoundEffect::Play() {
    // Without a speaker, as before the first Load, this does nothing.
    if (speaker) speaker->PlaySound(this, 0x10000000);
}

void SoundEffect::SetVolume(int32_t level) { Volume(level); }
