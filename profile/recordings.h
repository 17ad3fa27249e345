// Every game's recording, kept in the data folder under the date and time
// its program started, in the local time: "2024-05-01_21-04-13.demo", then
// "2024-05-01_21-04-13_2.demo" and on for more copies started in that
// second. The latest is also "last.demo", a second name of the same file (a
// symbolic link where the file system has no other). At each start the
// oldest are deleted beyond the KeptRecordings latest, except those a best
// run names (kept while its run is in the table, so that it can be watched
// again) and those another copy of the game is still writing.
#pragma once
#include <stddef.h>
#include <stdint.h>

enum {
    KeptRecordings = 20,
    RecordingNameLength = 32,   // "2024-05-01_21-04-13_9999.demo" and more
};

// Whether Text is a name a game's recording is kept under.
bool IsRecordingName(const char* Text, size_t Length);

// Makes this game's recording in the data folder under a name no other game
// has, names it last.demo too, and deletes the recordings past keeping. Path
// gets its path (PATH_MAX bytes), Name its name; the file stays claimed, so
// that no other copy deletes it, until the program ends. False when the file
// cannot be made: Path then names where it would have been (for the engine
// to name in its warning) and Name is empty.
bool StartRecording(char* Path, char* Name);
// Deletes the recordings past keeping, under the folder's lock; answers how
// many went. Nothing goes while the best runs cannot be read.
int32_t PruneRecordings(void);
// Lets go of this game's recording, as the program's end does (for tests).
void ReleaseRecording(void);
