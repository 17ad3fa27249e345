// The shipped level and the players' example as a player's level is taken:
// the checker finds nothing wrong with either, and each written back as a
// bitmap is, byte for byte, the file the data generator wrote.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "data_support.h"
#include "level.h"
#include "level_check.h"

namespace {

const std::string Pictures[] = {std::string(GAME_DIR) + "/Data/Maps/First.bmp", GAME_DOC_DIR "/example.bmp"};

TEST(ShippedPictures, TheCheckerFindsNothingWrong)
{
    static TLevelProblems problems;
    for (const std::string& path : Pictures) {
        TLevelImage image{};
        uint32_t crc = 0;
        ASSERT_TRUE(ReadLevelFile(path.c_str(), image, &crc)) << LevelError;
        CheckLevelImage(image, problems);
        FreeLevelImage(image);
        EXPECT_EQ(problems.Errors, 0) << path;
        EXPECT_EQ(problems.Warnings, 0) << path;
        for (int32_t i = 0; i < problems.Count; i++)
            ADD_FAILURE() << path << ": " << problems.List[i].Text;
    }
}

TEST(ShippedPictures, WrittenBackAsBitmapsTheyAreTheGeneratorsBytes)
{
    for (const std::string& path : Pictures) {
        std::ifstream in(path, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), {});
        TLevelImage image{};
        uint32_t crc = 0;
        ASSERT_TRUE(ReadLevelFile(path.c_str(), image, &crc)) << LevelError;
        uint8_t* bytes = nullptr;
        size_t size = 0;
        ASSERT_TRUE(WriteLevelImage(image, "again.bmp", &bytes, &size)) << LevelError;
        EXPECT_TRUE(std::string((const char*)bytes, size) == file) << path;
        free(bytes);
        FreeLevelImage(image);
    }
}

}  // namespace
