// The reload animation file and the small INI reader behind it.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "u_const.h"

// Copies the value of Key in Section of FileName into Out (at most Size bytes
// with the zero), or Default when the file, section or key is absent. Opens
// the file for each read and keeps nothing between reads.
void ReadIniString(const char* FileName, const char* Section, const char* Key, const char* Default, char* Out, size_t Size);

// Fills Weapon's reload frames from "Data/Weapons/ReloadAnimation.ini".
void LoadReloadFrames(TWeapon& Weapon);
