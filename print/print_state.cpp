/*
 * Keeps one global printing record; a reset leaves Layout null.
 */
#include "print/print.h"

PrintStateRecord PrintState;

void ResetPrintState() { PrintState = PrintStateRecord{}; }
