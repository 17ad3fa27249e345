// The run among the best runs: put into the table the moment the game ends
// (by the statistics screen's first frame, since that writes the table and
// the tick must not), under the last name used, so quitting at once loses
// nothing; renamed when the player gives a name.
#pragma once
#include <stdint.h>

// Puts the ended run into the table and writes it; RunFiled becomes true,
// and NamingRun whether the run made the table, as the recording keeps it
// (a replay takes the recorded way, whatever this machine's table says).
void FileRun(void);
// The run's rank in this machine's table (0 the best), -1 when it is not in it.
int32_t RunRank(void);
// Gives the run the name typed (tidied; nothing left keeps the last name),
// writes the table and keeps the name for the next run; NamingRun ends.
void NameRun(const char* Typed);
// A new game: no run filed.
void ForgetRun(void);
