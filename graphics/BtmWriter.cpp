// The image cache writer. The designed search steps compare against every
// earlier position; this encoder answers the same questions from an index,
// so its bytes are identical to the plain search. Its first choice is a
// chain of earlier positions per 6-pixel prefix, visited only where the walk
// stops, so that a picture made mostly of runs and copies costs little more
// than one pass; when a picture would make those chains long (many stops
// among many equal prefixes) it falls back to a suffix array, whose cost
// stays near-linear on any picture.
#include "graphics/BtmWriter.h"

#include <bit>
#include <cstdint>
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
const int32_t kBlock = 64;          // ranks per block of the interval scans

// Prefix keys and word compares read pixels in memory order.
static_assert(std::endian::native == std::endian::little);

// All scratch comes from one block of the standard allocator, handed out
// front to back and given back in reverse: the encoder runs in tools and once
// per picture at the first load from TGA, and its tables would crowd the
// game's heap.
class Arena {
public:
    explicit Arena(size_t capacity) : base((uint8_t*)std::malloc(capacity ? capacity : 1)), capacity(capacity) {}
    ~Arena() { std::free(base); }
    bool Ok() const { return base != nullptr; }
    int32_t* Ints(int64_t count) { return (int32_t*)Bytes(count * (int64_t)sizeof(int32_t)); }
    uint8_t* Bytes(int64_t count) {
        size_t size = ((size_t)(count > 0 ? count : 1) + 7) & ~(size_t)7;
        if (!base || size > capacity - used) return nullptr;
        uint8_t* p = base + used;
        used += size;
        return p;
    }
    size_t Mark() const { return used; }
    void Release(size_t mark) { used = mark; }

    // Bytes Bytes() takes for count bytes, with its rounding.
    static int64_t Size(int64_t count) { return ((count > 0 ? count : 1) + 7) & ~(int64_t)7; }

private:
    uint8_t* base;
    size_t capacity;
    size_t used = 0;
};

// Scratch the suffix sorting of n values 0 .. upper takes at most, all levels.
int64_t SuffixArrayScratch(int64_t n, int64_t upper) {
    if (n <= 2) return 0;
    int64_t half = n / 2;   // at most this many LMS positions, and fewer names
    return Arena::Size(n) + 3 * Arena::Size(4 * (upper + 1)) + Arena::Size(4 * (n + 1)) +
           Arena::Size(4 * (half + 1)) + 3 * Arena::Size(4 * half) + SuffixArrayScratch(half, half);
}

// One induced sort: the seeds (LMS positions) go to the ends of their
// buckets' S parts, then L-type suffixes are induced left to right and
// S-type ones right to left.
template <typename Value>
void Induce(const Value* text, int32_t n, int32_t upper, const uint8_t* isS, const int32_t* sumL,
            const int32_t* sumS, int32_t* bucket, const int32_t* seeds, int32_t count, int32_t* sa) {
    for (int32_t i = 0; i < n; i++) sa[i] = -1;
    std::memcpy(bucket, sumS, ((size_t)upper + 1) * sizeof(int32_t));
    for (int32_t k = 0; k < count; k++) {
        int32_t d = seeds[k];
        if (d != n) sa[bucket[text[d]]++] = d;
    }
    std::memcpy(bucket, sumL, ((size_t)upper + 1) * sizeof(int32_t));
    sa[bucket[text[n - 1]]++] = n - 1;
    for (int32_t i = 0; i < n; i++) {
        int32_t v = sa[i] - 1;
        if (v >= 0 && !isS[v]) sa[bucket[text[v]]++] = v;
    }
    std::memcpy(bucket, sumL, ((size_t)upper + 1) * sizeof(int32_t));
    for (int32_t i = n - 1; i >= 0; i--) {
        int32_t v = sa[i] - 1;
        if (v >= 0 && isS[v]) sa[--bucket[text[v] + 1]] = v;
    }
}

// Suffix array by induced sorting (linear time). Shorter suffixes sort first
// when one is a prefix of the other. text holds values 0 .. upper: the
// pixels at the top level, the names of the reduced problem below it. False
// when scratch runs out.
template <typename Value>
bool BuildSuffixArray(const Value* text, int32_t n, int32_t upper, int32_t* sa, Arena& arena) {
    if (n == 1) {
        sa[0] = 0;
        return true;
    }
    if (n == 2) {
        sa[0] = text[0] < text[1] ? 0 : 1;
        sa[1] = 1 - sa[0];
        return true;
    }
    size_t mark = arena.Mark();
    // S-type positions (smaller than the suffix after them); the last is L.
    uint8_t* isS = arena.Bytes(n);
    int32_t* sumL = arena.Ints((int64_t)upper + 1);
    int32_t* sumS = arena.Ints((int64_t)upper + 1);
    int32_t* bucket = arena.Ints((int64_t)upper + 1);
    int32_t* lmsIndex = arena.Ints((int64_t)n + 1);
    int32_t* lms = arena.Ints(n / 2 + 1);
    if (!isS || !sumL || !sumS || !bucket || !lmsIndex || !lms) return false;

    uint8_t type = 0;
    isS[n - 1] = 0;
    for (int32_t i = n - 2; i >= 0; i--) {
        if (text[i] != text[i + 1]) type = text[i] < text[i + 1];
        isS[i] = type;
    }
    for (int32_t c = 0; c <= upper; c++) sumL[c] = sumS[c] = 0;
    for (int32_t i = 0; i < n; i++) {
        if (!isS[i]) sumS[text[i]]++;
        else sumL[text[i] + 1]++;
    }
    // sumL[c]: start of bucket c (its L part); sumS[c]: start of its S part.
    for (int32_t c = 0; c <= upper; c++) {
        sumS[c] += sumL[c];
        if (c < upper) sumL[c + 1] += sumS[c];
    }
    int32_t m = 0;
    for (int32_t i = 0; i <= n; i++) lmsIndex[i] = -1;
    for (int32_t i = 1; i < n; i++) {
        if (!isS[i - 1] && isS[i]) {
            lmsIndex[i] = m;
            lms[m++] = i;
        }
    }
    Induce(text, n, upper, isS, sumL, sumS, bucket, lms, m, sa);

    bool ok = true;
    if (m > 0) {
        int32_t* sortedLms = arena.Ints(m);
        int32_t* reduced = arena.Ints(m);
        int32_t* reducedSa = arena.Ints(m);
        ok = sortedLms && reduced && reducedSa;
        if (ok) {
            int32_t k = 0;
            for (int32_t i = 0; i < n; i++) {
                int32_t v = sa[i];
                if (v > 0 && isS[v] && !isS[v - 1]) sortedLms[k++] = v;
            }
            // Name the LMS substrings; equal substrings share a name.
            int32_t names = 0;
            reduced[lmsIndex[sortedLms[0]]] = 0;
            for (int32_t i = 1; i < m; i++) {
                int32_t l = sortedLms[i - 1], r = sortedLms[i];
                int32_t endL = lmsIndex[l] + 1 < m ? lms[lmsIndex[l] + 1] : n;
                int32_t endR = lmsIndex[r] + 1 < m ? lms[lmsIndex[r] + 1] : n;
                bool same = true;
                if (endL - l != endR - r) {
                    same = false;
                } else {
                    while (l < endL && text[l] == text[r]) {
                        l++;
                        r++;
                    }
                    if (l == n || text[l] != text[r]) same = false;
                }
                if (!same) names++;
                reduced[lmsIndex[sortedLms[i]]] = names;
            }
            if (names + 1 == m) {
                // Every LMS substring differs: their order is the names'.
                for (int32_t i = 0; i < m; i++) reducedSa[reduced[i]] = i;
            } else {
                ok = BuildSuffixArray<int32_t>(reduced, m, names, reducedSa, arena);
            }
            if (ok) {
                for (int32_t i = 0; i < m; i++) sortedLms[i] = lms[reducedSa[i]];
                Induce(text, n, upper, isS, sumL, sumS, bucket, sortedLms, m, sa);
            }
        }
    }
    arena.Release(mark);
    return ok;
}

// lcp[r] = common prefix of the suffixes at ranks r - 1 and r; lcp[0] and
// lcp[n] are -1 so that interval scans stop there.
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

// previous[q] = the latest q' < q whose 6 pixels equal those at q, or -1.
// Suffixes sharing their first 6 pixels are neighbours in rank order: each
// such group is named by its first rank, and the last position seen of each
// group is kept in that rank's slot.
void BuildPrefixChains(int32_t n, const int32_t* rank, const int32_t* lcp, int32_t* previous,
                       int32_t* groupOfRank, int32_t* lastOfGroup) {
    for (int32_t r = 0; r < n; r++) {
        groupOfRank[r] = r > 0 && lcp[r] >= kShortMatch ? groupOfRank[r - 1] : r;
        lastOfGroup[r] = -1;
    }
    for (int32_t q = 0; q < n; q++) {
        int32_t group = groupOfRank[rank[q]];
        previous[q] = lastOfGroup[group];
        lastOfGroup[group] = q;
    }
}

// The first start among all suffixes sharing at least length pixels with the
// one at rank r: scans the ranks around r, a block at a time where it can.
struct RankIndex {
    const int32_t* sa;
    const int32_t* lcp;
    int32_t n;
    int32_t* startMin;   // per full block: smallest start
    int32_t* lcpUp;      // per full block k: min lcp[kB .. kB+B-1]
    int32_t* lcpDown;    // per full block k: min lcp[kB+1 .. kB+B]

    void Build() {
        for (int32_t k = 0; (k + 1) * kBlock <= n; k++) {
            int32_t first = k * kBlock;
            int32_t s = sa[first], up = lcp[first], down = lcp[first + kBlock];
            for (int32_t i = first; i < first + kBlock; i++) {
                if (sa[i] < s) s = sa[i];
                if (lcp[i] < up) up = lcp[i];
                if (lcp[i + 1] < down) down = lcp[i + 1];
            }
            startMin[k] = s;
            lcpUp[k] = up;
            lcpDown[k] = down;
        }
    }

    // Longest match of the suffix at rank r (start p) with any earlier start,
    // overlap allowed: the better of the nearest ranks on either side whose
    // start is before p. Blocks holding no earlier start are skipped whole.
    int32_t LongestEarlier(int32_t r, int32_t p) const {
        int32_t best = 0;
        int32_t cur = lcp[r];
        int32_t j = r;
        while (j > 0 && cur > 0) {
            if (j % kBlock == 0 && j >= kBlock && startMin[j / kBlock - 1] >= p) {
                if (lcpDown[j / kBlock - 1] < cur) cur = lcpDown[j / kBlock - 1];
                j -= kBlock;
                continue;
            }
            if (lcp[j] < cur) cur = lcp[j];
            j--;
            if (sa[j] < p) {
                best = cur;
                break;
            }
        }
        cur = lcp[r + 1];
        j = r;
        while (j < n - 1 && cur > best) {
            if ((j + 1) % kBlock == 0 && j + kBlock < n && startMin[(j + 1) / kBlock] >= p) {
                if (lcpUp[(j + 1) / kBlock] < cur) cur = lcpUp[(j + 1) / kBlock];
                j += kBlock;
                continue;
            }
            j++;
            if (lcp[j] < cur) cur = lcp[j];
            if (sa[j] < p) {
                if (cur > best) best = cur;
                break;
            }
        }
        return best;
    }

    int32_t FirstStart(int32_t r, int32_t length) const {
        int32_t best = sa[r];
        int32_t j = r;
        for (;;) {
            if (j % kBlock == 0 && j >= kBlock && lcpDown[j / kBlock - 1] >= length) {
                if (startMin[j / kBlock - 1] < best) best = startMin[j / kBlock - 1];
                j -= kBlock;
                continue;
            }
            if (lcp[j] < length) break;   // lcp[0] is -1
            j--;
            if (sa[j] < best) best = sa[j];
        }
        j = r;
        for (;;) {
            if ((j + 1) % kBlock == 0 && j + kBlock < n && lcpUp[(j + 1) / kBlock] >= length) {
                if (startMin[(j + 1) / kBlock] < best) best = startMin[(j + 1) / kBlock];
                j += kBlock;
                continue;
            }
            if (lcp[j + 1] < length) break;   // lcp[n] is -1
            j++;
            if (sa[j] < best) best = sa[j];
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

// The questions the walk asks at a position p. Longest and Source need only
// be exact when the longest match is above kLongMatch or WindowMatch holds:
// those are the only times the walk uses them.
class MatchSearch {
public:
    virtual ~MatchSearch() {}
    // The longest match of the pixels from p with those from any earlier
    // start, overlap allowed, up to the end of the image.
    virtual int32_t Longest(int32_t p) = 0;
    // The first start giving that match; length is what Longest(p) returned.
    virtual int32_t Source(int32_t p, int32_t length) = 0;
    // Some start in the window before p matches at least kShortMatch pixels
    // that all lie before p. Asked only where fewer than kMinRun equal
    // pixels start: the walk takes a fill there first.
    virtual bool WindowMatch(int32_t p) = 0;
    // The search went over its work allowance; its answers are void.
    virtual bool GaveUp() const { return false; }
};

// The answers read from the suffix array: neighbours in rank order.
class SuffixSearch : public MatchSearch {
public:
    SuffixSearch(const int32_t* rank, const int32_t* previous, const RankIndex& ranks)
        : rank(rank), previous(previous), ranks(ranks) {}
    int32_t Longest(int32_t p) override { return ranks.LongestEarlier(rank[p], p); }
    int32_t Source(int32_t p, int32_t length) override { return ranks.FirstStart(rank[p], length); }
    bool WindowMatch(int32_t p) override {
        if (p + kShortMatch > ranks.n) return false;
        int32_t s = previous[p];
        while (s >= 0 && s > p - kShortMatch) s = previous[s];
        return s >= 0 && s >= p - kWindow;
    }

private:
    const int32_t* rank;
    const int32_t* previous;
    const RankIndex& ranks;
};

// The answers read from chains of positions that share a hash of their
// first kShortMatch pixels, checked against the pixels themselves; only the
// positions where the walk stops are searched. Of a run of one value only
// its start is chained: the later positions that still have kShortMatch
// equal pixels ahead share its prefix, and Longest accounts for them from
// the start and the run's length (WindowMatch is never asked inside a run).
class HashedSearch : public MatchSearch {
public:
    // padded: the pixels followed by 8 spare bytes (word reads).
    HashedSearch(const uint8_t* padded, int32_t n, int64_t allowance) : pix(padded), n(n), allowance(allowance) {}

    // Takes its tables from the arena; false when it runs out.
    bool Build(Arena& arena) {
        rest = arena.Ints(n);
        previous = arena.Ints(n);
        next = arena.Ints(n);
        if (!rest || !previous || !next) return false;
        // Chained are every run's start and the positions with fewer than
        // kShortMatch equal pixels ahead: as many as have at most
        // kShortMatch ahead.
        int64_t entries = 0;
        int32_t run = 0;
        uint8_t after = (uint8_t)~pix[n - 1];
        for (int32_t i = n - 1; i >= 0; i--) {
            uint8_t value = pix[i];
            run = value == after ? run + 1 : 1;
            after = value;
            rest[i] = run;
            entries += run <= kShortMatch;
        }
        int32_t bits = 8;
        while (bits < 30 && ((int64_t)1 << bits) < entries) bits++;
        shift = 64 - bits;
        int64_t buckets = (int64_t)1 << bits;
        ends = arena.Ints(2 * buckets);
        if (!ends) return false;
        std::memset(ends, 0xFF, (size_t)buckets * 2 * sizeof(int32_t));
        for (int32_t s = 0; s + kShortMatch <= n; s += Step(s)) {
            int32_t* bucket = ends + 2 * Bucket(Prefix(s));
            int32_t before = bucket[1];
            previous[s] = before;
            next[s] = -1;
            if (before < 0) bucket[0] = s;
            else next[before] = s;
            bucket[1] = s;
        }
        return true;
    }

    int32_t Longest(int32_t p) override {
        foundAt = p;
        foundSource = 0;
        best = 0;
        if (p + kShortMatch > n) return 0;   // shorter than any match the walk uses
        uint64_t prefix = Prefix(p);
        int32_t limit = n - p;
        int32_t restP = rest[p];
        // Earliest first, and only a strictly longer match replaces the best:
        // the first start wins a tie.
        for (int32_t s = ends[2 * Bucket(prefix)]; s >= 0 && s < p; s = next[s]) {
            work++;
            if (Prefix(s) != prefix) continue;
            Consider(s, p, limit);
            // s starts a longer run of p's value. Its positions up to the one
            // whose run ends as far ahead as p's match exactly p's run and
            // lose to s on a tie; that one may match on past the run; the
            // ones after it match less.
            if (rest[s] > restP && best < limit) {
                int32_t even = s + rest[s] - restP;
                if (even < p) Consider(even, p, limit);
            }
            if (best == limit) break;   // nothing can match past the end
            if (work > allowance) break;
        }
        return best;
    }

    int32_t Source(int32_t p, int32_t) override { return foundAt == p ? foundSource : 0; }

    bool WindowMatch(int32_t p) override {
        if (p + kShortMatch > n) return false;
        uint64_t prefix = Prefix(p);
        // Fewer than kMinRun equal pixels start at p, so p and every start
        // sharing its prefix are chained one by one, latest first.
        for (int32_t s = previous[p]; s >= 0 && s >= p - kWindow; s = previous[s]) {
            if (++work > allowance) break;
            if (s <= p - kShortMatch && Prefix(s) == prefix) return true;
        }
        return false;
    }

    bool GaveUp() const override { return work > allowance; }

private:
    // From a chained position to the next one.
    int32_t Step(int32_t s) const { return rest[s] >= kShortMatch ? rest[s] - (kShortMatch - 1) : 1; }

    uint64_t Word(int32_t at) const {
        uint64_t w;
        std::memcpy(&w, pix + at, sizeof(w));
        return w;
    }
    // The first kShortMatch pixels from s in the low bytes.
    uint64_t Prefix(int32_t s) const { return Word(s) & 0xFFFFFFFFFFFFull; }
    uint32_t Bucket(uint64_t prefix) const { return (uint32_t)((prefix * 0x9E3779B97F4A7C15ull) >> shift); }

    // A start can beat the best only if it also matches the pixel just
    // past it (best is below limit here).
    void Consider(int32_t s, int32_t p, int32_t limit) {
        if (best > 0 && pix[s + best] != pix[p + best]) return;
        int32_t length = Match(s, p, limit);
        if (length > best) {
            best = length;
            foundSource = s;
        }
    }

    // Pixels from s equal to those from p (s < p), at most limit = n - p.
    // Two runs of equal pixels that end at different distances settle the
    // match at once; elsewhere it goes a word at a time.
    int32_t Match(int32_t s, int32_t p, int32_t limit) {
        int32_t m = 0;
        while (m < limit) {
            work++;
            int32_t a = s + m, b = p + m;
            if (pix[a] != pix[b]) return m;
            int32_t runA = rest[a], runB = rest[b];
            if (runA != runB) return m + (runA < runB ? runA : runB);
            if (runA >= 8) {
                m += runA;
                continue;
            }
            uint64_t diff = Word(a) ^ Word(b);
            if (diff != 0) {
                m += __builtin_ctzll(diff) >> 3;
                return m < limit ? m : limit;
            }
            m += 8;
        }
        return limit;
    }

    const uint8_t* pix;
    int32_t n;
    int64_t allowance;
    int64_t work = 0;
    int32_t shift = 0;
    int32_t* rest = nullptr;       // pixels equal to pix[i] from i on
    int32_t* ends = nullptr;       // per bucket: its earliest and latest position
    int32_t* previous = nullptr;   // per chained position: the one before in its bucket
    int32_t* next = nullptr;       // per chained position: the one after in its bucket
    int32_t best = 0;
    int32_t foundAt = -1;
    int32_t foundSource = 0;
};

// The walk over the pixels, steps in their designed order. -1 when the
// search gave up.
int64_t WriteCodes(const uint8_t* pixels, int32_t n, uint8_t* out, MatchSearch& search) {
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
        int32_t longest = search.Longest(p);
        bool copy = longest > kLongMatch;
        if (!copy) {
            int32_t run = EqualRun(pixels, n, p, kMaxFill);
            if (run >= kMinRun) {
                writer.Flush(p);
                writer.Fill(run, pixels[p]);
                p += run;
                continue;
            }
            copy = search.WindowMatch(p);
        }
        if (search.GaveUp()) return -1;
        if (copy) {
            // The longest earlier match, and on a tie the first start.
            // Capped only after the choice, as designed.
            int32_t length = longest;
            int32_t source = search.Source(p, length);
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
    return writer.size;
}

int64_t EncodeWithSuffixArray(const uint8_t* pixels, int32_t n, uint8_t* out) {
    int64_t blocks = n / kBlock + 1;
    int64_t work = SuffixArrayScratch(n, 255);
    int64_t groups = Arena::Size(4 * (int64_t)n);
    if (groups > work) work = groups;
    Arena arena((size_t)(5 * Arena::Size(4 * ((int64_t)n + 1)) + 3 * Arena::Size(4 * blocks) + work));
    if (!arena.Ok()) return -1;

    int32_t* sa = arena.Ints(n);
    int32_t* rank = arena.Ints(n);
    int32_t* lcp = arena.Ints((int64_t)n + 1);
    int32_t* previous = arena.Ints(n);
    int32_t* spare = arena.Ints(n);
    RankIndex ranks{sa, lcp, n, arena.Ints(blocks), arena.Ints(blocks), arena.Ints(blocks)};
    if (!ranks.lcpDown) return -1;

    if (!BuildSuffixArray<uint8_t>(pixels, n, 255, sa, arena)) return -1;
    for (int32_t r = 0; r < n; r++) rank[sa[r]] = r;
    BuildLcp(pixels, n, sa, rank, lcp);
    int32_t* lastOfGroup = arena.Ints(n);
    if (!lastOfGroup) return -1;
    BuildPrefixChains(n, rank, lcp, previous, spare, lastOfGroup);
    ranks.Build();
    SuffixSearch search(rank, previous, ranks);
    return WriteCodes(pixels, n, out, search);
}

// -1 when memory runs out, -2 when the work allowance runs out (a negative
// allowance means none).
int64_t EncodeWithChains(const uint8_t* pixels, int32_t n, uint8_t* out, int64_t allowance) {
    int64_t buckets = 256;   // at most, for n chained positions
    while (buckets < n) buckets *= 2;
    Arena arena((size_t)(Arena::Size((int64_t)n + 8) + 3 * Arena::Size(4 * (int64_t)n) + Arena::Size(8 * buckets)));
    uint8_t* padded = arena.Bytes((int64_t)n + 8);
    if (!padded) return -1;
    std::memcpy(padded, pixels, (size_t)n);
    std::memset(padded + n, 0, 8);
    HashedSearch search(padded, n, allowance < 0 ? INT64_MAX : allowance);
    if (!search.Build(arena)) return -1;
    int64_t size = WriteCodes(pixels, n, out, search);
    return size < 0 ? -2 : size;
}
}

int64_t BtmMaxSize(int32_t pixelCount) {
    return kBtmHeaderSize + 2 * (int64_t)(pixelCount > 0 ? pixelCount : 0);
}

int64_t EncodeBtmCodes(const uint8_t* pixels, int32_t count, uint8_t* out, BtmSearch search) {
    if (count <= 0) return 0;
    if (search == kBtmSearchSuffixArray) return EncodeWithSuffixArray(pixels, count, out);
    if (search == kBtmSearchChains) {
        int64_t size = EncodeWithChains(pixels, count, out, -1);
        return size < 0 ? -1 : size;
    }
    // Past this much work the suffix array is the cheaper way: what was spent
    // is lost, so the allowance stays near the cost of building it.
    int64_t size = EncodeWithChains(pixels, count, out, 8 * (int64_t)count + 4096);
    if (size == -2) size = EncodeWithSuffixArray(pixels, count, out);
    return size;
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

bool SaveBtm(const Bitmap& bitmap, FileContext* files, const char* fileName) {
    if (!bitmap.pixels) return false;
    int64_t capacity = BtmMaxSize(bitmap.width * bitmap.height);
    uint8_t* bytes = (uint8_t*)std::malloc((size_t)capacity);
    if (!bytes) return false;
    int64_t size = EncodeBtm(bitmap, bytes);
    bool ok = false;
    if (size >= 0) {
        FileWriter writer(files);
        if (writer.Open(fileName, false)) {
            writer.WriteBytes(bytes, (int32_t)size);
            ok = writer.Close();
        }
    }
    std::free(bytes);
    return ok;
}
