#include "app/dexlo.h"
#include "platform/system.h"

int main(int argc, char** argv) { return plat::RunProgram(argc, argv, RunDexlo); }
