// A folder the test cannot write into, even run as root: its write bits go,
// and while a TReadOnlyFolder lives, this thread has no power to override
// file permissions (root's CAP_DAC_OVERRIDE), as a player's account has none.
#pragma once
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>

struct TReadOnlyFolder {
    std::string Path;
    __user_cap_header_struct Header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Saved[2] = {};
    bool Dropped = false;

    explicit TReadOnlyFolder(const std::string& Folder) : Path(Folder)
    {
        std::filesystem::create_directories(Path);
        chmod(Path.c_str(), 0555);
        if (syscall(SYS_capget, &Header, Saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {Saved[0], Saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        Dropped = syscall(SYS_capset, &Header, lowered) == 0;
    }
    ~TReadOnlyFolder()
    {
        if (Dropped)
            syscall(SYS_capset, &Header, Saved);
        chmod(Path.c_str(), 0755);
    }
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

    // Whether the folder really refuses a new file.
    bool Refuses() const
    {
        const std::string probe = Path + "/probe";
        const int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return true;
        close(fd);
        unlink(probe.c_str());
        return false;
    }
};
