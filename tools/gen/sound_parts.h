// The generator's sound units, as sounds.cpp calls them. Each writes its
// files under the Data folder given and answers whether all were written.
#pragma once
#include <string>

bool WriteZombieVoices(const std::string& SoundDir);   // alert, reaction, death
bool WriteVoiceLines(const std::string& SoundDir);     // the player's spoken lines
bool WriteAttackLoop(const std::string& Path);         // the boss-fight loop
bool WriteGameMusic(const std::string& Path);          // the background music
