// Image cache writer speed against the plain reference (and its suffix-array
// fallback alone), and decoding speed, on a 320 x 240 game-like picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmReader.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"
#include "tests/BtmReferenceEncoder.h"
#include "tests/TestPictures.h"

namespace {
// The function-local static makes the picture once, on the first call, so every benchmark here
// works on the same 76,800 pixels.
const TestPicture& Picture() {
    static const TestPicture picture = MakePicture(kGameLike, 320, 240, 5);
    return picture;
}

// Resizes out to BtmMaxSize for the pixel count first, as the encoder writes through a raw
// pointer. The encoder's size is returned but out keeps its full length, so a caller that wants
// the bytes must cut it down itself.
int64_t FastEncode(const TestPicture& pic, std::vector<uint8_t>& out, BtmSearch search = kBtmSearchAuto) {
    out.resize((size_t)BtmMaxSize((int32_t)pic.pixels.size()));
    return EncodeBtmCodes(pic.pixels.data(), (int32_t)pic.pixels.size(), out.data(), search);
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}
}

static void BM_BtmEncodeFast(benchmark::State& state) {
    std::vector<uint8_t> out;
    // The buffer lives outside the loop, so only the first pass allocates it; later passes find it
    // already at the right length.
    for (auto _ : state) benchmark::DoNotOptimize(FastEncode(Picture(), out));
    // Items are pixels, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * (int64_t)Picture().pixels.size());
}
BENCHMARK(BM_BtmEncodeFast)->Unit(benchmark::kMillisecond);

// The fallback for pictures the prefix chains would make slow, on the same picture.
static void BM_BtmEncodeSuffixArray(benchmark::State& state) {
    std::vector<uint8_t> out;
    for (auto _ : state) benchmark::DoNotOptimize(FastEncode(Picture(), out, kBtmSearchSuffixArray));
    state.SetItemsProcessed(state.iterations() * (int64_t)Picture().pixels.size());
}
BENCHMARK(BM_BtmEncodeSuffixArray)->Unit(benchmark::kMillisecond);

static void BM_BtmEncodeReference(benchmark::State& state) {
    for (auto _ : state) {
        // The reference returns a fresh vector each pass, so that allocation is part of its time.
        std::vector<uint8_t> codes = ReferenceEncodeBtmCodes(Picture().pixels.data(), (int32_t)Picture().pixels.size());
        benchmark::DoNotOptimize(codes.data());
    }
}
BENCHMARK(BM_BtmEncodeReference)->Unit(benchmark::kMillisecond)->Iterations(2);

// One figure: how many times faster the real encoder is, from the best of
// several runs of each (the same bytes checked).
static void BM_BtmEncodeSpeedRatio(benchmark::State& state) {
    const TestPicture& pic = Picture();
    for (auto _ : state) {
        // Both start far above any real run in seconds, so the first measurement replaces them and
        // the smallest one stays.
        double reference = 1e9, fast = 1e9;
        std::vector<uint8_t> referenceBytes, fastBytes;
        for (int32_t i = 0; i < 3; i++) {
            auto t0 = std::chrono::steady_clock::now();
            referenceBytes = ReferenceEncodeBtmCodes(pic.pixels.data(), (int32_t)pic.pixels.size());
            auto t1 = std::chrono::steady_clock::now();
            if (Seconds(t0, t1) < reference) reference = Seconds(t0, t1);
        }
        int64_t size = 0;
        // Thirty runs against the reference's three; taking the minimum drops runs slowed by other
        // work on the machine.
        for (int32_t i = 0; i < 30; i++) {
            auto t0 = std::chrono::steady_clock::now();
            size = FastEncode(pic, fastBytes);
            auto t1 = std::chrono::steady_clock::now();
            if (Seconds(t0, t1) < fast) fast = Seconds(t0, t1);
        }
        // The buffer still has its BtmMaxSize length, so it is cut to the encoded size before the
        // comparison. A negative size gives an empty vector instead of a huge unsigned length.
        fastBytes.resize(size < 0 ? 0 : (size_t)size);
        if (fastBytes != referenceBytes) state.SkipWithError("fast and reference encodings differ");
        // Seconds over seconds: 0.5 for the reference and 0.005 for the fast encoder give 100.
        state.counters["ratio"] = reference / fast;
        state.counters["bytes"] = (double)fastBytes.size();
        std::printf("BTM encoder on a 320x240 picture: reference %.1f ms, fast %.2f ms, %.0fx faster\n",
                    reference * 1000, fast * 1000, reference / fast);
    }
}
// One iteration is enough, as the body repeats the runs itself and prints one line per pass.
BENCHMARK(BM_BtmEncodeSpeedRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_BtmDecode(benchmark::State& state) {
    Surface* surface = new Surface;
    surface->Setup(1, 1, nullptr, 5, 6, 5);
    {
        // The bitmaps are made with the surface, and this inner block ends their lives before the
        // surface is deleted.
        Bitmap bitmap(surface);
        const TestPicture& pic = Picture();
        bitmap.CreateBlank(pic.width, pic.height);
        // Copies the pixels as one run, so the bitmap's rows must lie without gaps between them.
        std::copy(pic.pixels.begin(), pic.pixels.end(), bitmap.pixels);
        std::vector<uint8_t> bytes((size_t)BtmMaxSize(pic.width * pic.height));
        bytes.resize((size_t)EncodeBtm(bitmap, bytes.data()));

        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // made.
        char dir[] = "/tmp/beamset-bench-XXXXXX";
        if (!mkdtemp(dir)) {
            state.SkipWithError("no temporary directory");
        } else {
            std::string file = std::string(dir) + "/picture.btm";
            FILE* f = std::fopen(file.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            Bitmap decoded(surface);
            FileReader reader(nullptr);
            for (auto _ : state) {
                // Reopened for every pass, so the time covers opening the file as well as decoding
                // it.
                reader.Open(file.c_str(), false);
                if (!ReadBtm(decoded, reader)) state.SkipWithError("decode failed");
            }
            reader.Close();
            state.SetItemsProcessed(state.iterations() * (int64_t)pic.pixels.size());
            // The file goes first, since a directory can only be removed when it is empty.
            std::remove(file.c_str());
            std::remove(dir);
        }
    }
    delete surface;
}
BENCHMARK(BM_BtmDecode)->Unit(benchmark::kMicrosecond);
