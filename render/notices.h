// Short notices of what became of the player's files, on the screens where
// it matters, in the plain words standard error used at that moment: under
// the best-runs table when the run shown in it could not be kept, and on the
// difficulty choice when the best runs were damaged or cannot be read. A
// replay shows none: it keeps nothing by design.
#pragma once

void DrawRunsTableNotice(void);     // runs_table.cpp, under the table
void DrawChoiceNotice(void);        // screens.cpp, under the difficulties
