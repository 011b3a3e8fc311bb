// A collapsing bridge cracks many beams at once: the mix of sixteen loud
// effects over the title module at the top volumes, recorded through SDL's
// disk driver, never reaches full scale.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/SdlAudio.h"
#include "tests/ScratchDirectory.h"

namespace {
const std::string kStage = std::string(BEAMSET_BINARY_DIR) + "/content/stage";

// Gives an empty vector for a file that cannot be opened, the same as for an empty file. The
// character is held in an int because EOF must stay distinct from the byte 0xFF.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back((uint8_t)c);
    std::fclose(f);
    return out;
}
}  // namespace

TEST(MixHeadroomTest, SixteenCracksOverTheMusicNeverClip) {
    ScratchDirectory dir;
    const std::string raw = dir.Path("mix.raw");
    // SDL reads these variables when audio is opened, so they have to be set before Open.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    std::vector<uint8_t> crack = ReadFile(kStage + "/sounds/crack.wav");
    std::vector<uint8_t> applause = ReadFile(kStage + "/sounds/applause.wav");
    std::vector<uint8_t> module = ReadFile(kStage + "/music/Title.mod");
    ASSERT_FALSE(crack.empty());
    ASSERT_FALSE(module.empty());

    {
        SdlAudio audio;
        ASSERT_TRUE(audio.Open());
        audio.SetMusicVolume(64);
        audio.SetEffectsVolume(64);
        int32_t c = audio.LoadSample(crack.data(), (int32_t)crack.size());
        int32_t a = audio.LoadSample(applause.data(), (int32_t)applause.size());
        ASSERT_GE(c, 0);
        ASSERT_GE(a, 0);
        ASSERT_TRUE(audio.LoadMusic(module.data(), (int32_t)module.size()));
        audio.PlayMusic(true);
        SDL_Delay(200);
        audio.PlaySample(a);
        for (int i = 0; i < 20; i++) audio.PlaySample(c);   // more than the channels: the rest are dropped
        SDL_Delay(700);
        // Closing ends the recording, so the file is complete before it is read back.
        audio.Close();
    }
    std::vector<uint8_t> bytes = ReadFile(raw);
    // 88200 bytes are half a second of 16-bit stereo at 44100 Hz; a shorter recording would say
    // little about the peak.
    ASSERT_GT(bytes.size(), (size_t)44100 * 4 / 2);
    int peak = 0;
    long atFullScale = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Joins two bytes, low one first, into a signed sample and widens it before taking the
        // size: 00 80 is -32768, whose size 32768 does not fit 16 bits but still counts as full
        // scale.
        int v = std::abs((int)(int16_t)(bytes[i] | bytes[i + 1] << 8));
        peak = std::max(peak, v);
        if (v >= 32767) atFullScale++;
    }
    std::printf("peak of sixteen cracks and applause over the module: %d (%.1f dBFS)\n", peak,
                20 * std::log10(peak / 32768.0));
    EXPECT_EQ(atFullScale, 0);
    // The peak has to lie between 3276 and 31128, both bounds excluded.
    EXPECT_LT(peak, 32767 * 95 / 100);
    EXPECT_GT(peak, 32767 / 10) << "the mix should be loud, not silent";
}
