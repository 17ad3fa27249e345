// The program entry; the start-up itself lives in startup.cpp, where tests see it.
#include "startup.h"

int main(int argc, char** argv)
{
    return GameMain(argc, argv);
}
