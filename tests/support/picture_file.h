// A picture file (PNG, TGA, BMP: whatever SDL_image reads) as 32-bit pixels
// in the layout a test asks for; nullptr when it cannot be read. The caller
// frees the surface.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <string>

inline SDL_Surface* ReadPictureFile(const std::string& Path, uint32_t Format)
{
    SDL_Surface* raw = IMG_Load(Path.c_str());
    if (raw == nullptr)
        return nullptr;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(raw, Format, 0);
    SDL_FreeSurface(raw);
    return picture;
}
