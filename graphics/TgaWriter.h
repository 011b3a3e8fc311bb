// The photograph writer: a surface's whole colour buffer as a 24-bit TGA.
#pragma once

class FileContext;
class Surface;

// Writes an uncompressed 24-bit top-to-bottom TGA through the file writer
// (game gives the base directory; nullptr in tools). False when the file
// cannot be created or written, or the surface has no pixels.
bool SaveTga(const Surface& surface, FileContext* files, const char* fileName);
