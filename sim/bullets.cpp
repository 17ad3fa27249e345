// The bullets' flight. Each tick every bullet draws its step and flies
// BulletSubSteps sub-steps; at each it is tested against the zombies (until
// it has hit one this tick), then against the walls. A zombie hit ends the
// bullet at the end of the tick, a wall or the map's edge at once. What a hit
// does is the weapons' rule (BulletHitsZombie and BulletHitsWall, weapons.h).
//
// Two flights give the same world. The reference flight tests every sub-step
// against every zombie and the cell it lands in. The quick one (the broad
// phase, the open cell blocks and the float strides below) leaves out the
// tests that cannot succeed and the sub-steps in which nothing but the move
// can happen. It gives the reference world only while all of these hold:
//  1. Zombies do not move while bullets fly: a hit changes zombies' health,
//     mood, timers and palms, never an X or a Y, and no zombie comes or goes
//     (the dead leave in the zombie step, later in the tick). So each
//     zombie's feet, body box and head circle are worked out once a tick.
//  2. A sub-step test that misses (neither head nor body) draws no random
//     number and changes nothing; only a hit draws (BulletHitsZombie's head
//     roll, the blood, the chips).
//  3. The zombies are tested in the order of the list, and none once the
//     bullet has hit one this tick (BulletHitsZombie sets B.HitZombie). The
//     quick flight keeps that order among the zombies in reach.
//  4. The map changes only by a wall hit, and a wall hit ends the flight: for
//     one bullet's flight the map stands still. An open block found on the
//     way is kept for that flight only.
//  5. A zombie can be hit only within its reach around its feet: the body
//     box (ZombieBodyHalfWidth either side of the feet, ZombieBodyHalfHeight
//     up and down from a centre ZombieBodyCentreAbove above them) and the
//     head circle (ZombieHeadRadiusPixels round, centred straight above the
//     feet, ZombieHeadPixels above the figure's anchor, which is FigureAnchor
//     above the feet). The reaches below are worked out from these names, and
//     the build checks that they cover both shapes on every side.
//  6. The tests round (the box's centre and edges in float, the head's centre
//     and the bullet in float pixels) by far less than TestRounding near the
//     map, and far from it by less than the path's slack, which grows with
//     the coordinates.
//  7. A sub-step moves X to (float)(X + c * Step), with c = M_Cos(Angle) a
//     float and Step the long double step drawn for the tick (Y likewise with
//     M_Sin). The quick flight makes that very sum, or takes a float stride
//     that lands on the same float (TStride); the path's slack bounds how far
//     the rounded positions stray from the exact line.
//  8. IsWall is IsSolidCell(FloatCellOf(X), FloatCellOf(Y)): a cell off the
//     map is solid, and a point strictly inside a block of cells lies in one
//     of them however a coordinate on a border between two rounds.
//  9. A bullet whose position is not a finite number meets no zombie (every
//     comparison is false) and ends on its first sub-step, off the map.
// Both flights run in the floating-point environment set at start (fpu.h):
// rounding to nearest, long double in the x87 unit.
#include "bullets.h"

#include <math.h>

#include <cmath>
#include <cstring>

#include "fpu.h"    // GAME_SSE2 and its intrinsics
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "weapons.h"
#include "world.h"

enum {
    BulletSubSteps = 128,
};

// A point a head's radius or more away along either axis is outside the
// head, whatever the other axis: the engine's distance squares these very
// differences (taken in double, as here), and squares, sums and the root
// round monotonically, so it comes to the radius or more too. Asking it
// only within that square spares a call for nearly every test.
static inline bool NearHead(float PX, float PY, float HX, float HY)
{
    return fabs((double)PX - HX) < ZombieHeadRadiusPixels && fabs((double)PY - HY) < ZombieHeadRadiusPixels;
}

static inline bool HitsHead(float PX, float PY, float HX, float HY)
{
    return NearHead(PX, PY, HX, HY) && M_Distance(PX, PY, HX, HY) < ZombieHeadRadiusPixels;
}

bool InHead(float PX, float PY, float HX, float HY)
{
    return HitsHead(PX, PY, HX, HY);
}

// Zombies stand still while the bullets fly (assumption 1), so what the tests
// take from a zombie is worked out once a tick: the centre of its body box,
// and its head's centre in pixels. A float times TilePixels is exact in float
// as in long double.
struct TZombieMarks {
    float BodyY;
    float HeadX, HeadY;
};
static TZombieMarks Marks[ZombieCapacity];
// The feet of each zombie, side by side, for the broad phase's first look;
// room for three more, read (and then left out) by a look at four at once.
static float FeetX[ZombieCapacity + 3], FeetY[ZombieCapacity + 3];

static void MarkZombies(void)
{
    for (int32_t j = 0; j < ZombieCount; j++) {
        const TZombie& z = Zombies[j];
        const float headY = (float)((z.Y - FigureAnchor) * TilePixels - ZombieHeadPixels);
        Marks[j] = {ZombieBodyCentreY(z), z.X * TilePixels, headY};
        FeetX[j] = z.X;
        FeetY[j] = z.Y;
    }
}

static inline void TestZombie(TBullet& B, int32_t J, bool& Done)
{
    const TZombie& z = Zombies[J];
    const TZombieMarks& m = Marks[J];
    const bool body = InBox(ZombieBodyHalfHeight, ZombieBodyHalfWidth, m.BodyY, z.X, B.Y, B.X);
    const bool head = HitsHead(B.X * TilePixels, B.Y * TilePixels, m.HeadX, m.HeadY);
    if (!head && !body)
        return;
    BulletHitsZombie(B, J, head, body);
    Done = true;
}

static void TestZombies(TBullet& B, bool& Done)
{
    for (int32_t j = 0; j < ZombieCount && B.HitZombie == -1; j++)
        TestZombie(B, j, Done);
}

// A hit ends the bullet at the end of this tick, after its remaining sub-steps.
// The straightforward flight: every sub-step against every zombie.
static bool FlyBulletReference(TBullet& B, long double Step)
{
    bool done = false;
    const float c = M_Cos(B.Angle), s = M_Sin(B.Angle);
    for (int32_t i = 0; i < BulletSubSteps; i++) {
        B.X = (float)(B.X + c * Step);
        B.Y = (float)(B.Y + s * Step);
        TestZombies(B, done);
        if (IsWall(B.X, B.Y)) {
            BulletHitsWall(B);
            done = true;
            break;
        }
    }
    return done;
}

// ------------------------------------------------------------ broad phase
//
// By assumptions 1 to 3, a bullet need only be tested, at each sub-step,
// against the zombies it can reach there, in the order of the list; the hits,
// their order and every draw stay what the full test gives.

// Where a test can succeed, in tiles around a zombie's feet (up is -Y): the
// body box and the head circle (assumption 5), plus a margin for the
// rounding of those tests (assumption 6).
static constexpr double Larger(double A, double B)
{
    return A > B ? A : B;
}
static constexpr double HeadRadius = (double)ZombieHeadRadiusPixels / TilePixels;
static constexpr double HeadAbove = (double)FigureAnchor + (double)ZombieHeadPixels / TilePixels;
static constexpr double BodyTop = (double)ZombieBodyCentreAbove + ZombieBodyHalfHeight;
static constexpr double BodyBelow = ZombieBodyHalfHeight - (double)ZombieBodyCentreAbove;
static constexpr double ReachLeft = Larger(ZombieBodyHalfWidth, HeadRadius);
static constexpr double ReachRight = Larger(ZombieBodyHalfWidth, HeadRadius);
static constexpr double ReachUp = Larger(BodyTop, HeadAbove + HeadRadius);
static constexpr double ReachDown = Larger(BodyBelow, HeadRadius - HeadAbove);
static constexpr double TestRounding = 0.01;
// A zombie may change its size; the reach must follow, or the broad phase
// would drop hits the reference makes.
static_assert(ReachLeft >= ZombieBodyHalfWidth && ReachLeft >= HeadRadius, "the reach left misses a hit");
static_assert(ReachRight >= ZombieBodyHalfWidth && ReachRight >= HeadRadius, "the reach right misses a hit");
static_assert(ReachUp >= BodyTop && ReachUp >= HeadAbove + HeadRadius, "the reach up misses a hit");
static_assert(ReachDown >= BodyBelow && ReachDown >= HeadRadius - HeadAbove, "the reach down misses a hit");
static constexpr double SubSteps = BulletSubSteps;

// A zombie in reach of a bullet from sub-step First to Last (1..BulletSubSteps).
struct TTarget {
    int32_t Zombie;
    int32_t First, Last;
};

// The sub-steps i at which P0 + i * D may lie in [Lo, Hi]; false for none.
// PerD is 1 / D. Worked out in double: its rounding is far inside the margins.
static bool StepRange(double P0, double D, double PerD, double Lo, double Hi, double& First, double& Last)
{
    if (D == 0) {
        First = 1;
        Last = SubSteps;
        return P0 >= Lo && P0 <= Hi;
    }
    double a = (Lo - P0) * PerD, b = (Hi - P0) * PerD;
    if (D < 0) {
        const double t = a;
        a = b;
        b = t;
    }
    First = a > 1 ? a : 1;
    Last = b < SubSteps ? b : SubSteps;
    return First <= Last;
}

// The bullet's path is P0 + i * D in exact arithmetic; each sub-step rounds
// the position to a float, which strays by half a unit in the last place at
// most, so after all sub-steps by less than the slack.
struct TPath {
    double X0, Y0, DX, DY;
    double PerX, PerY;      // 1 / DX and 1 / DY, or 0
    double Slack;
};

// The sub-steps at which zombie J may be in reach of the path; false for none.
static bool InReach(const TPath& P, int32_t J, TTarget& Out)
{
    const TZombie& z = Zombies[J];
    double fx = 0, lx = 0, fy = 0, ly = 0;
    if (!StepRange(P.X0, P.DX, P.PerX, z.X - ReachLeft - P.Slack, z.X + ReachRight + P.Slack, fx, lx) ||
        !StepRange(P.Y0, P.DY, P.PerY, z.Y - ReachUp - P.Slack, z.Y + ReachDown + P.Slack, fy, ly))
        return false;
    const double first = fx > fy ? fx : fy, last = lx < ly ? lx : ly;
    if (first > last)
        return false;
    // A sub-step either side, against the rounding of these sums.
    Out = {J, RoundInRange(floor(first)) - 1, RoundInRange(ceil(last)) + 1};
    return true;
}

// A bit for each of the Count zombies from Base whose feet lie inside the
// box (at most 64). A comparison with a foot that is not a number is false.
static uint64_t NearFeet(int32_t Base, int32_t Count, float Left, float Right, float Top, float Bottom)
{
    uint64_t near = 0;
#if GAME_SSE2
    // Four at once; the bits past Count are dropped.
    const __m128 l = _mm_set1_ps(Left), r = _mm_set1_ps(Right), t = _mm_set1_ps(Top), b = _mm_set1_ps(Bottom);
    for (int32_t k = 0; k < Count; k += 4) {
        const __m128 x = _mm_loadu_ps(FeetX + Base + k), y = _mm_loadu_ps(FeetY + Base + k);
        const __m128 inX = _mm_and_ps(_mm_cmpge_ps(x, l), _mm_cmple_ps(x, r));
        const __m128 inY = _mm_and_ps(_mm_cmpge_ps(y, t), _mm_cmple_ps(y, b));
        near |= (uint64_t)_mm_movemask_ps(_mm_and_ps(inX, inY)) << k;
    }
    return Count < 64 ? near & ((1ull << Count) - 1) : near;
#else
    for (int32_t k = 0; k < Count; k++) {
        const float x = FeetX[Base + k], y = FeetY[Base + k];
        near |= (uint64_t)((x >= Left) & (x <= Right) & (y >= Top) & (y <= Bottom)) << k;
    }
    return near;
#endif
}

// A bullet that is not finite meets nobody (every test compares false) and
// ends on its first sub-step, off the map.
static int32_t FindTargets(const TBullet& B, long double DX, long double DY, TTarget* Out)
{
    TPath p;
    p.X0 = B.X;
    p.Y0 = B.Y;
    p.DX = (double)DX;
    p.DY = (double)DY;
    if (!std::isfinite(p.X0) || !std::isfinite(p.Y0))
        return 0;
    const double reach = SubSteps * (fabs(p.DX) + fabs(p.DY));
    p.Slack = TestRounding + SubSteps * (fabs(p.X0) + fabs(p.Y0) + reach) * 0x1p-23;
    p.PerX = p.DX != 0 ? 1 / p.DX : 0;
    p.PerY = p.DY != 0 ? 1 / p.DY : 0;
    // The feet of the zombies that may be in reach anywhere on the flight, in
    // a box widened by a tile more, for a quick first look in floats (their
    // rounding is far below that tile).
    const double endX = p.X0 + SubSteps * p.DX, endY = p.Y0 + SubSteps * p.DY;
    const float left = (float)(fmin(p.X0, endX) - p.Slack - ReachRight - 1);
    const float right = (float)(fmax(p.X0, endX) + p.Slack + ReachLeft + 1);
    const float top = (float)(fmin(p.Y0, endY) - p.Slack - ReachDown - 1);
    const float bottom = (float)(fmax(p.Y0, endY) + p.Slack + ReachUp + 1);
    // A bit for each zombie inside, set without a branch (most are out of
    // reach) and without a chain from one to the next; then the set bits in
    // the order of the list. A zombie whose feet are not numbers is left out:
    // every test of it misses.
    int32_t n = 0;
    for (int32_t base = 0; base < ZombieCount; base += 64) {
        const int32_t count = ZombieCount - base < 64 ? ZombieCount - base : 64;
        uint64_t near = NearFeet(base, count, left, right, top, bottom);
        for (; near != 0; near &= near - 1)
            n += InReach(p, base + __builtin_ctzll(near), Out[n]);
    }
    return n;
}

// Within one bullet's flight the map stands still (assumption 4), and a
// point strictly inside a block of cells, columns Left to Right - 1 and rows
// Top to Bottom - 1, lies in one of them whichever way CellOf rounds a
// coordinate on a border between two. So when every cell of
// the block is open, no landing strictly inside it can meet a wall. The
// block is grown from the bullet's cell the way it flies, as far as the rest
// of this tick's flight can take it.
struct TCellMemo {
    float Left, Top, Right, Bottom;    // the block's corners: columns and rows
    bool Wall;
    bool Valid;
};

static constexpr int32_t BlockMost = 8;     // cells a block may reach along either axis

// True when columns C0..C1 of row R are all open.
static bool RowOpen(int32_t C0, int32_t C1, int32_t R)
{
    for (int32_t c = C0; c <= C1; c++)
        if (IsSolidCell(c, R))
            return false;
    return true;
}

// How many cells the rest of the flight, Left sub-steps of D, may cross.
static int32_t CellsAhead(long double D, int32_t Left)
{
    const double cells = fabs((double)D) * Left + 1;
    return cells < BlockMost ? RoundInRange(ceil(cells)) : BlockMost;
}

// The open block from open cell (C, R), Left sub-steps of (DX, DY) still to fly.
static void GrowBlock(TCellMemo& M, int32_t C, int32_t R, long double DX, long double DY, int32_t Left)
{
    int32_t c0 = C, c1 = C, r0 = R, r1 = R;
    const int32_t stepC = DX < 0 ? -1 : 1, stepR = DY < 0 ? -1 : 1;
    for (int32_t k = CellsAhead(DX, Left); k > 0 && !IsSolidCell((stepC > 0 ? c1 : c0) + stepC, R); k--)
        (stepC > 0 ? c1 : c0) += stepC;
    for (int32_t k = CellsAhead(DY, Left); k > 0 && RowOpen(c0, c1, (stepR > 0 ? r1 : r0) + stepR); k--)
        (stepR > 0 ? r1 : r0) += stepR;
    M.Left = (float)c0;
    M.Right = (float)(c1 + 1);
    M.Top = (float)r0;
    M.Bottom = (float)(r1 + 1);
}

static bool WallMemo(TCellMemo& M, float X, float Y, long double DX, long double DY, int32_t Left)
{
    if (M.Valid && X > M.Left && X < M.Right && Y > M.Top && Y < M.Bottom)
        return false;
    const int32_t c = FloatCellOf(X), r = FloatCellOf(Y);
    M.Wall = IsSolidCell(c, r);
    // Off the map the answer is a wall and the flight ends: nothing to keep.
    // On it, the columns and rows are exact as floats.
    M.Valid = !M.Wall;
    if (M.Valid)
        GrowBlock(M, c, r, DX, DY, Left);
    return M.Wall;
}

// A sub-step moves a coordinate V to (float)(V + D), D the long double step.
// While V and the sum stay inside one binade [2^e, 2^(e+1)) of floats, away
// from its ends, that rounding is a translation: the sum is rounded first to
// the long double grid, then to the float grid of spacing u, and V lies on
// both grids, so V + D rounds to V plus the rounding of D, the same for every
// V of the binade; only a rounding that ties at a half u would depend on V
// (ties go to even). So one exact sub-step gives the stride, and the next
// ones are plain float additions, exact, as long as they land at least u
// inside the binade: then V + D lies inside it too. Anywhere else, and for a
// tie, the sub-step is taken the long way and the stride worked out afresh.
struct TStride {
    float Step;
    double PerStep;     // 1 / Step, for the estimate of a run
    float Low, High;    // the landings at least u inside the binade
    bool Valid;
};

// A power of two as a float, from its exponent field (1..254).
static float PowerOfTwo(uint32_t Field)
{
    const uint32_t bits = Field << 23;
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

static void WorkOutStride(TStride& S, float From, long double Sum, float To)
{
    S.Valid = false;
    uint32_t bits;
    memcpy(&bits, &From, sizeof bits);
    const uint32_t field = (bits >> 23) & 0xFF;    // |From| in [2^(field-127), 2^(field-126))
    // Near 0 (and for subnormals, infinities, NaN) every sub-step goes the long way.
    if (field < 24 || field > 253 || !std::isfinite(To))
        return;
    const float bottom = PowerOfTwo(field), u = PowerOfTwo(field - 23), top = PowerOfTwo(field + 1);
    const float low = From > 0 ? bottom + u : -(top - u), high = From > 0 ? top - u : -(bottom + u);
    if (!(To >= low && To <= high))
        return;
    // The step on the long double grid, in halves of u: an odd whole number is a tie.
    const long double halves = 2 * (Sum - From) / u;
    if (!(fabsl(halves) < 0x1p30L))
        return;
    const int32_t h = Round(halves);
    if (h == halves && h % 2 != 0)
        return;
    S.Step = To - From;
    S.PerStep = 1.0 / S.Step;
    S.Low = low;
    S.High = high;
    S.Valid = true;
}

static void SubStep(float& V, long double D, TStride& S)
{
    if (S.Valid) {
        const float next = V + S.Step;
        if (next >= S.Low && next <= S.High) {
            V = next;
            return;
        }
    }
    const float from = V;
    const long double sum = from + D;
    V = (float)sum;
    WorkOutStride(S, from, sum, V);
}

// How many sub-steps V can take by its stride, every landing inside the
// stride's band and strictly inside (Lo, Hi), at most Most. The landings run
// one way, so all are inside when the last is; V + m * Step is exact in
// double (all on one float grid), and so is the check.
static int32_t FreeRun(float V, const TStride& S, float Lo, float Hi, int32_t Most)
{
    if (!S.Valid)
        return 0;
    if (S.Step == 0)
        return Most;
    const double v = V, step = S.Step;
    const double bound = step > 0 ? fmin(S.High, Hi) : fmax(S.Low, Lo);
    const double estimate = (bound - v) * S.PerStep;
    // A hint only: the check below takes back a landing too far.
    int32_t m = estimate >= Most ? Most : estimate <= 0 ? 0 : RoundInRange(estimate);
    auto inside = [&](double w) { return w >= S.Low && w <= S.High && w > Lo && w < Hi; };
    while (m > 0 && !inside(v + m * step))
        m--;
    return m;
}

// Sub-steps from i + 1 on in which nothing can happen but the move: no zombie
// in reach, inside the open block, both strides holding.
static int32_t QuietRun(const TBullet& B, int32_t I, const TTarget* Targets, int32_t N, const TCellMemo& Memo,
                        const TStride& SX, const TStride& SY)
{
    if (!Memo.Valid)
        return 0;
    int32_t most = BulletSubSteps - I;
    if (B.HitZombie == -1)
        for (int32_t k = 0; k < N; k++)
            if (Targets[k].Last >= I + 1 && Targets[k].First - (I + 1) < most)
                most = Targets[k].First - (I + 1);
    if (most <= 0)
        return 0;
    const int32_t mx = FreeRun(B.X, SX, Memo.Left, Memo.Right, most);
    return mx <= 0 ? 0 : FreeRun(B.Y, SY, Memo.Top, Memo.Bottom, mx);
}

static bool FlyBulletQuick(TBullet& B, long double Step)
{
    bool done = false;
    const long double c = M_Cos(B.Angle), s = M_Sin(B.Angle);
    const long double dx = c * Step, dy = s * Step;
    TTarget targets[ZombieCapacity];
    const int32_t n = FindTargets(B, dx, dy, targets);
    TCellMemo memo{};
    TStride strideX{}, strideY{};
    for (int32_t i = 0; i < BulletSubSteps;) {
        const int32_t run = QuietRun(B, i, targets, n, memo, strideX, strideY);
        if (run > 0) {
            B.X = (float)((double)B.X + run * (double)strideX.Step);
            B.Y = (float)((double)B.Y + run * (double)strideY.Step);
            i += run;
            continue;
        }
        i++;
        SubStep(B.X, dx, strideX);
        SubStep(B.Y, dy, strideY);
        for (int32_t k = 0; k < n && B.HitZombie == -1; k++)
            if (i >= targets[k].First && i <= targets[k].Last)
                TestZombie(B, targets[k].Zombie, done);
        if (WallMemo(memo, B.X, B.Y, dx, dy, BulletSubSteps - i)) {
            BulletHitsWall(B);
            done = true;
            break;
        }
    }
    return done;
}

static bool FlyBullet(TBullet& B)
{
    B.Life--;
    const long double step = Random(5) / 200.0L + 0.025L;
    const bool done = ReferenceTick ? FlyBulletReference(B, step) : FlyBulletQuick(B, step);
    return done || B.Life <= 0;
}

void FlyBullets(void)
{
    MarkZombies();
    for (int32_t i = BulletCount - 1; i >= 0; i--)
        if (FlyBullet(Bullets[i]))
            RemoveEntry(Bullets, BulletCount, i);
}
