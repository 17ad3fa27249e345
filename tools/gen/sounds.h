// The generator's sounds and music.
#pragma once
#include <string>

// Writes every sound and the music of the game under DataDir.
bool GenerateSounds(const std::string& DataDir);
