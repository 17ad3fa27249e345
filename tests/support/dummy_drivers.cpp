// Every test process runs SDL under its dummy drivers: no display and no sound
// card are needed, on a developer's machine or in CI.
#include <stdlib.h>

namespace {
struct TDummyDrivers {
    TDummyDrivers()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
} DummyDrivers;
}  // namespace
