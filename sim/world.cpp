// placeholder: filled by the world-state work
#include "world.h"
