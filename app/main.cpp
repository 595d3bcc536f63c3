#include "app/dexlo.h"
#include "platform/signals.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    plat::CatchSignals();
    return plat::RunProgram(argc, argv, RunDexlo);
}
