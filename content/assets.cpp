#include "assets.h"
bool GameInitFailed = false;
void GameInit(void) {}
