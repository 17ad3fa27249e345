// A level as a picture: one colour a cell, before the loader makes the map
// of it. The loader, the level checker and the level editor share it, and
// the picture files it comes from and goes to.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct TLevelImage {
    int32_t Width, Height;
    // Width * Height colours, row by row from the top row, each red + 256 *
    // green + 65536 * blue (map_colours.h); owned by whoever filled it.
    int32_t* Colours;
};

// The colour at column C, row R (row 0 at the top); both inside the picture.
inline int32_t& LevelColour(const TLevelImage& Image, int32_t C, int32_t R)
{
    return Image.Colours[(int64_t)R * Image.Width + C];
}

// The largest level the game reads, and the most lifts and spawn places it
// may mark. A hand-made level is a few hundred cells a side; these leave a
// hundred times that room, and keep the game's memory for the largest level
// under 100 MB and its loading under a second. Anything past them is a
// damaged or hostile file, refused before anything is allocated for it.
enum {
    MaxLevelSide = 16384,
    MaxLevelCells = 8 * 1024 * 1024,
    MaxLevelFileBytes = 48 * 1024 * 1024,   // a 32-bit BMP of the most cells, with room to spare
    MaxLevelLifts = 1024,
    MaxLevelSpawnPoints = 65536,
};

// A picture of Width by Height cells is not empty and within the limits.
inline bool LevelSizeFits(int64_t Width, int64_t Height)
{
    return Width > 0 && Height > 0 && Width <= MaxLevelSide && Height <= MaxLevelSide &&
           Width * Height <= MaxLevelCells;
}
// False, with the reason in LevelError ("Name: reason"), when it is not.
bool LevelSizeAllowed(int64_t Width, int64_t Height, const char* Name);

// Reads a picture from the bytes of its file into Image (which must be
// empty): a BMP (24- and 32-bit as they are; 1-, 4- and 8-bit with a palette,
// plain or run-length coded), a PNG of any kind, or a TGA (known by Name
// ending in ".tga": true colour, colour-mapped or grey, plain or run-length
// coded). Colours must be exact, so lossy pictures (JPEG), 16-bit colours and
// transparent pixels are refused. False, with Image left empty and the
// reason in LevelError ("Name: reason"), for a damaged, cut, foreign or
// oversized file; its size is checked before anything is allocated for it.
bool ReadLevelImage(const uint8_t* Bytes, size_t Size, const char* Name, TLevelImage& Image);

// Reads the file at Path once: its picture into Image (which must be empty)
// and the CRC-32 of its bytes (zlib's, naming the level in a recording) into
// Crc. False as ReadLevelImage, with "file not found" and the like.
bool ReadLevelFile(const char* Path, TLevelImage& Image, uint32_t* Crc);
// The same, handing back the file's bytes as well (the caller frees *Bytes;
// nullptr when the file was refused), to keep a copy of them.
bool ReadLevelFileKeeping(const char* Path, TLevelImage& Image, uint32_t* Crc, uint8_t** Bytes, size_t* Size);
// The CRC-32 a level's bytes are known by.
uint32_t LevelBytesCrc(const uint8_t* Bytes, size_t Size);

// The bytes of a picture file of Image, by Name's ending: ".png" a PNG (8-bit
// RGB), ".bmp" a 24-bit BMP (bottom-up, as the data generator writes it).
// Only the bytes: the caller writes them, and frees *Bytes. False, with the
// reason in LevelError, for another ending or a picture past the limits.
bool WriteLevelImage(const TLevelImage& Image, const char* Name, uint8_t** Bytes, size_t* Size);

// Frees the colours and leaves Image empty.
void FreeLevelImage(TLevelImage& Image);
// Hands the memory of large blocks freed back to the system, where the C
// library would keep it: after a picture's bytes or colours are done with.
void GiveBackMemory(void);
