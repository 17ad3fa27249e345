#include "items.h"

#include "actions.h"
#include "assets.h"
#include "fpu.h"
#include "kesta_bind.h"
#include "level.h"
#include "u_const.h"
#include "world.h"

enum {
    PickupVoicePause = 400,     // ticks between two voice lines of the pickups
};

static constexpr long double DoorStep = 0.01L;      // a tick: doors close or open in 100 ticks
static constexpr long double TravelStep = 0.002L;   // a tick: a ride takes 500 ticks, however tall the shaft

// ---------------------------------------------------------------- lifts

// Steps of a hundredth or less, summed in singles, fall a little short of
// the end; half a step of slack keeps the doors at 100 ticks and the ride at 500.
static bool ReachedOne(float V, long double Step)
{
    return V >= 1 - Step / 2;
}

static bool ReachedZero(float V, long double Step)
{
    return V <= Step / 2;
}

int32_t LiftStopRow(const TLift& L)
{
    return L.AtTop ? L.Y - L.Height : L.Y;
}

bool PlayerNearLiftStop(const TLift& L)
{
    return M_Distance((float)L.X, (float)LiftStopRow(L), Player.X, Player.Y) <= LiftCallReach;
}

// The cab holds the player still: his speed goes too, so a jump or a fall
// begun at the door cannot carry him out of the cab or into the floor.
static void HoldPlayer(long double X, long double Y)
{
    Player.X = (float)X;
    Player.Y = (float)Y;
    Player.VY = 0;
    PlayerRiding = true;
}

// A press, not a held button: one still held when the doors open would
// carry the player straight back.
static bool CallPressed(void)
{
    return Input.Held[ActionCallLift] && !PrevLiftButton;
}

static void WaitForCall(TLift& L)
{
    if (!PlayerNearLiftStop(L) || !CallPressed())
        return;
    PlaySound(SndLiftClose);
    L.State = LiftClosing;
    L.Doors = 0;
}

static void CloseDoors(TLift& L)
{
    HoldPlayer(L.X, LiftStopRow(L));
    L.Doors = (float)(L.Doors + DoorStep);
    if (!ReachedOne(L.Doors, DoorStep))
        return;
    L.State = LiftTravelling;
    PlaySound(SndLift);
    L.Travel = L.AtTop ? 1 : 0;
    L.Doors = 0;
}

static void Travel(TLift& L)
{
    HoldPlayer(L.X, L.Y - (long double)L.Height * L.Travel);
    L.Travel = (float)(L.AtTop ? L.Travel - TravelStep : L.Travel + TravelStep);
    const bool arrived = L.AtTop ? ReachedZero(L.Travel, TravelStep) : ReachedOne(L.Travel, TravelStep);
    if (!arrived)
        return;
    L.State = LiftOpening;
    L.Travel = 0;
    L.AtTop = !L.AtTop;
    L.Doors = 1;
}

static void OpenDoors(TLift& L)
{
    HoldPlayer(L.X, LiftStopRow(L));
    L.Doors = (float)(L.Doors - DoorStep);
    if (!ReachedZero(L.Doors, DoorStep))
        return;
    L.State = LiftWaiting;
    L.Doors = 0;
    L.Travel = 0;
}

// One step of the cycle a tick: waiting, closing, travelling, opening.
void RunLifts(void)
{
    for (int32_t i = 0; i < LiftCount; i++) {
        TLift& l = Lifts[i];
        switch (l.State) {
        case LiftWaiting:
            WaitForCall(l);
            break;
        case LiftOpening:
            OpenDoors(l);
            break;
        case LiftClosing:
            CloseDoors(l);
            break;
        case LiftTravelling:
            Travel(l);
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------- pickups

void CountPickupSoundDelay(void)
{
    if (Player.PickupSoundDelay > 0)
        Player.PickupSoundDelay--;
}

// The voice lines would drown each other out: one in PickupVoicePause ticks.
static bool VoiceReady(void)
{
    if (Player.PickupSoundDelay >= 1)
        return false;
    Player.PickupSoundDelay = PickupVoicePause;
    return true;
}

static void TakeAntidote(TMapCell& Cell)
{
    if (Cell.Kind != TileAntidote)
        return;
    Player.Medkits++;
    PlaySound(SndAntidote);
    Cell.Kind = TileFloor;
}

// A weapon already carried comes as another slot with its own clip.
static void TakeWeapon(TMapCell& Cell)
{
    if (Cell.Kind != TileWeapon)
        return;
    TInvSlot* slot = AppendEntry(Player.Inventory, Player.InventoryCount);
    if (slot == nullptr)
        return;     // the pack is full: the weapon stays where it lies
    slot->Weapon = Cell.Variant;
    slot->Rounds = Weapons[Cell.Variant].ClipSize;
    slot->Clips = 0;
    Cell.Kind = TileFloor;
    PlaySound(SndItemPickup);
    if (VoiceReady())
        PlaySound(SndTakeWeapon);
}

// The box fills every slot of its weapon in inventory order and keeps what
// does not fit; weapons without spare clips never take one.
static void TakeAmmo(TMapCell& Cell)
{
    for (int32_t i = 0; i < Player.InventoryCount; i++) {
        TInvSlot& slot = Player.Inventory[i];
        const int32_t maxClips = Weapons[slot.Weapon].MaxClips;
        if (slot.Clips >= maxClips || Cell.Kind != TileMagazine || Cell.Variant != slot.Weapon)
            continue;
        PlaySound(SndItemPickup);
        if (VoiceReady())
            PlayOneOf(SndTakeAmmo);
        int32_t n = maxClips - slot.Clips;
        if (Cell.Value <= n) {
            n = Cell.Value;
            Cell.Kind = TileFloor;
        }
        Cell.Value -= n;
        slot.Clips += n;
    }
}

// The cell under the player's feet, a little above the floor line.
void TakePickups(void)
{
    const int32_t c = CellOf(Player.X), r = Round((long double)Player.Y - 0.4L);
    if (IsSolidCell(c, r))
        return;     // outside the map (or in a wall) there is nothing to take
    TMapCell& cell = MapCell(c, r);
    TakeAntidote(cell);
    TakeWeapon(cell);
    TakeAmmo(cell);
}

// ---------------------------------------------------------------- medkit

void UseMedkit(void)
{
    Player.HealTimer = HealLength;
    Player.Medkits--;
}

void HealFromMedkit(void)
{
    if (Player.HealTimer <= 0)
        return;
    Player.HealTimer--;
    if (Player.Health < Levels[Player.Level].MaxHealth)
        Player.Health++;
}
