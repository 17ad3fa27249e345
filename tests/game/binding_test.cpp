// The binding unit: names and order of the bound entry points, the load-error
// box, the report of missing entry points, volumes and rounding.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fpu.h"
#include "kesta_bind.h"
#include "platform.h"

namespace {

// A loader that hands out a fake module, answers a symbol for every name
// except those in Missing, and remembers what was asked for.
struct TFakeLoader {
    static inline bool LibraryPresent = true;
    static inline std::vector<std::string> Lookups;
    static inline std::vector<std::string> Missing;
    static inline std::vector<std::string> Boxes;
    static inline std::string OpenedPath;
    static inline int Dummy = 0;

    static void* Open(const char* Path)
    {
        OpenedPath = Path;
        return LibraryPresent ? &Dummy : nullptr;
    }
    static void* Symbol(void*, const char* Name)
    {
        Lookups.push_back(Name);
        for (const std::string& m : Missing)
            if (m == Name)
                return nullptr;
        // Any non-null address will do: nothing is called.
        return &Dummy;
    }
    static void Message(const char* Text, const char* Caption)
    {
        Boxes.push_back(std::string(Caption) + ": " + Text);
    }
};

class Binding : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFakeLoader::LibraryPresent = true;
        TFakeLoader::Lookups.clear();
        TFakeLoader::Missing.clear();
        TFakeLoader::Boxes.clear();
        Plat_Loader = {TFakeLoader::Open, TFakeLoader::Symbol, TFakeLoader::Message};
    }
    void TearDown() override { Plat_RestoreLoader(); }
};

// The names in the order the engine's documentation lists them, kept here
// apart from the code's own list.
std::vector<std::string> ListedNames()
{
    std::ifstream in(TEST_SOURCE_DIR "/game/engine_entry_names.txt");
    std::vector<std::string> names;
    std::string name;
    while (in >> name)
        names.push_back(name);
    return names;
}

TEST_F(Binding, BindsEveryListedNameInTheListedOrder)
{
    const std::vector<std::string> listed = ListedNames();
    // The engine's original 201, the four of recording and replay, the
    // reason a start failed, the recording's note, the choice of drawing path,
    // the seven of pausing, the player's volumes, fullscreen and the recorded
    // decision, the pad's click, the keyboard's places and names, and the
    // window's close key.
    ASSERT_EQ(listed.size(), 221u);
    ASSERT_EQ(KE_ENTRY_COUNT, 221);
    ASSERT_TRUE(BindEngine("Data\\Engine\\KESTA.dll"));
    // The entry points in their order, then the window system's four.
    ASSERT_EQ(TFakeLoader::Lookups.size(), (size_t)KE_ENTRY_COUNT + WindowEntryCount);
    std::vector<std::string> binding(TFakeLoader::Lookups.begin(), TFakeLoader::Lookups.begin() + KE_ENTRY_COUNT);
    EXPECT_EQ(binding, listed);
    EXPECT_EQ(std::vector<std::string>(TFakeLoader::Lookups.begin() + KE_ENTRY_COUNT, TFakeLoader::Lookups.end()),
              (std::vector<std::string>{"WS_GetCursorPos", "WS_GetWindowRect", "WS_GetClipboardText", "WS_SetClipboardText"}));
    for (int i = 0; i < KE_ENTRY_COUNT; i++)
        EXPECT_EQ(EngineEntryName(i), listed[i]) << i;
    EXPECT_EQ(TFakeLoader::OpenedPath, "Data/Engine/KESTA.so");
    EXPECT_TRUE(TFakeLoader::Boxes.empty());
}

TEST_F(Binding, MissingLibraryShowsOneBoxAndBindsNothing)
{
    TFakeLoader::LibraryPresent = false;
    EXPECT_FALSE(BindEngine("Data\\Engine\\KESTA.dll"));
    EXPECT_EQ(TFakeLoader::Boxes, (std::vector<std::string>{"Error: Error while loading KESTA Engine"}));
    EXPECT_TRUE(TFakeLoader::Lookups.empty());
    EXPECT_EQ(EngineLibrary, nullptr);
}

TEST_F(Binding, LibraryLackingCalledEntriesIsReportedByName)
{
    TFakeLoader::Missing = {"Snd_ChangeParam", "M_FindAngle"};
    EXPECT_FALSE(BindEngine("Data\\Engine\\KESTA.dll"));
    ASSERT_EQ(TFakeLoader::Boxes.size(), 1u);
    EXPECT_EQ(TFakeLoader::Boxes[0],
              "Error: Error while loading KESTA Engine\nMissing entry points: Snd_ChangeParam, M_FindAngle");
}

TEST_F(Binding, TheWindowSystemIsBoundAndCheckedWithTheEntryPoints)
{
    // A library without a clipboard export is refused by name, and the
    // platform layer keeps no half-bound window system.
    Plat_WindowSystem = {};
    TFakeLoader::Missing = {"WS_SetClipboardText"};
    EXPECT_FALSE(BindEngine("Data\\Engine\\KESTA.dll"));
    ASSERT_EQ(TFakeLoader::Boxes.size(), 1u);
    EXPECT_EQ(TFakeLoader::Boxes[0], "Error: Error while loading KESTA Engine\nMissing entry points: WS_SetClipboardText");
    EXPECT_EQ(Plat_WindowSystem.GetCursorPos, nullptr);

    // A whole library installs all four.
    TFakeLoader::Missing.clear();
    TFakeLoader::Boxes.clear();
    ASSERT_TRUE(BindEngine("Data\\Engine\\KESTA.dll"));
    EXPECT_EQ((void*)Plat_WindowSystem.GetCursorPos, (void*)&TFakeLoader::Dummy);
    EXPECT_EQ((void*)Plat_WindowSystem.GetWindowRect, (void*)&TFakeLoader::Dummy);
    EXPECT_EQ((void*)Plat_WindowSystem.GetClipboardText, (void*)&TFakeLoader::Dummy);
    EXPECT_EQ((void*)Plat_WindowSystem.SetClipboardText, (void*)&TFakeLoader::Dummy);
    Plat_WindowSystem = {};
}

TEST_F(Binding, LibraryLackingOnlySpareEntriesIsAccepted)
{
    TFakeLoader::Missing = {"KE_Init2", "Col_Line", "Tex_PostProcess"};
    EXPECT_TRUE(BindEngine("Data\\Engine\\KESTA.dll"));
    EXPECT_EQ(Col_Line, nullptr);
    EXPECT_NE(KE_Init, nullptr);
    EXPECT_TRUE(TFakeLoader::Boxes.empty());
}

TEST(PercentToVolume, MapsPercentToHundredthsOfADecibel)
{
    const struct {
        uint8_t Percent;
        int32_t Volume;
    } cases[] = {{100, 0}, {90, -500}, {0, -5000}, {50, -2500}, {255, 7750}};
    for (const auto& c : cases)
        EXPECT_EQ(PercentToVolume(c.Percent), c.Volume) << (int)c.Percent;
}

TEST(Rounding, NearestWithTiesToEven)
{
    SetFloatEnvironment();
    const struct {
        long double Value;
        int32_t Rounded;
    } cases[] = {
        {2.5L, 2}, {3.5L, 4}, {-0.5L, 0}, {-1.5L, -2}, {0.49999L, 0}, {10.5L, 10}, {11.5L, 12},
        {-2.6L, -3}, {2147483647.0L, INT32_MAX}, {-2147483648.0L, INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.Value), c.Rounded) << (double)c.Value;
}

TEST(Rounding, UnrepresentableValuesGiveTheLowestInteger)
{
    const long double cases[] = {NAN, INFINITY, -INFINITY, 2147483648.0L, -2147483649.0L, 1e30L, 2147483647.5L};
    for (long double v : cases)
        EXPECT_EQ(Round(v), INT32_MIN) << (double)v;
}

// Round is the x87 integer store behind a range check; it must agree with
// the plain rule (rintl in the current mode, anything unrepresentable to
// INT32_MIN) everywhere, halves and the range's very ends included, and must
// leave no invalid flag behind, not even for a NaN.
TEST(Rounding, AgreesWithThePlainRuleAndRaisesNothing)
{
    SetFloatEnvironment();
    auto plain = [](long double v) -> int32_t {
        if (!std::isfinite(v))
            return INT32_MIN;
        const long double r = std::rintl(v);
        return r >= -2147483648.0L && r <= 2147483647.0L ? (int32_t)r : INT32_MIN;
    };
    std::vector<long double> values = {-2147483648.5L, -2147483648.49L, -2147483649.5L, 2147483647.49L,
                                       2147483647.5L, 2147483646.5L, -0.0L, 0.5L, 1.5L, 1e-30L, -1e-30L,
                                       1e300L, NAN, -NAN, INFINITY};
    uint64_t s = 99;
    for (int32_t i = 0; i < 100000; i++) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        const long double scale = (long double)(1ull << (s >> 58));   // 1 .. 2^63
        values.push_back(((int64_t)(s >> 11) - (1ll << 52)) / (long double)(1ll << 52) * scale);
        values.push_back(std::floor(values.back()) + 0.5L);
    }
    feclearexcept(FE_ALL_EXCEPT);
    for (long double v : values)
        ASSERT_EQ(Round(v), plain(v)) << (double)v;
    feclearexcept(FE_ALL_EXCEPT);
    for (long double v : values)
        Round(v);
    EXPECT_FALSE(fetestexcept(FE_INVALID));
}

// The machine is first put in another mode, so the test sees the setting
// change rather than a default that was already there.
TEST(FloatEnvironment, DivisionByZeroGivesInfinityAndGoesOn)
{
    fesetround(FE_UPWARD);
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
#if defined(__x86_64__) || defined(__i386__)
    unsigned short upward = 0x0B72;   // x87: round up, divide-by-zero and invalid unmasked
    __asm__ volatile("fldcw %0" : : "m"(upward));
#endif
    SetFloatEnvironment();
    EXPECT_EQ(fegetround(), FE_TONEAREST);
    EXPECT_EQ(fegetexcept(), 0);
#if defined(__x86_64__) || defined(__i386__)
    unsigned short cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    EXPECT_EQ(cw & 0x0F3F, 0x033F) << "x87: every exception masked, extended precision, to nearest";
#endif
    volatile float zero = 0.0f, one = 1.0f;
    const float inf = one / zero;
    EXPECT_TRUE(std::isinf(inf));
    EXPECT_GT(inf, 0);
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_EQ(Round(inf), INT32_MIN);
    EXPECT_EQ(fegetround(), FE_TONEAREST);
}

}  // namespace
