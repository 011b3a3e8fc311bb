// The image cache writer. The design's search steps compare against every
// earlier position; this encoder answers the same questions from a suffix
// array (longest earlier match, leftmost start on a tie) and a chain of
// earlier 6-pixel prefixes (the windowed test), so its bytes are identical
// to the plain search while its cost stays near-linear.
#include "graphics/BtmWriter.h"

#include <cstdlib>
#include <cstring>

#include "files/FileWriter.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmReader.h"
#include "graphics/Surface.h"

namespace {
const int32_t kMaxCount = 4095;     // longest count a code can hold
const int32_t kMaxFill = 19;
const int32_t kMinRun = 4;
const int32_t kLongMatch = 20;      // an earlier match longer than this is copied at once
const int32_t kShortMatch = 6;      // shortest copy found in the window
const int32_t kWindow = 65535;

// Scratch memory from the standard allocator: the encoder runs in tools and
// once per picture at the first load from TGA, and its tables would crowd
// the game's heap.
int32_t* NewInts(int64_t n) {
    return (int32_t*)std::malloc((size_t)(n > 0 ? n : 1) * sizeof(int32_t));
}

int32_t PowerOfTwoAtLeast(int32_t n) {
    int32_t s = 1;
    while (s < n) s <<= 1;
    return s;
}

// Suffix array by prefix doubling with counting sorts. Shorter suffixes sort
// first when one is a prefix of the other. rank ends as the inverse of sa.
void BuildSuffixArray(const uint8_t* text, int32_t n, int32_t* sa, int32_t* rank, int32_t* tmp, int32_t* cnt) {
    int32_t classes = 256;
    std::memset(cnt, 0, 256 * sizeof(int32_t));
    for (int32_t i = 0; i < n; i++) cnt[text[i]]++;
    for (int32_t c = 1; c < 256; c++) cnt[c] += cnt[c - 1];
    for (int32_t i = n - 1; i >= 0; i--) sa[--cnt[text[i]]] = i;
    for (int32_t i = 0; i < n; i++) rank[i] = text[i];

    for (int32_t k = 1;; k <<= 1) {
        // Order by the second key: suffixes without one come first.
        int32_t at = 0;
        for (int32_t i = n - k; i < n; i++) {
            if (i >= 0) tmp[at++] = i;
        }
        for (int32_t j = 0; j < n; j++) {
            if (sa[j] >= k) tmp[at++] = sa[j] - k;
        }
        // Stable counting sort by the first key.
        std::memset(cnt, 0, (size_t)classes * sizeof(int32_t));
        for (int32_t i = 0; i < n; i++) cnt[rank[i]]++;
        for (int32_t c = 1; c < classes; c++) cnt[c] += cnt[c - 1];
        for (int32_t j = n - 1; j >= 0; j--) sa[--cnt[rank[tmp[j]]]] = tmp[j];

        tmp[sa[0]] = 0;
        int32_t count = 1;
        for (int32_t j = 1; j < n; j++) {
            int32_t a = sa[j - 1], b = sa[j];
            int32_t a2 = a + k < n ? rank[a + k] : -1;
            int32_t b2 = b + k < n ? rank[b + k] : -1;
            if (rank[a] != rank[b] || a2 != b2) count++;
            tmp[b] = count - 1;
        }
        std::memcpy(rank, tmp, (size_t)n * sizeof(int32_t));
        if (count == n || k >= n) break;
        classes = count;
    }
}

// lcp[r] = common prefix of the suffixes at ranks r - 1 and r; lcp[0] and
// lcp[n] are -1 so that interval searches stop there.
void BuildLcp(const uint8_t* text, int32_t n, const int32_t* sa, const int32_t* rank, int32_t* lcp) {
    int32_t h = 0;
    for (int32_t i = 0; i < n; i++) {
        int32_t r = rank[i];
        if (r == 0) {
            h = 0;
            continue;
        }
        int32_t j = sa[r - 1];
        while (i + h < n && j + h < n && text[i + h] == text[j + h]) h++;
        lcp[r] = h;
        if (h > 0) h--;
    }
    lcp[0] = -1;
    lcp[n] = -1;
}

// Longest match of each position with any earlier start (overlap allowed):
// the best of the nearest ranks on either side whose start is earlier.
void BuildLongestPrevious(int32_t n, const int32_t* sa, const int32_t* lcp, int32_t* longest,
                          int32_t* stackRank, int32_t* stackLcp) {
    for (int32_t i = 0; i < n; i++) longest[i] = 0;
    int32_t top = 0;
    for (int32_t r = 0; r < n; r++) {
        int32_t cur = r > 0 ? lcp[r] : 0;
        while (top > 0 && sa[stackRank[top - 1]] > sa[r]) {
            if (stackLcp[top - 1] < cur) cur = stackLcp[top - 1];
            top--;
        }
        if (top > 0 && cur > longest[sa[r]]) longest[sa[r]] = cur;
        stackRank[top] = r;
        stackLcp[top] = cur;
        top++;
    }
    top = 0;
    for (int32_t r = n - 1; r >= 0; r--) {
        int32_t cur = r < n - 1 ? lcp[r + 1] : 0;
        while (top > 0 && sa[stackRank[top - 1]] > sa[r]) {
            if (stackLcp[top - 1] < cur) cur = stackLcp[top - 1];
            top--;
        }
        if (top > 0 && cur > longest[sa[r]]) longest[sa[r]] = cur;
        stackRank[top] = r;
        stackLcp[top] = cur;
        top++;
    }
}

bool SamePrefix6(const uint8_t* text, int32_t a, int32_t b) {
    return std::memcmp(text + a, text + b, (size_t)kShortMatch) == 0;
}

// previous[q] = the latest q' < q whose 6 pixels equal those at q, or -1.
bool BuildPrefixChains(const uint8_t* text, int32_t n, int32_t* previous) {
    for (int32_t q = 0; q < n; q++) previous[q] = -1;
    if (n < kShortMatch) return true;
    int32_t size = PowerOfTwoAtLeast(2 * n);
    int32_t* table = NewInts(size);
    if (!table) return false;
    for (int32_t i = 0; i < size; i++) table[i] = -1;
    uint32_t mask = (uint32_t)size - 1;
    for (int32_t q = 0; q + kShortMatch <= n; q++) {
        uint64_t key = 0;
        for (int32_t k = 0; k < kShortMatch; k++) key = (key << 8) | text[q + k];
        uint32_t slot = (uint32_t)((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
        while (table[slot] >= 0 && !SamePrefix6(text, table[slot], q)) slot = (slot + 1) & mask;
        previous[q] = table[slot];
        table[slot] = q;
    }
    std::free(table);
    return true;
}

// Minimum tree over leaves 0 .. size - 1 (padding leaves hold pad).
struct MinTree {
    int32_t* node = nullptr;
    int32_t size = 0;

    bool Build(const int32_t* values, int32_t count, int32_t pad) {
        size = PowerOfTwoAtLeast(count);
        node = NewInts(2 * (int64_t)size);
        if (!node) return false;
        for (int32_t i = 0; i < size; i++) node[size + i] = i < count ? values[i] : pad;
        for (int32_t i = size - 1; i >= 1; i--) {
            node[i] = node[2 * i] < node[2 * i + 1] ? node[2 * i] : node[2 * i + 1];
        }
        return true;
    }
    void Free() {
        std::free(node);
        node = nullptr;
    }
    // Largest leaf <= at whose value is below limit, or -1.
    int32_t PreviousBelow(int32_t at, int32_t limit) const {
        int32_t i = at + size;
        if (node[i] < limit) return at;
        while (i > 1) {
            if ((i & 1) && node[i - 1] < limit) {
                i--;
                while (i < size) i = node[2 * i + 1] < limit ? 2 * i + 1 : 2 * i;
                return i - size;
            }
            i >>= 1;
        }
        return -1;
    }
    // Smallest leaf >= at whose value is below limit, or -1.
    int32_t NextBelow(int32_t at, int32_t limit) const {
        int32_t i = at + size;
        if (node[i] < limit) return at;
        while (i > 1) {
            if (!(i & 1) && node[i + 1] < limit) {
                i++;
                while (i < size) i = node[2 * i] < limit ? 2 * i : 2 * i + 1;
                return i - size;
            }
            i >>= 1;
        }
        return -1;
    }
    // Minimum over leaves first .. last inclusive.
    int32_t Minimum(int32_t first, int32_t last) const {
        int32_t best = node[first + size];
        for (int32_t lo = first + size, hi = last + size + 1; lo < hi; lo >>= 1, hi >>= 1) {
            if (lo & 1) {
                if (node[lo] < best) best = node[lo];
                lo++;
            }
            if (hi & 1) {
                hi--;
                if (node[hi] < best) best = node[hi];
            }
        }
        return best;
    }
};

class CodeWriter {
public:
    CodeWriter(const uint8_t* pixels, uint8_t* out) : pixels(pixels), out(out) {}

    void Put(uint8_t b) { out[size++] = b; }
    void PutCode(int32_t op, int32_t n) { Put((uint8_t)((n << 4) | op)); }

    // The pending literal is the literalLength pixels just before at.
    void Flush(int32_t at) {
        int32_t length = literalLength;
        if (length <= 0) return;
        if (length <= 16) {
            PutCode(5, length - 1);
        } else {
            PutCode(0, length & 15);
            Put((uint8_t)(length >> 4));
        }
        std::memcpy(out + size, pixels + at - length, (size_t)length);
        size += length;
        literalLength = 0;
    }
    void ZeroRun(int32_t count) {
        PutCode(1, count & 15);
        Put((uint8_t)(count >> 4));
    }
    void Fill(int32_t count, uint8_t value) {
        PutCode(4, count - kMinRun);
        Put(value);
    }
    void Copy(int32_t source, int32_t count) {
        PutCode(2, count & 15);
        uint32_t s = (uint32_t)source;
        Put((uint8_t)s);
        Put((uint8_t)(s >> 8));
        Put((uint8_t)(s >> 16));
        Put((uint8_t)(s >> 24));
        Put((uint8_t)(count >> 4));
    }

    const uint8_t* pixels;
    uint8_t* out;
    int64_t size = 0;
    int32_t literalLength = 0;
};

int32_t EqualRun(const uint8_t* pixels, int32_t count, int32_t at, int32_t cap) {
    int32_t n = 1;
    while (n < cap && at + n < count && pixels[at + n] == pixels[at]) n++;
    return n;
}
}

int64_t BtmMaxSize(int32_t pixelCount) {
    return kBtmHeaderSize + 2 * (int64_t)(pixelCount > 0 ? pixelCount : 0);
}

int64_t EncodeBtmCodes(const uint8_t* pixels, int32_t count, uint8_t* out) {
    if (count <= 0) return 0;
    int32_t n = count;
    int32_t* sa = NewInts(n);
    int32_t* rank = NewInts(n);
    int32_t* tmp = NewInts(n);
    int32_t* cnt = NewInts(n > 256 ? n : 256);
    int32_t* lcp = NewInts((int64_t)n + 1);
    int32_t* longest = NewInts(n);
    int32_t* previous = NewInts(n);
    MinTree lcpTree, startTree;
    int64_t result = -1;

    if (sa && rank && tmp && cnt && lcp && longest && previous) {
        BuildSuffixArray(pixels, n, sa, rank, tmp, cnt);
        BuildLcp(pixels, n, sa, rank, lcp);
        BuildLongestPrevious(n, sa, lcp, longest, tmp, cnt);
        if (BuildPrefixChains(pixels, n, previous) && lcpTree.Build(lcp, n + 1, -1) &&
            startTree.Build(sa, n, n)) {
            CodeWriter writer(pixels, out);
            int32_t p = 0;
            while (p < n) {
                if (pixels[p] == 0) {
                    int32_t zeros = EqualRun(pixels, n, p, kMaxCount);
                    if (zeros >= kMinRun) {
                        writer.Flush(p);
                        writer.ZeroRun(zeros);
                        p += zeros;
                        continue;
                    }
                }
                bool copy = longest[p] > kLongMatch;
                if (!copy) {
                    int32_t run = EqualRun(pixels, n, p, kMaxFill);
                    if (run >= kMinRun) {
                        writer.Flush(p);
                        writer.Fill(run, pixels[p]);
                        p += run;
                        continue;
                    }
                    // Some start in the window whose 6 pixels, all before p, match.
                    if (p + kShortMatch <= n) {
                        int32_t s = previous[p];
                        while (s >= 0 && s > p - kShortMatch) s = previous[s];
                        copy = s >= 0 && s >= p - kWindow;
                    }
                }
                if (copy) {
                    // The longest earlier match, leftmost start on a tie: the
                    // first start among all suffixes sharing that many pixels.
                    int32_t length = longest[p];
                    int32_t r = rank[p];
                    int32_t first = lcpTree.PreviousBelow(r, length);
                    int32_t last = lcpTree.NextBelow(r + 1, length) - 1;
                    int32_t source = startTree.Minimum(first, last);
                    if (length > kMaxCount) length = kMaxCount;
                    writer.Flush(p);
                    writer.Copy(source, length);
                    p += length;
                    continue;
                }
                writer.literalLength++;
                p++;
                if (writer.literalLength == kMaxCount) writer.Flush(p);
            }
            writer.Flush(p);
            result = writer.size;
        }
    }
    lcpTree.Free();
    startTree.Free();
    std::free(sa);
    std::free(rank);
    std::free(tmp);
    std::free(cnt);
    std::free(lcp);
    std::free(longest);
    std::free(previous);
    return result;
}

int64_t EncodeBtm(const Bitmap& bitmap, uint8_t* out) {
    if (!bitmap.pixels || !bitmap.palette || bitmap.width <= 0 || bitmap.height <= 0) return -1;
    int64_t at = 0;
    auto put32 = [&](int32_t v) {
        uint32_t u = (uint32_t)v;
        for (int32_t k = 0; k < 4; k++) out[at++] = (uint8_t)(u >> (8 * k));
    };
    put32(kBtmMagic);
    put32(bitmap.width);
    put32(bitmap.height);
    for (int32_t i = 0; i < 256; i++) {
        int32_t red, green, blue;
        if (bitmap.owner) {
            bitmap.owner->UnpackColour(bitmap.palette[i], &red, &green, &blue);
        } else {
            uint16_t c = bitmap.palette[i];
            red = ((c >> 11) & 31) << 3;
            green = ((c >> 5) & 63) << 2;
            blue = (c & 31) << 3;
        }
        uint16_t stored = (uint16_t)(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
        out[at++] = (uint8_t)stored;
        out[at++] = (uint8_t)(stored >> 8);
    }
    int64_t codes = EncodeBtmCodes(bitmap.pixels, bitmap.width * bitmap.height, out + at);
    if (codes < 0) return -1;
    return at + codes;
}

bool SaveBtm(const Bitmap& bitmap, Game* game, const char* fileName) {
    if (!bitmap.pixels) return false;
    int64_t capacity = BtmMaxSize(bitmap.width * bitmap.height);
    uint8_t* bytes = (uint8_t*)std::malloc((size_t)capacity);
    if (!bytes) return false;
    int64_t size = EncodeBtm(bitmap, bytes);
    bool ok = false;
    if (size >= 0) {
        FileWriter writer(game);
        if (writer.Open(fileName, false)) {
            writer.WriteBytes(bytes, (int32_t)size);
            ok = writer.Close();
        }
    }
    std::free(bytes);
    return ok;
}
