// Decoder of the BTM picture form: header, 5-6-5 palette, code stream.
#include "graphics/BtmReader.h"

#include <cstring>

#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/Surface.h"

namespace {
// Rebuilds a bitmap from a BTM stream. ReadBtm checks the header, allocates the image and converts
// the palette, then DecodeCodes fills the pixels in order, with copies drawing on what is already
// decoded. The reader's position is the shared state, so fields must be read in exactly the stored
// order. These numbers are the low four bits of a code byte; CodeWriter writes the same values as
// plain numbers, so both sides must change together.
enum BtmOperation {
    kLongLiteral = 0,
    kZeroRun = 1,
    kAbsoluteCopy = 2,
    kBackReference = 3,
    kFillRun = 4,
    kShortLiteral = 5,
};

// Palette entries are stored as 5-6-5 whatever the surface; convert them.
uint16_t ConvertColour(const Surface* owner, uint16_t stored) {
    if (!owner) return stored;
    // Each channel is widened to 8 bits with its low bits zero: stored 0xFFFF gives 248, 252, 248.
    int32_t red = ((stored >> 11) & 31) << 3;
    int32_t green = ((stored >> 5) & 63) << 2;
    int32_t blue = (stored & 31) << 3;
    return owner->PackColour(red, green, blue);
}

// Runs codes until total pixels exist. Every code is checked against the
// bytes left in the stream and the pixels left in the image before it acts.
bool DecodeCodes(FileReader& reader, uint8_t* pixels, int32_t total) {
    int32_t at = 0;
    while (at < total) {
        if (reader.BytesLeft() < 1) return false;
        uint8_t code = reader.ReadU8();
        int32_t op = code & 15;
        int32_t n = code >> 4;
        int32_t count = 0;
        switch (op) {
        case kLongLiteral:
        case kZeroRun:
            if (reader.BytesLeft() < 1) return false;
            // The nibble holds the low four bits and the next byte the rest, at most 15 + 16 * 255
            // = 4095. Bytes 0x31, 0x02 mean operation 1 with 3 + 32 = 35 zeros. A count of 0
            // passes and writes nothing, but the loop still ends because each code uses up stream
            // bytes.
            count = n + 16 * reader.ReadU8();
            if (count > total - at) return false;
            if (op == kZeroRun) {
                std::memset(pixels + at, 0, (size_t)count);
            } else {
                if (reader.BytesLeft() < count) return false;
                reader.ReadBytes(pixels + at, count);
            }
            break;
        case kAbsoluteCopy: {
            if (reader.BytesLeft() < 5) return false;
            int32_t source = reader.ReadS32();
            count = n + 16 * reader.ReadU8();
            // Only the start must lie before at; the copy may run on into pixels it has just
            // written. With nothing decoded yet, no source is valid.
            if (count > total - at || source < 0 || source >= at) return false;
            // Forward, one byte at a time: an overlapping source repeats a pattern.
            for (int32_t i = 0; i < count; i++) pixels[at + i] = pixels[source + i];
            break;
        }
        // CodeWriter never emits this form, but the decoder accepts it. It copies 5 to 20 pixels:
        // after 7 9, distance 2 and n = 0 append 7 9 7 9 7.
        case kBackReference: {
            if (reader.BytesLeft() < 2) return false;
            int32_t distance = reader.ReadU16();
            count = n + 5;
            if (count > total - at || distance < 1 || distance > at) return false;
            const uint8_t* from = pixels + at - distance;
            for (int32_t i = 0; i < count; i++) pixels[at + i] = from[i];
            break;
        }
        case kFillRun: {
            if (reader.BytesLeft() < 1) return false;
            uint8_t value = reader.ReadU8();
            count = n + 4;
            if (count > total - at) return false;
            std::memset(pixels + at, value, (size_t)count);
            break;
        }
        case kShortLiteral:
            count = n + 1;
            if (count > total - at || reader.BytesLeft() < count) return false;
            reader.ReadBytes(pixels + at, count);
            break;
        default:
            return false;
        }
        at += count;
    }
    return true;
}
}

bool ReadBtm(Bitmap& bitmap, FileReader& reader) {
    if (reader.ReadS32() != kBtmMagic) return false;
    int32_t width = reader.ReadS32();
    int32_t height = reader.ReadS32();
    bitmap.Clear();
    // Bounding both sides first keeps width * height within int32_t: at most 4096 * 4096 =
    // 16777216.
    if (width < 1 || width > kBtmMaxSide || height < 1 || height > kBtmMaxSide) return false;
    // The palette takes 256 two-byte entries; a stream too short for it is refused before anything
    // is allocated.
    if (reader.BytesLeft() < 512) return false;

    int32_t total = width * height;
    bitmap.pixels = (uint8_t*)HeapAlloc((size_t)total);
    bitmap.palette = (uint16_t*)HeapAlloc(256 * sizeof(uint16_t));
    if (!bitmap.pixels || !bitmap.palette) {
        bitmap.Clear();
        return false;
    }
    bitmap.width = bitmap.displayWidth = width;
    bitmap.height = bitmap.displayHeight = height;
    for (int32_t i = 0; i < 256; i++) bitmap.palette[i] = ConvertColour(bitmap.owner, reader.ReadU16());

    if (!DecodeCodes(reader, bitmap.pixels, total)) {
        // Drops the partly decoded picture, so a caller never sees half an image.
        bitmap.Clear();
        return false;
    }
    return true;
}
