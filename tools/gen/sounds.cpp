// placeholder until the synthesized sounds land
#include "sounds.h"
bool GenerateSounds(const std::string&) { return true; }
