#include "level.h"
void FreeLevel(void) {}
