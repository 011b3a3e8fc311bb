// The plain image cache writer, one step after the other as described.
#include "tests/BtmReferenceEncoder.h"

#include "graphics/Bitmap.h"
#include "graphics/Surface.h"

namespace {
// Encodes pixels greedily: at each position Run tries a zero run, a long earlier match, a fill run
// and a window match, in that order, and otherwise adds one pixel to a pending literal. That
// literal is the range given by literalStart and literalLength, and it ends at the current
// position. It must be flushed before another code is written, and literalStart moved up
// afterwards, or pixels would come out in the wrong order. The two functions after the struct
// return the codes alone or behind a file header.
struct Encoder {
    const uint8_t* pix;
    int32_t n;
    std::vector<uint8_t> out;
    int32_t literalStart = 0;
    int32_t literalLength = 0;

    void Flush() {
        if (literalLength > 0) {
            int32_t L = literalLength;
            if (L <= 16) {
                out.push_back((uint8_t)(((L - 1) << 4) | 5));
            } else {
                // Longer literals store the low 4 bits of the length, then the high 8: 17 gives
                // 0x10 0x01 and 4095 gives 0xF0 0xFF.
                out.push_back((uint8_t)(((L & 15) << 4) | 0));
                out.push_back((uint8_t)(L >> 4));
            }
            for (int32_t i = 0; i < L; i++) out.push_back(pix[literalStart + i]);
        }
        literalLength = 0;
    }

    // Match between the pixels from s and those from p, up to the end of the image.
    int32_t Match(int32_t s, int32_t p) const {
        // Since s is below p, the bound on p also keeps s + m inside the image. The match may run
        // on past p, as it does within a run of equal pixels.
        int32_t m = 0;
        while (p + m < n && pix[s + m] == pix[p + m]) m++;
        return m;
    }

    // Step 5; returns the new position.
    int32_t AbsoluteCopy(int32_t p) {
        int32_t best = 0;
        int32_t bestS = 0;
        for (int32_t s = 0; s < p; s++) {
            int32_t m = Match(s, p);
            // Strictly greater keeps the earliest of equally long matches, and lengths are
            // compared before the cap. The caller must already know that a match exists: with none
            // the length would be 0 and Run would never advance.
            if (m > best) {
                best = m;
                bestS = s;
            }
        }
        int32_t length = best > 4095 ? 4095 : best;
        out.push_back((uint8_t)(((length & 15) << 4) | 2));
        uint32_t s = (uint32_t)bestS;
        out.push_back((uint8_t)s);
        out.push_back((uint8_t)(s >> 8));
        out.push_back((uint8_t)(s >> 16));
        out.push_back((uint8_t)(s >> 24));
        out.push_back((uint8_t)(length >> 4));
        return p + length;
    }

    void Run() {
        int32_t p = 0;
        while (p < n) {
            // 1: zero run.
            int32_t zeros = 0;
            while (p + zeros < n && pix[p + zeros] == 0) zeros++;
            if (zeros >= 4) {
                Flush();
                // A longer run is split: 5000 zeros give a code for 4095, and the next pass writes
                // the other 905.
                int32_t count = zeros > 4095 ? 4095 : zeros;
                out.push_back((uint8_t)(((count & 15) << 4) | 1));
                out.push_back((uint8_t)(count >> 4));
                p += count;
                literalStart = p;
                continue;
            }
            // 2: an earlier match of more than 20 pixels.
            bool longMatch = false;
            for (int32_t s = 0; s < p && !longMatch; s++) {
                if (pix[s] == pix[p] && Match(s, p) > 20) longMatch = true;
            }
            if (longMatch) {
                Flush();
                p = AbsoluteCopy(p);
                literalStart = p;
                continue;
            }
            // 3: fill run.
            int32_t equal = 0;
            while (p + equal < n && pix[p + equal] == pix[p]) equal++;
            if (equal >= 4) {
                Flush();
                // Four bits hold the count less 4, so one fill covers 4 to 19 pixels; 30 equal
                // pixels become fills of 19 and 11.
                int32_t count = equal > 19 ? 19 : equal;
                out.push_back((uint8_t)(((count - 4) << 4) | 4));
                out.push_back(pix[p]);
                p += count;
                literalStart = p;
                continue;
            }
            // 4: a match of 6 or more in the window, ending at or before p.
            bool found = false;
            int32_t from = p - 65535 > 0 ? p - 65535 : 0;
            for (int32_t s = from; s <= p - 1; s++) {
                int32_t m = 0;
                while (s + m < p && p + m < n && pix[s + m] == pix[p + m]) m++;
                if (m >= 6) found = true;
                // A match of 20 has already set found, so stopping here only saves time.
                // AbsoluteCopy searches again from position 0, so the source it picks may lie
                // before the window or overlap p.
                if (m >= 20) break;
            }
            if (found) {
                Flush();
                p = AbsoluteCopy(p);
                literalStart = p;
                continue;
            }
            // 6: literal.
            literalLength++;
            p++;
            // 4095 is the largest length that fits the 12 bits Flush writes.
            if (literalLength == 4095) {
                Flush();
                literalStart = p;
            }
        }
        Flush();
    }
};
}

std::vector<uint8_t> ReferenceEncodeBtmCodes(const uint8_t* pixels, int32_t count) {
    Encoder e{pixels, count, {}};
    e.Run();
    return e.out;
}

std::vector<uint8_t> ReferenceEncodeBtm(const Bitmap& bitmap) {
    std::vector<uint8_t> out;
    // Values are written low byte first.
    auto put32 = [&](int32_t v) {
        for (int32_t k = 0; k < 4; k++) out.push_back((uint8_t)((uint32_t)v >> (8 * k)));
    };
    put32(114);
    put32(bitmap.width);
    put32(bitmap.height);
    for (int32_t i = 0; i < 256; i++) {
        int32_t red, green, blue;
        // Unpacking through the owner makes the stored palette 5-6-5 whatever layout the surface
        // uses, so the bitmap needs an owner here.
        bitmap.owner->UnpackColour(bitmap.palette[i], &red, &green, &blue);
        uint16_t c = (uint16_t)(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
        out.push_back((uint8_t)c);
        out.push_back((uint8_t)(c >> 8));
    }
    std::vector<uint8_t> codes = ReferenceEncodeBtmCodes(bitmap.pixels, bitmap.width * bitmap.height);
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}
