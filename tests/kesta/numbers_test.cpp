// Angles, cosines and number texts as the program sees them through the
// entry points.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>
#include <string>

#include "kesta_fixture.h"

namespace {

TEST(FindAngle, DirectionFromTheSecondPointToTheFirstWithYDown)
{
    const struct {
        int32_t X1, Y1, X2, Y2, Degrees;
    } cases[] = {
        {10, 0, 0, 0, 0},          // right
        {0, 10, 0, 0, 90},         // down the screen
        {-10, 0, 0, 0, 180},       // left
        {0, -10, 0, 0, 270},       // up the screen
        {5, 5, 0, 0, 45},
        {-5, 5, 0, 0, 135},
        {-5, -5, 0, 0, 225},
        {5, -5, 0, 0, 315},
        {3, 3, 3, 3, 0},           // the same point
        {110, 200, 100, 200, 0},   // measured from (X2, Y2), not the origin
        {100, 190, 100, 200, 270},
        {2000000000, 0, -2000000000, 0, 0},        // differences beyond 32 bits
        {-2000000000, 2000000000, 2000000000, -2000000000, 135},
        {1000, 577, 0, 0, 30},     // rounds to the nearest degree
    };
    for (const auto& c : cases)
        EXPECT_EQ(M_FindAngle(c.X1, c.Y1, c.X2, c.Y2), c.Degrees) << c.X1 << "," << c.Y1 << " from " << c.X2 << "," << c.Y2;
}

TEST(Trigonometry, ExactOnTheAxesAndAnyWholeTurn)
{
    EXPECT_EQ(M_Cos(0), 1.0f);
    EXPECT_EQ(M_Cos(90), 0.0f);
    EXPECT_EQ(M_Cos(180), -1.0f);
    EXPECT_EQ(M_Sin(90), 1.0f);
    EXPECT_EQ(M_Sin(-90), -1.0f);
    EXPECT_EQ(M_Sin(270), -1.0f);
    EXPECT_EQ(M_Cos(720 + 90), 0.0f);
    EXPECT_NEAR(M_Cos(60), 0.5f, 1e-6);
    EXPECT_NEAR(M_Sin(-30), -0.5f, 1e-6);
    EXPECT_FLOAT_EQ(M_Distance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(M_Distance(-1, -1, -1, -1), 0.0f);
}

// The answers come from a table of one turn: every angle, however many turns
// and of either sign, must give the cosine of its place in the turn.
TEST(Trigonometry, EveryAngleGivesTheCosineOfItsPlaceInTheTurn)
{
    std::vector<int64_t> angles = {INT32_MIN, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX};
    for (int64_t a = -1080; a <= 1080; a++)
        angles.push_back(a);
    auto cosineOf = [](int64_t Degrees) {
        const int64_t d = ((Degrees % 360) + 360) % 360;
        const float axes[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        return d % 90 == 0 ? axes[d / 90] : (float)cos((double)d * M_PI / 180.0);
    };
    for (int64_t a : angles) {
        ASSERT_EQ(M_Cos((int32_t)a), cosineOf(a)) << a;
        ASSERT_EQ(M_Sin((int32_t)a), cosineOf(a - 90)) << a;
    }
}

TEST(NumberText, IntToStrUsesARingOfBuffers)
{
    const char* a = U_IntToStr(42);
    const char* b = U_IntToStr(INT32_MIN);
    EXPECT_STREQ(a, "42");  // still intact after the next call
    EXPECT_STREQ(b, "-2147483648");
    EXPECT_NE(a, b);
}

TEST(NumberText, StrToIntTakesWholeNumbersOnly)
{
    const struct {
        const char* Text;
        int32_t Value;
    } cases[] = {
        {"12", 12}, {"-7", -7}, {" 8 ", 8}, {"", 0}, {"12a", 0}, {"abc", 0}, {"2147483647", INT32_MAX}, {"2147483648", 0}, {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U_StrToInt(c.Text), c.Value) << (c.Text ? c.Text : "null");
}

}  // namespace
