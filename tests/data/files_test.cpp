// The built Data/ tree against the game's own path tables: every file the
// initialise procedure asks for exists, frame sizes cut the images evenly,
// the engine's image reader sees the pictures right side up, every GUI sheet
// region and every font cell has something to show, the title font covers
// every character of the texts drawn with it, and each weapon's reload starts
// and ends in its resting pose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "assets.h"
#include "cp1251.h"
#include "data_support.h"
#include "game_init.h"
#include "game_start.h"
#include "reload.h"
#include "u_const.h"

std::vector<TRecCall> GameInitCalls(void)
{
    static std::vector<TRecCall> calls;
    static bool done = false;
    if (done)
        return calls;
    const fs::path previous = fs::current_path();
    fs::current_path(GAME_DIR);
    Rec_Install();
    ResetGame();
    GameInit();
    calls = Rec_Calls();
    ResetGame();
    fs::current_path(previous);
    done = true;
    return calls;
}

namespace {

// Every path handed to a loader, in call order.
std::vector<std::string> LoadedPaths(void)
{
    std::vector<std::string> paths;
    for (const TRecCall& c : GameInitCalls()) {
        if (c.Name == "Tex_LoadFromFile" || c.Name == "Snd_LoadFromFile" || c.Name == "Media_Play")
            paths.push_back(Unquoted(c.Text(0)));
        else if (c.Name == "Text_LoadFontFromFile") {
            paths.push_back(Unquoted(c.Text(0)));
            paths.push_back(Unquoted(c.Text(1)));
        }
    }
    return paths;
}

TEST(DataFiles, EveryFileTheGameLoadsExists)
{
    std::vector<std::string> paths = LoadedPaths();
    // The initialise procedure names over sixty files; fewer means it did not run.
    ASSERT_GE(paths.size(), 60u);
    paths.push_back("Data/Maps/First.bmp");
    paths.push_back("Data/Weapons/ReloadAnimation.ini");
    for (const std::string& p : paths) {
        const fs::path full = fs::path(GAME_DIR) / p;
        EXPECT_TRUE(fs::is_regular_file(full)) << p;
        if (fs::is_regular_file(full)) {
            EXPECT_GT(fs::file_size(full), 0u) << p;
        }
    }
}

TEST(DataFiles, EveryTextureReadsAsAnImageWithAlpha)
{
    int32_t textures = 0;
    for (const TRecCall& c : GameInitCalls()) {
        if (c.Name != "Tex_LoadFromFile" && c.Name != "Text_LoadFontFromFile")
            continue;
        const std::string path = Unquoted(c.Text(0));
        const TPicture p = LoadPicture(path);
        ASSERT_GT(p.W, 0) << path << ": " << IMG_GetError();
        EXPECT_TRUE(p.Visible(0, 0, p.W, p.H)) << path << " is fully transparent";
        textures++;
    }
    EXPECT_GE(textures, 40);
}

// The frames each framed texture must hold for the game's frame numbers.
TEST(DataFiles, FrameSizesCutEveryFramedImageEvenly)
{
    const std::map<std::string, int32_t> framesNeeded = {
        {"Data/Textures/mgz.tga", 5},   {"Data/Textures/world.tga", 13}, {"Data/Textures/imgdiff.tga", 4},
        {"Data/Textures/fire.tga", 4},  {"Data/Textures/smoke.tga", 4},  {"Data/Gui/Thefont.tga", 224},
    };
    std::set<std::string> seen;
    for (const TRecCall& c : GameInitCalls()) {
        if (c.Name != "Tex_SetFramesSize")
            continue;
        const std::string path = c.Text(0);
        const int32_t fw = (int32_t)c.Num(1), fh = (int32_t)c.Num(2);
        const TPicture p = LoadPicture(path);
        ASSERT_GT(p.W, 0) << path;
        EXPECT_EQ(p.W % fw, 0) << path << " is " << p.W << " wide for frames of " << fw;
        EXPECT_EQ(p.H % fh, 0) << path << " is " << p.H << " tall for frames of " << fh;
        auto need = framesNeeded.find(path);
        if (need != framesNeeded.end()) {
            EXPECT_GE((p.W / fw) * (p.H / fh), need->second) << path;
        }
        seen.insert(path);
    }
    for (const auto& [path, frames] : framesNeeded) {
        EXPECT_TRUE(seen.count(path)) << path << " is never cut into frames";
    }
}

TEST(DataFiles, PicturesReadRightSideUp)
{
    // The GUI sheet holds everything in its upper rows; the panel's fill is
    // at (128, 16) and the bottom row is empty. Read upside down, it would
    // be the other way round.
    const TPicture gui = LoadPicture("Data/Gui/Gui.tga");
    ASSERT_EQ(gui.W, 256);
    EXPECT_GT(gui.Alpha(128, 16), 0);
    EXPECT_FALSE(gui.Visible(0, gui.H - 8, gui.W, 8));
    // The space is the font's first cell: empty, while '!' next to it is not.
    const TPicture font = LoadPicture("Data/Gui/Thefont.tga");
    EXPECT_FALSE(font.Visible(0, 0, 7, 10));
    EXPECT_TRUE(font.Visible(7, 0, 7, 10));
}

struct TRegion {
    int32_t X, Y, W, H;
    const char* Use;
};

TEST(DataFiles, EveryGuiSheetRegionHasSomethingToShow)
{
    const TRegion regions[] = {
        {112, 0, 16, 16, "panel corner, top left"},   {128, 0, 16, 16, "panel corner, top right"},
        {112, 16, 16, 16, "panel corner, bottom left"}, {128, 16, 16, 16, "panel corner, bottom right"},
        {128, 0, 1, 16, "panel top edge"},             {128, 16, 1, 16, "panel bottom edge"},
        {112, 16, 16, 1, "panel left edge"},           {128, 16, 16, 1, "panel right edge"},
        {128, 16, 1, 1, "panel fill"},                 {112, 32, 16, 16, "hover bar, left cap"},
        {128, 32, 16, 16, "hover bar, right cap"},     {128, 32, 1, 16, "hover bar, middle strip"},
        {112, 48, 16, 16, "selected bar, left cap"},   {128, 48, 16, 16, "selected bar, right cap"},
        {128, 48, 1, 16, "selected bar, middle strip"}, {8, 72, 16, 10, "US layout button"},
        {24, 72, 16, 10, "Russian layout button"},     {40, 72, 16, 10, "actions button"},
        {56, 72, 16, 10, "button hover overlay"},      {144, 0, 12, 12, "list arrow up"},
        {156, 0, 12, 12, "list arrow up, pressed"},    {144, 37, 12, 12, "list arrow down"},
        {156, 37, 12, 12, "list arrow down, pressed"}, {144, 12, 12, 25, "list thumb"},
        {156, 12, 12, 25, "list thumb, dragged"},      {144, 49, 12, 4, "list track"},
    };
    const TPicture gui = LoadPicture("Data/Gui/Gui.tga");
    ASSERT_GT(gui.W, 0);
    for (const TRegion& r : regions) {
        EXPECT_TRUE(gui.Visible(r.X, r.Y, r.W, r.H)) << r.Use;
    }
    // The panel's edges and fill are stretched: they must not be see-through.
    EXPECT_GT(gui.Alpha(128, 16), 100);
}

TEST(DataFiles, GuiFontHasAGlyphForEveryPrintableCharacter)
{
    const TPicture font = LoadPicture("Data/Gui/Thefont.tga");
    // The engine numbers 7 by 10 frames along the rows: 16 to a row puts
    // code c at frame c - 31.
    ASSERT_EQ(font.W / 7, 16);
    ASSERT_GE(font.H / 10, 14);
    for (int32_t code = 33; code < 256; code++) {
        if (code == 127 || code == 152 || code == 160 || code == 173)
            continue;   // delete, unassigned, no-break space, soft hyphen
        const int32_t cell = code - 32;
        EXPECT_TRUE(font.Visible((cell % 16) * 7, (cell / 16) * 10, 7, 10)) << "code " << code;
    }
}

struct TFontInfo {
    int32_t Height = 0;
    struct TChar {
        int32_t X, Y, W, H, XOff, YOff, Advance;
    };
    std::map<int32_t, TChar> Chars;
    std::string Error;
};

TFontInfo ReadFontInfo(const fs::path& Path)
{
    TFontInfo info;
    std::ifstream in(Path);
    std::string line;
    if (!std::getline(in, line) || line != "KESTA-FONT 1") {
        info.Error = "no KESTA-FONT 1 header";
        return info;
    }
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "height") {
            s >> info.Height;
        } else if (word == "char") {
            int32_t code;
            TFontInfo::TChar c;
            if (!(s >> code >> c.X >> c.Y >> c.W >> c.H >> c.XOff >> c.YOff >> c.Advance)) {
                info.Error = "bad line: " + line;
                return info;
            }
            info.Chars[code] = c;
        } else if (!word.empty()) {
            info.Error = "unknown line: " + line;
            return info;
        }
    }
    return info;
}

TEST(DataFiles, TitleFontCoversEveryTextDrawnWithIt)
{
    const TFontInfo info = ReadFontInfo(fs::path(GAME_DIR) / "Data/Fonts/FontInfo.ofi");
    ASSERT_EQ(info.Error, "");
    const TPicture sheet = LoadPicture("Data/Fonts/Font.tga");
    ASSERT_GT(sheet.W, 0);
    // Drawn at 0.8, a line of about 32 pixels gives the titles about 26.
    EXPECT_GE(info.Height, 26);
    EXPECT_LE(info.Height, 40);
    for (const auto& [code, c] : info.Chars) {
        EXPECT_TRUE(code >= 0 && code < 256) << code;
        EXPECT_GT(c.Advance, 0) << "code " << code;
        EXPECT_LE(c.X + c.W, sheet.W) << "code " << code;
        EXPECT_LE(c.Y + c.H, sheet.H) << "code " << code;
        if (code > 32 && code != 160 && code != 173) {
            EXPECT_TRUE(sheet.Visible(c.X, c.Y, c.W, c.H)) << "code " << code << " has no visible glyph";
        }
    }
    const char* texts[] = {"Choose Your Destiny", CP1251("Нажмите 1234"), CP1251("Вы были сьедены! GAME OVER"),
                           CP1251("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя")};
    for (const char* t : texts)
        for (const char* p = t; *p; p++) {
            EXPECT_TRUE(info.Chars.count((uint8_t)*p)) << "missing code " << (int)(uint8_t)*p << " in " << Utf8(t);
        }
}

TEST(DataFiles, EachReloadStartsAndEndsInTheRestingPose)
{
    const fs::path previous = fs::current_path();
    fs::current_path(GAME_DIR);
    for (TWeapon& w : Weapons) {
        LoadReloadFrames(w);
        const TWeaponPose& pose = WeaponPoses[w.Kind];
        const bool reloads = w.ClipSize > 1;
        SCOPED_TRACE(w.Folder);
        if (reloads) {
            ASSERT_GE(w.ReloadFrameCount, 2);
        }
        if (w.ReloadFrameCount == 0)
            continue;
        EXPECT_EQ(w.ReloadFrames[0].h, pose.Hand2);
        EXPECT_EQ(w.ReloadFrames[0].p, pose.Palm2);
        EXPECT_EQ(w.ReloadFrames[w.ReloadFrameCount - 1].h, pose.Hand2);
        EXPECT_EQ(w.ReloadFrames[w.ReloadFrameCount - 1].p, pose.Palm2);
        for (int32_t i = 0; i < w.ReloadFrameCount; i++) {
            EXPECT_LE(std::abs(w.ReloadFrames[i].h), 180) << "frame " << i + 1;
            EXPECT_LE(std::abs(w.ReloadFrames[i].p), 180) << "frame " << i + 1;
        }
        // Each shown frame lasts 11 ticks: the whole reload stays under a second.
        EXPECT_LE((w.ReloadFrameCount - 1) * 11, 100);
    }
    ResetTableHandles();
    fs::current_path(previous);
}

}  // namespace
