// Shared by the fuzz targets: a scratch folder to work in, and the input
// written out as a file, since every reader here reads files.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::string ScratchFolder;

// The folder goes when the run ends normally; after a crash it stays for a look.
inline void RemoveScratch(void)
{
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder, ignored);
}

// Makes a fresh folder under /tmp with the sub-folder Sub (may be empty) and
// moves into it: the game reads its Data/ tree from the working folder.
inline void EnterScratch(const char* Tag, const char* Sub)
{
    std::string pattern = std::string("/tmp/nightshaft-fuzz-") + Tag + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0)
        abort();
    ScratchFolder = pattern;
    atexit(RemoveScratch);
    std::error_code failed;
    if (Sub[0] != 0 && !std::filesystem::create_directories(Sub, failed))
        abort();
}

inline void WriteInput(const char* Path, const uint8_t* Data, size_t Size)
{
    FILE* f = fopen(Path, "wb");
    if (f == nullptr)
        abort();
    if (Size > 0 && fwrite(Data, 1, Size, f) != Size)
        abort();
    fclose(f);
}
