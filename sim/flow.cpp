#include "flow.h"
void GameTick(void) {}
