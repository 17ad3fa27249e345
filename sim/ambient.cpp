#include "ambient.h"
void GameTimer64(void) {}
void GameTimer1s(void) {}
