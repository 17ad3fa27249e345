#include "monkey.h"

#include <algorithm>
#include <vector>

#include "keys.h"
#include "screen.h"

namespace {

enum {
    MsPerMinute = 60000,
    MoveStepMs = 16,  // about one mouse report a frame
};

// SplitMix64: the same numbers on every machine and library.
struct TRandom {
    uint64_t State;
};

uint64_t Next(TRandom& R)
{
    uint64_t z = (R.State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 0..N-1
int64_t Pick(TRandom& R, int64_t N)
{
    return (int64_t)(Next(R) % (uint64_t)N);
}

int64_t Between(TRandom& R, int64_t Low, int64_t High)
{
    return Low + Pick(R, High - Low + 1);
}

struct TLine {
    int64_t Ms;
    int64_t Order;
    std::string Text;
};

struct TScript {
    std::vector<TLine> Lines;
    void Add(int64_t Ms, const std::string& Text) { Lines.push_back(TLine{Ms, (int64_t)Lines.size(), Text}); }
    void Key(int64_t Ms, int32_t Vk, int64_t Hold)
    {
        Add(Ms, "keydown " + std::to_string(Vk));
        Add(Ms + Hold, "keyup " + std::to_string(Vk));
    }
    void Button(int64_t Ms, int32_t B, int64_t Hold)
    {
        Add(Ms, "buttondown " + std::to_string(B));
        Add(Ms + Hold, "buttonup " + std::to_string(B));
    }
    void Move(int64_t Ms, int64_t X, int64_t Y) { Add(Ms, "mousemove " + std::to_string(X) + " " + std::to_string(Y)); }
};

// The game's own keys (walk, jump, reload, medkit, weapons by wheel and
// digits), and others a player's fingers find; never Escape.
const int32_t GameKeys[] = {65, 68, 87, 82, 77, 49, 50, 51, 52};
const int32_t OtherKeys[] = {32, 16, 17, 9, 8, 37, 38, 39, 40, 46, 69, 81, 83, 70, 71, 84, 112, 113, 53, 48, 67, 86, 88, 90};

// The cursor from (X, Y) to (ToX, ToY) in Steps even moves; answers the time taken.
int64_t Glide(TScript& S, int64_t Ms, int64_t& X, int64_t& Y, int64_t ToX, int64_t ToY, int64_t Steps)
{
    for (int64_t i = 1; i <= Steps; i++)
        S.Move(Ms + i * MoveStepMs, X + (ToX - X) * i / Steps, Y + (ToY - Y) * i / Steps);
    X = ToX;
    Y = ToY;
    return Steps * MoveStepMs;
}

// A sweep of the cursor from where it is to a random point, with a little
// overshoot past the screen's edges now and then.
int64_t Sweep(TScript& S, TRandom& R, int64_t Ms, int64_t& X, int64_t& Y)
{
    const int64_t toX = Between(R, -20, ScreenWidth + 20), toY = Between(R, -20, ScreenHeight + 20);
    return Glide(S, Ms, X, Y, toX, toY, Between(R, 3, 40));
}

// Aiming: a sweep along the band the player's figure and the zombies share.
int64_t Aim(TScript& S, TRandom& R, int64_t Ms, int64_t& X, int64_t& Y)
{
    const int64_t toX = Between(R, 0, ScreenWidth), toY = Between(R, ScreenHeight / 2 - 60, ScreenHeight / 2 + 40);
    return Glide(S, Ms, X, Y, toX, toY, Between(R, 3, 30));
}

// Standing ground: the cursor to one side of the player, at the height of
// a zombie's body, and a volley of shots (the pistol fires once a press).
int64_t Defend(TScript& S, TRandom& R, int64_t Ms, int64_t& X, int64_t& Y)
{
    const int64_t side = Pick(R, 2) ? 1 : -1;
    X = ScreenWidth / 2 + side * Between(R, 60, 380);
    Y = Between(R, ScreenHeight / 2 - 30, ScreenHeight / 2 + 20);
    S.Move(Ms, X, Y);
    int64_t at = Ms + MoveStepMs;
    for (int64_t shots = Between(R, 3, 15); shots > 0; shots--) {
        S.Button(at, MouseLeft, Between(R, 30, 90));
        at += Between(R, 120, 300);
    }
    return at - Ms;
}

// One burst of play at Ms; answers how long it keeps the hands busy. The
// monkey fires and heals often enough to stay alive a while: the game has
// no restart, and a soak is worth most while there is play.
int64_t Burst(TScript& S, TRandom& R, int64_t Ms, int64_t& X, int64_t& Y)
{
    switch (Pick(R, 22)) {
    case 0: case 1: case 2:     // walk or jump, often for a while
        S.Key(Ms, GameKeys[Pick(R, 3)], Between(R, 30, 2500));
        return Between(R, 0, 300);
    case 3:                     // reload, medkit, a weapon by its digit
        S.Key(Ms, GameKeys[Between(R, 3, 8)], Between(R, 20, 200));
        return Between(R, 20, 300);
    case 4:                     // a medkit
        S.Key(Ms, GameKeys[4], Between(R, 20, 100));
        return Between(R, 20, 100);
    case 5: case 6: case 7:     // fire: taps and long holds
        S.Button(Ms, MouseLeft, Pick(R, 3) == 0 ? Between(R, 500, 4000) : Between(R, 10, 120));
        return Between(R, 20, 400);
    case 8:                     // call a lift
        S.Button(Ms, MouseRight, Between(R, 10, 600));
        return Between(R, 20, 300);
    case 9:
        if (Pick(R, 4) == 0)
            S.Button(Ms, MouseMiddle, Between(R, 10, 200));
        else
            S.Add(Ms, Pick(R, 2) ? "wheelup" : "wheeldown");
        return Between(R, 5, 200);
    case 10: case 11:
        return Sweep(S, R, Ms, X, Y);
    case 12: case 13:
        return Aim(S, R, Ms, X, Y);
    case 14:                    // out of the intro, into a difficulty (in play: a weapon)
        S.Key(Ms, KeyEnter, Between(R, 20, 150));
        S.Key(Ms + Between(R, 200, 600), KeyDigit0 + 1 + (int32_t)Pick(R, 4), Between(R, 20, 150));
        return 800;
    case 15:                    // Alt+Enter
        S.Key(Ms, KeyAlt, 200);
        S.Key(Ms + 50, KeyEnter, 60);
        return 300;
    case 16:
        S.Key(Ms, OtherKeys[Pick(R, sizeof OtherKeys / sizeof OtherKeys[0])], Between(R, 10, 800));
        return Between(R, 10, 300);
    case 17: case 18: case 19: case 20:
        return Defend(S, R, Ms, X, Y);
    default:                    // hands off for a moment
        return Between(R, 100, 3000);
    }
}

}  // namespace

std::string MonkeyScript(const TMonkeyOptions& Options)
{
    TRandom r{Options.Seed};
    TScript s;
    const int64_t end = Options.Minutes * MsPerMinute;
    int64_t x = ScreenWidth / 2, y = ScreenHeight / 2;
    // Straight into play at the easiest difficulty, then anything goes.
    s.Key(500, KeyEnter, 100);
    s.Key(1200, KeyDigit0 + 1, 100);
    s.Move(1300, x, y);
    for (int64_t ms = 1500; ms < end - 5000;)
        ms += Burst(s, r, ms, x, y) + Between(r, 0, 120);
    for (int64_t m = Options.ShotEveryMinutes; Options.ShotEveryMinutes > 0 && m <= Options.Minutes; m += Options.ShotEveryMinutes)
        s.Add(m * MsPerMinute - (m == Options.Minutes ? 2000 : 0), "screenshot " + Options.ShotPrefix + "-" + std::to_string(m) + ".png");
    for (const std::string& line : Options.Extra) {
        const size_t blank = line.find(' ');
        s.Add(std::stoll(line.substr(0, blank)), line.substr(blank + 1));
    }
    s.Key(end, KeyEscape, 50);
    s.Add(end + 500, "quit");
    // Releases come after later presses: the script must run in time order.
    std::stable_sort(s.Lines.begin(), s.Lines.end(), [](const TLine& A, const TLine& B) {
        return A.Ms != B.Ms ? A.Ms < B.Ms : A.Order < B.Order;
    });
    std::string text = "# monkey seed " + std::to_string(Options.Seed) + ", " + std::to_string(Options.Minutes) + " virtual minutes\n";
    for (const TLine& l : s.Lines)
        text += std::to_string(l.Ms) + " " + l.Text + "\n";
    return text;
}
