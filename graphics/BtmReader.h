// Decoder of the game's own compressed picture form (BTM).
#pragma once
#include <cstdint>

class Bitmap;
class FileReader;

const int32_t kBtmMagic = 114;
const int32_t kBtmHeaderSize = 524;   // magic, width, height, 256 colours
// Width and height a BTM may declare; anything else is damaged data.
const int32_t kBtmMaxSide = 4096;

// Decodes one image at the reader's position into the bitmap, whose owner
// surface gives the palette's pixel format. A wrong magic fails with the
// bitmap unchanged; any other damage (size out of range, an unknown
// operation, a code running past the image or copying from pixels not yet
// decoded, a stream that ends early) fails with the bitmap left empty.
bool ReadBtm(Bitmap& bitmap, FileReader& reader);
