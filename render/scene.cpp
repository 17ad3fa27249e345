#include "scene.h"
void GameDraw(void) {}
