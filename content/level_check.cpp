#include "level_check.h"

#include <stdarg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lang.h"
#include "level.h"
#include "map_colours.h"

// ---------------------------------------------------------------- the words

// Every problem's text, in one place. Rows and columns count from 0 at the
// top left, as a paint program shows them.
static const char* const TextEmpty =
    N_("the picture is empty: a level needs at least one cell");
static const char* const TextTooLarge =
    N_("the picture is %d by %d pixels: a level is at most %d pixels a side and %d in all; make it smaller");
static const char* const TextNoStart =
    N_("no start (paint one pixel red, 255 0 0, where the player begins)");
static const char* const TextNoFloorUnderStart =
    N_("no floor under the start (column %d, row %d, counted from 0 at the top left): the player would fall out of "
    "the map; paint a wall below it in its column");
static const char* const TextTooManyLifts =
    N_("%d lifts: the game takes at most %d; the lift at column %d, row %d is the first too many");
static const char* const TextTooManySpawnPlaces =
    N_("%d spawn places: the game takes at most %d; the one at column %d, row %d is the first too many");
static const char* const TextOtherStart =
    N_("another start at column %d, row %d: only the last start (column %d, row %d) counts; paint this one over");
static const char* const TextOpenEdge =
    N_("the %s edge is open at column %d, row %d (open cells on it: %d): close the level with walls all round, or it "
    "looks like a void there");
static const char* const TextNotOnFloor =
    N_("%s at column %d, row %d is not in the row right above a floor: move it down onto one");
static const char* const TextNoHeadroom =
    N_("%s at column %d, row %d has a wall too close over it (open rows over it: %d): figures are 3 rows tall and "
    "jump, so leave 4 open rows over the floor where things stand");
static const char* const TextNoUpperStop =
    N_("the lift at column %d, row %d has no upper stop (127, 0, 55) above it in its column: its shaft would run to "
    "the top of the map; paint the upper stop straight above it");
static const char* const TextUnusedUpperStop =
    N_("the upper stop at column %d, row %d has no lift's lower stop below it in its column: no lift comes there; "
    "paint it straight above its lower stop");
static const char* const TextCabBlocked =
    N_("the cab of the lift at column %d, row %d meets a wall at column %d, row %d at its %s: leave it room, %d "
    "cells either side of the stop and %d rows over it");
static const char* const TextShaftBlocked =
    N_("the shaft of the lift at column %d, row %d meets a wall at column %d, row %d: cut a hole %d cells wide through "
    "every floor between its stops");
static const char* const TextSpawnCannotMeet =
    N_("zombies from the spawn place at column %d, row %d can never walk to where the player goes (walking, dropping, "
    "jumping about %d rows up, riding lifts): join its floor to the player's, or move it");
static const char* const TextSpawnTooNear =
    N_("the spawn place at column %d, row %d is %d columns from the start, and none lies more than %d columns to the "
    "side of the start within %d rows of it: zombies appear this near and reach the player at once; add spawn "
    "places further off");

// What a marked cell is called in a problem's text.
static const char* ThingName(TLevelMark Mark)
{
    switch (Mark) {
    case MarkStart:
        return TrUtf8(N_("the start"));
    case MarkAntidote:
        return TrUtf8(N_("the antidote"));
    case MarkWeapon:
        return TrUtf8(N_("the weapon"));
    case MarkMagazine:
        return TrUtf8(N_("the box of clips"));
    case MarkSpawnPoint:
        return TrUtf8(N_("the spawn place"));
    case MarkLiftAtBottom:
    case MarkLiftAtTop:
        return TrUtf8(N_("the lift's lower stop"));
    case MarkLiftStop:
        return TrUtf8(N_("the lift's upper stop"));
    default:
        return TrUtf8(N_("the cell"));
    }
}

// ---------------------------------------------------------------- the map as figures meet it

// A figure is 3 rows tall, stands on a floor under any of the three columns
// around its own, and a jump lifts its feet about 3 rows and carries it up to
// 3 columns on; it drops until a floor holds it.
enum {
    FigureRows = 3,
    JumpRows = 3,
    JumpColumns = 3,
    HeadroomRows = FigureRows + 1,  // and one more to jump
};

// A cell's flags, one byte a cell in the grid's order (column by column).
enum {
    FlagSolid = 1,          // a wall; outside the map counts as one too
    FlagFits = 2,           // a figure with its feet here is in no wall
    FlagHeld = 4,           // a floor under the figure holds it here
    FlagReach = 8,          // the player gets here
    FlagMeets = 16,         // a zombie from here gets where the player does
    FlagUpperStop = 32,     // an upper stop no lift has taken yet
    FlagSpawnLanding = 64,  // a zombie from a spawn place stands here first
};

struct TCheckLift {
    int32_t X, Y;           // the lower stop
    int32_t Top;            // the row of its upper stop, or LiftShaftTop when there is none
    bool HasUpperStop;
    bool Rode[2];           // the player has called it at its lower, its upper stop
};

// What the checks share while one picture is checked.
struct TCheck {
    const TLevelImage* Image;
    TLevelProblems* Out;
    int32_t W, H;
    uint8_t* Flags;
    uint16_t* Land;         // where a figure let go in a cell comes to stand (its row), for cells that fit
    int32_t* Queue;         // cells (column * H + row) still to look from
    int64_t QueueEnd;
    int32_t Starts, StartX, StartY;
    int32_t LiftMarks, SpawnMarks;
    int32_t ExtraLiftX, ExtraLiftY, ExtraSpawnX, ExtraSpawnY;
    TCheckLift Lifts[MaxLevelLifts];
    int32_t LiftCount;
    int32_t* Spawns;        // the first MaxLevelSpawnPoints spawn places, column * H + row
    int32_t SpawnCount;
};

static TCheck Check;

static void Add(int32_t Severity, int32_t C, int32_t R, const char* Format, ...) __attribute__((format(printf, 4, 5)));

static void Add(int32_t Severity, int32_t C, int32_t R, const char* Format, ...)
{
    TLevelProblems& out = *Check.Out;
    (Severity == ProblemError ? out.Errors : out.Warnings)++;
    if (out.Count >= LevelProblemCapacity)
        return;
    TLevelProblem& p = out.List[out.Count++];
    p.Severity = Severity;
    p.Column = C;
    p.Row = R;
    va_list args;
    va_start(args, Format);
    vsnprintf(p.Text, sizeof p.Text, TrUtf8(Format), args);
    va_end(args);
}

static int64_t CellIndex(int32_t C, int32_t R)
{
    return (int64_t)C * Check.H + R;
}

static bool Inside(int32_t C, int32_t R)
{
    return (uint32_t)C < (uint32_t)Check.W && (uint32_t)R < (uint32_t)Check.H;
}

static bool Has(int32_t C, int32_t R, uint8_t Flag)
{
    return Inside(C, R) && (Check.Flags[CellIndex(C, R)] & Flag) != 0;
}

static bool Solid(int32_t C, int32_t R)
{
    return !Inside(C, R) || (Check.Flags[CellIndex(C, R)] & FlagSolid) != 0;
}

static bool Fits(int32_t C, int32_t R)
{
    return Has(C, R, FlagFits);
}

// A figure fits here and a floor holds it: a place to stand.
static bool Stands(int32_t C, int32_t R)
{
    return Inside(C, R) && (Check.Flags[CellIndex(C, R)] & (FlagFits | FlagHeld)) == (FlagFits | FlagHeld);
}

// The first wall among the Rows rows over (C, R), as rows up; 0 when none.
static int32_t WallOver(int32_t C, int32_t R, int32_t Rows)
{
    for (int32_t k = 1; k <= Rows; k++)
        if (Solid(C, R - k))
            return k;
    return 0;
}

// ---------------------------------------------------------------- reading the marks

// One pass over the picture, row by row as the loader reads it: the walls,
// the starts, the lifts with their upper stops, the spawn places.
static bool ReadMarks(void)
{
    const int32_t w = Check.W, h = Check.H;
    Check.Flags = (uint8_t*)calloc((size_t)w * (size_t)h, 1);
    int32_t* stopAbove = (int32_t*)malloc((size_t)w * sizeof(int32_t));
    Check.Spawns = (int32_t*)malloc((size_t)MaxLevelSpawnPoints * sizeof(int32_t));
    if (Check.Flags == nullptr || stopAbove == nullptr || Check.Spawns == nullptr) {
        free(stopAbove);
        return false;
    }
    for (int32_t c = 0; c < w; c++)
        stopAbove[c] = LiftShaftTop;
    for (int32_t r = 0; r < h; r++)
        for (int32_t c = 0; c < w; c++) {
            int32_t variant = 0;
            const int32_t colour = LevelColour(*Check.Image, c, r);
            switch (MarkOfColour(colour, variant)) {
            case MarkWall:
                Check.Flags[CellIndex(c, r)] |= FlagSolid;
                break;
            case MarkStart:
                Check.Starts++;
                Check.StartX = c;
                Check.StartY = r;
                break;
            case MarkLiftStop:
                SeeUpperStop(stopAbove, c, r);
                Check.Flags[CellIndex(c, r)] |= FlagUpperStop;
                break;
            case MarkLiftAtBottom:
            case MarkLiftAtTop:
                if (++Check.LiftMarks > MaxLevelLifts) {
                    if (Check.LiftMarks == MaxLevelLifts + 1)
                        Check.ExtraLiftX = c, Check.ExtraLiftY = r;
                    break;
                }
                Check.Lifts[Check.LiftCount++] = TCheckLift{c, r, stopAbove[c], HasUpperStop(stopAbove, c), {false, false}};
                break;
            case MarkSpawnPoint:
                if (++Check.SpawnMarks > MaxLevelSpawnPoints) {
                    if (Check.SpawnMarks == MaxLevelSpawnPoints + 1)
                        Check.ExtraSpawnX = c, Check.ExtraSpawnY = r;
                    break;
                }
                Check.Spawns[Check.SpawnCount++] = (int32_t)CellIndex(c, r);
                break;
            default:
                break;
            }
        }
    free(stopAbove);
    return true;
}

// ---------------------------------------------------------------- errors: what the game refuses

static void CheckErrors(void)
{
    if (Check.Starts == 0) {
        Add(ProblemError, -1, -1, TextNoStart);
    } else {
        bool floor = false;
        for (int32_t r = Check.StartY + 1; r < Check.H && !floor; r++)
            floor = Solid(Check.StartX, r);
        if (!floor)
            Add(ProblemError, Check.StartX, Check.StartY, TextNoFloorUnderStart, Check.StartX, Check.StartY);
    }
    if (Check.LiftMarks > MaxLevelLifts)
        Add(ProblemError, Check.ExtraLiftX, Check.ExtraLiftY, TextTooManyLifts, Check.LiftMarks, MaxLevelLifts,
            Check.ExtraLiftX, Check.ExtraLiftY);
    if (Check.SpawnMarks > MaxLevelSpawnPoints)
        Add(ProblemError, Check.ExtraSpawnX, Check.ExtraSpawnY, TextTooManySpawnPlaces, Check.SpawnMarks,
            MaxLevelSpawnPoints, Check.ExtraSpawnX, Check.ExtraSpawnY);
}

// ---------------------------------------------------------------- warnings: cells and lifts

static void CheckStarts(void)
{
    if (Check.Starts < 2)
        return;
    for (int32_t r = 0; r < Check.H; r++)
        for (int32_t c = 0; c < Check.W; c++)
            if (LevelColour(*Check.Image, c, r) == ColourPlayerStart && (c != Check.StartX || r != Check.StartY))
                Add(ProblemWarning, c, r, TextOtherStart, c, r, Check.StartX, Check.StartY);
}

// Each edge of the picture once, at its first open cell.
static void CheckEdges(void)
{
    const int32_t w = Check.W, h = Check.H;
    const struct {
        const char* Name;
        int32_t C, R, StepC, StepR, Count;
    } edges[] = {
        {N_("top"), 0, 0, 1, 0, w},
        {N_("bottom"), 0, h - 1, 1, 0, w},
        {N_("left"), 0, 0, 0, 1, h},
        {N_("right"), w - 1, 0, 0, 1, h},
    };
    for (const auto& e : edges) {
        int32_t open = 0, firstC = 0, firstR = 0;
        for (int32_t k = 0; k < e.Count; k++) {
            const int32_t c = e.C + k * e.StepC, r = e.R + k * e.StepR;
            if (!Solid(c, r) && open++ == 0)
                firstC = c, firstR = r;
        }
        if (open > 0)
            Add(ProblemWarning, firstC, firstR, TextOpenEdge, TrUtf8(e.Name), firstC, firstR, open);
    }
}

// Pickups and spawn places lie in the row right above a floor, and things
// stand with room over them.
static void CheckThings(void)
{
    for (int32_t r = 0; r < Check.H; r++)
        for (int32_t c = 0; c < Check.W; c++) {
            int32_t variant = 0;
            const TLevelMark mark = MarkOfColour(LevelColour(*Check.Image, c, r), variant);
            const bool pickup = mark == MarkAntidote || mark == MarkWeapon || mark == MarkMagazine;
            if (!pickup && mark != MarkSpawnPoint && mark != MarkStart)
                continue;
            if (mark != MarkStart && !Solid(c, r + 1))
                Add(ProblemWarning, c, r, TextNotOnFloor, ThingName(mark), c, r);
            const int32_t wall = WallOver(c, r, HeadroomRows - 1);
            if (wall > 0)
                Add(ProblemWarning, c, r, TextNoHeadroom, ThingName(mark), c, r, wall - 1);
        }
}

// The first wall in columns X - half .. X + half, rows From .. To; false when none.
static bool WallInShaft(int32_t X, int32_t From, int32_t To, int32_t& C, int32_t& R)
{
    const int32_t half = LiftCabColumns / 2;
    for (R = From; R <= To; R++)
        for (C = X - half; C <= X + half; C++)
            if (Solid(C, R))
                return true;
    return false;
}

static void CheckLiftStop(const TCheckLift& L, int32_t Stop, TLevelMark Mark, const char* Which)
{
    if (!Solid(L.X, Stop + 1))
        Add(ProblemWarning, L.X, Stop, TextNotOnFloor, ThingName(Mark), L.X, Stop);
    int32_t c = 0, r = 0;
    if (WallInShaft(L.X, Stop - (LiftCabRows - 1), Stop, c, r))
        Add(ProblemWarning, L.X, Stop, TextCabBlocked, L.X, L.Y, c, r, TrUtf8(Which), LiftCabColumns / 2,
                LiftCabRows - 1);
}

// Both stops in one column, the cab's room at each, and the shaft open
// between the upper stop's floor and the cab's room at the lower stop.
static void CheckLifts(void)
{
    for (int32_t i = 0; i < Check.LiftCount; i++) {
        const TCheckLift& l = Check.Lifts[i];
        CheckLiftStop(l, l.Y, MarkLiftAtBottom, N_("lower stop"));
        if (!l.HasUpperStop) {
            Add(ProblemWarning, l.X, l.Y, TextNoUpperStop, l.X, l.Y);
            continue;
        }
        Check.Flags[CellIndex(l.X, l.Top)] &= (uint8_t)~FlagUpperStop;
        CheckLiftStop(l, l.Top, MarkLiftStop, N_("upper stop"));
        int32_t floorBottom = l.Top;
        while (floorBottom + 1 < l.Y && Solid(l.X, floorBottom + 1))
            floorBottom++;
        int32_t c = 0, r = 0;
        if (WallInShaft(l.X, floorBottom + 1, l.Y - LiftCabRows, c, r))
            Add(ProblemWarning, l.X, l.Y, TextShaftBlocked, l.X, l.Y, c, r, LiftCabColumns);
    }
    for (int32_t c = 0; c < Check.W; c++)
        for (int32_t r = 0; r < Check.H; r++)
            if (Check.Flags[CellIndex(c, r)] & FlagUpperStop)
                Add(ProblemWarning, c, r, TextUnusedUpperStop, c, r);
}

// ---------------------------------------------------------------- warnings: where zombies come from

// The spawner's own rule: a spawn place it prefers lies far to the side of the
// player and at about his height.
static bool FarFromStart(int32_t C, int32_t R)
{
    return abs(C - Check.StartX) > SpawnFarX && abs(R - Check.StartY) < SpawnNearY;
}

// With no spawn place the spawner prefers from the start, it takes any, and
// the near ones bring zombies onto the player as the game begins.
static void CheckSpawnDistances(void)
{
    for (int32_t i = 0; i < Check.SpawnCount; i++)
        if (FarFromStart(Check.Spawns[i] / Check.H, Check.Spawns[i] % Check.H))
            return;
    for (int32_t i = 0; i < Check.SpawnCount; i++) {
        const int32_t c = Check.Spawns[i] / Check.H, r = Check.Spawns[i] % Check.H;
        if (abs(c - Check.StartX) <= SpawnFarX && abs(r - Check.StartY) < SpawnNearY)
            Add(ProblemWarning, c, r, TextSpawnTooNear, c, r, abs(c - Check.StartX), (int32_t)SpawnFarX,
                (int32_t)SpawnNearY - 1);
    }
}

// The flags a figure needs, and where it lands from each cell it fits in:
// a column at a time, from the bottom up.
static bool MeasureFigures(void)
{
    const int32_t w = Check.W, h = Check.H;
    Check.Land = (uint16_t*)malloc((size_t)w * (size_t)h * sizeof(uint16_t));
    if (Check.Land == nullptr)
        return false;
    int64_t standing = 0;
    for (int32_t c = 0; c < w; c++)
        for (int32_t r = h - 1; r >= 0; r--) {
            uint8_t& flags = Check.Flags[CellIndex(c, r)];
            if (!Solid(c, r) && !Solid(c, r - 1) && !Solid(c, r - 2))
                flags |= FlagFits;
            if (Solid(c - 1, r + 1) || Solid(c, r + 1) || Solid(c + 1, r + 1))
                flags |= FlagHeld;
            // Not held, it drops a row, and a cell it fits in has none of the three walls under it.
            Check.Land[CellIndex(c, r)] = (uint16_t)((flags & FlagHeld) || r + 1 >= h ? r : Check.Land[CellIndex(c, r + 1)]);
            standing += (flags & (FlagFits | FlagHeld)) == (FlagFits | FlagHeld);
        }
    Check.Queue = (int32_t*)malloc((size_t)(standing > 0 ? standing : 1) * sizeof(int32_t));
    return Check.Queue != nullptr;
}

// A figure let go at (C, R): it comes to stand, and is marked with Flag
// there (and looked from, later) unless it was already.
static void Arrive(int32_t C, int32_t R, uint8_t Flag)
{
    if (!Fits(C, R))
        return;
    const int64_t at = CellIndex(C, Check.Land[CellIndex(C, R)]);
    if (Check.Flags[at] & Flag)
        return;
    Check.Flags[at] |= Flag;
    Check.Queue[Check.QueueEnd++] = (int32_t)at;
}

// Every place reachable on foot from those queued from Next on: a step
// aside, or a jump up and across, then a drop.
static void Walk(int64_t Next, uint8_t Flag)
{
    for (; Next < Check.QueueEnd; Next++) {
        const int32_t c = Check.Queue[Next] / Check.H, r = Check.Queue[Next] % Check.H;
        for (int32_t d = -1; d <= 1; d += 2) {
            Arrive(c + d, r, Flag);
            for (int32_t rise = 1; rise <= JumpRows && Fits(c, r - rise); rise++)
                for (int32_t k = 1; k <= JumpColumns && Fits(c + d * k, r - rise); k++)
                    Arrive(c + d * k, r - rise, Flag);
        }
    }
}

// A waiting lift takes the player who calls it from within reach of its
// stop in its row: from each stop he gets to, to the other.
static bool RideLifts(void)
{
    bool rode = false;
    const int32_t reach = (int32_t)LiftCallReach;
    for (int32_t i = 0; i < Check.LiftCount; i++) {
        TCheckLift& l = Check.Lifts[i];
        const int32_t stops[2] = {l.Y, l.Top};
        for (int32_t s = 0; s < 2; s++) {
            if (l.Rode[s])
                continue;
            for (int32_t c = l.X - reach; c <= l.X + reach && !l.Rode[s]; c++)
                l.Rode[s] = Has(c, stops[s], FlagReach);
            if (l.Rode[s]) {
                Arrive(l.X, stops[1 - s], FlagReach);
                rode = true;
            }
        }
    }
    return rode;
}

// Marks Meets on every standing place from which a zombie gets, on foot,
// to one already marked: backwards from where the player goes. Each place a
// figure is let go in lands on one standing place, so each is looked at
// once: the cells over a standing place it drops onto, and for each the
// places a step or a jump lead there from. Stops once every spawn place is known to meet.
static void WalkBack(int32_t Pending)
{
    for (int64_t next = 0; next < Check.QueueEnd && Pending > 0; next++) {
        const int32_t c = Check.Queue[next] / Check.H, r = Check.Queue[next] % Check.H;
        for (int32_t y = r; Fits(c, y) && (y == r || !Has(c, y, FlagHeld)); y--)
            for (int32_t d = -1; d <= 1; d += 2) {
                // From (c - d * k, y + rise), a step (rise 0, one column) or a jump arrives at (c, y).
                for (int32_t rise = 0; rise <= JumpRows; rise++)
                    for (int32_t k = 1; k <= (rise == 0 ? 1 : JumpColumns); k++) {
                        const int32_t fromC = c - d * k, fromR = y + rise;
                        if (!Stands(fromC, fromR) || Has(fromC, fromR, FlagMeets))
                            continue;
                        bool clear = true;
                        for (int32_t up = 1; up <= rise && clear; up++)
                            clear = Fits(fromC, fromR - up);
                        for (int32_t across = 1; across < k && clear; across++)
                            clear = Fits(fromC + d * across, y);
                        if (!clear)
                            continue;
                        const int64_t at = CellIndex(fromC, fromR);
                        Check.Flags[at] |= FlagMeets;
                        Check.Queue[Check.QueueEnd++] = (int32_t)at;
                        if (Check.Flags[at] & FlagSpawnLanding)
                            Pending--;
                    }
            }
    }
}

// Zombies that can never get where the player goes are lost to the game.
static void CheckSpawnReach(void)
{
    if (Check.SpawnCount == 0 || !MeasureFigures() || !Fits(Check.StartX, Check.StartY))
        return;
    Arrive(Check.StartX, Check.StartY, FlagReach);
    Walk(0, FlagReach);
    // A ride takes the player somewhere new to walk from, until none does.
    for (;;) {
        const int64_t before = Check.QueueEnd;
        if (!RideLifts())
            break;
        Walk(before, FlagReach);
    }
    // Where the player goes, zombies meet him.
    int32_t pending = 0;
    for (int64_t i = 0; i < Check.QueueEnd; i++)
        Check.Flags[Check.Queue[i]] |= FlagMeets;
    for (int32_t i = 0; i < Check.SpawnCount; i++) {
        const int32_t c = Check.Spawns[i] / Check.H, r = Check.Spawns[i] % Check.H;
        if (!Fits(c, r))
            continue;
        uint8_t& landing = Check.Flags[CellIndex(c, Check.Land[Check.Spawns[i]])];
        if (!(landing & (FlagMeets | FlagSpawnLanding)))
            pending++;
        landing |= FlagSpawnLanding;
    }
    WalkBack(pending);
    for (int32_t i = 0; i < Check.SpawnCount; i++) {
        const int32_t c = Check.Spawns[i] / Check.H, r = Check.Spawns[i] % Check.H;
        if (Fits(c, r) && !(Check.Flags[CellIndex(c, Check.Land[Check.Spawns[i]])] & FlagMeets))
            Add(ProblemWarning, c, r, TextSpawnCannotMeet, c, r, JumpRows);
    }
}

// ---------------------------------------------------------------- the checker

static void FreeCheck(void)
{
    free(Check.Flags);
    free(Check.Land);
    free(Check.Queue);
    free(Check.Spawns);
}

void CheckLevelImage(const TLevelImage& Image, TLevelProblems& Problems)
{
    Problems.Count = Problems.Errors = Problems.Warnings = 0;
    memset(&Check, 0, sizeof Check);
    Check.Image = &Image;
    Check.Out = &Problems;
    Check.W = Image.Width;
    Check.H = Image.Height;
    if (Image.Colours == nullptr || Image.Width <= 0 || Image.Height <= 0) {
        Add(ProblemError, -1, -1, TextEmpty);
        return;
    }
    if (!LevelSizeFits(Image.Width, Image.Height)) {
        Add(ProblemError, -1, -1, TextTooLarge, Image.Width, Image.Height, MaxLevelSide, MaxLevelCells);
        return;
    }
    if (!ReadMarks()) {
        FreeCheck();
        Add(ProblemError, -1, -1, N_("out of memory"));
        return;
    }
    CheckErrors();
    CheckStarts();
    CheckEdges();
    CheckThings();
    CheckLifts();
    if (Problems.Errors == 0) {
        CheckSpawnDistances();
        CheckSpawnReach();
    }
    FreeCheck();
}
