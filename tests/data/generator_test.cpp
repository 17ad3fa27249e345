// The generator makes the same Data tree, byte for byte, on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads every regular file under Root into a map keyed by its path relative to Root with '/'
// separators, so trees in different places compare by name; directories are skipped.
std::map<std::string, std::string> ReadTree(const fs::path& Root)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(Root)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[fs::relative(e.path(), Root).generic_string()] = std::string((std::istreambuf_iterator<char>(in)), {});
    }
    return files;
}

struct TTempDir {
    fs::path Path;
    TTempDir()
    {
        // mkdtemp rewrites the trailing XXXXXX in place, which is why the name is a mutable
        // string.
        std::string name = (fs::temp_directory_path() / "nightshaft-data-XXXXXX").string();
        if (!mkdtemp(name.data()))
            throw std::runtime_error("mkdtemp failed");
        Path = name;
    }
    ~TTempDir()
    {
        // Removes the folder and all it holds; errors are ignored rather than thrown from a
        // destructor.
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
};

int RunGenerator(const fs::path& DataDir)
{
    // Both paths are quoted so spaces survive the shell.
    const std::string command = std::string("\"") + DATAGEN + "\" \"" + DataDir.string() + "\"";
    return std::system(command.c_str());
}

TEST(Generator, WritesTheSameBytesOnEveryRun)
{
    TTempDir first, second;
    ASSERT_EQ(RunGenerator(first.Path / "Data"), 0);
    ASSERT_EQ(RunGenerator(second.Path / "Data"), 0);
    const auto a = ReadTree(first.Path / "Data"), b = ReadTree(second.Path / "Data");
    ASSERT_GE(a.size(), 100u);
    // Equal counts, plus each name of the first run found in the second, mean both trees hold the
    // same names.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name << " only in the first run";
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
    }
}

TEST(Generator, RefusesAMissingDataFolderArgument)
{
    // Without a folder argument the generator must exit nonzero; its output is discarded.
    const std::string command = std::string("\"") + DATAGEN + "\" > /dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
