// Fullscreen and back on a real X server, bare (nothing manages the windows)
// and under a light window manager: the window comes back at its own size
// and the picture fills it as before, unscaled. Each case starts an X server
// of its own (Xvfb, and openbox for the managed one); without them it is
// skipped.
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "kesta_fixture.h"

namespace {

bool Installed(const char* Program)
{
    const std::string command = std::string("command -v ") + Program + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

// A program started in the background; its process id, or -1.
pid_t Start(const std::vector<std::string>& Args, int KeepFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (int fd = 3; fd < 256; fd++)
        if (fd != KeepFd)
            close(fd);
    std::vector<char*> argv;
    for (const std::string& a : Args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void Stop(pid_t Pid)
{
    if (Pid <= 0)
        return;
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
}

// An X server of its own, with the display's number it chose.
struct TServer {
    pid_t Pid = -1;
    std::string Display;
};

TServer StartServer(void)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    TServer s;
    s.Pid = Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                  fds[1]);
    close(fds[1]);
    // The number comes with a line end once the server listens.
    std::string number;
    char c = 0;
    while (number.size() < 8) {
        const ssize_t n = read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty())
        s.Display = ":" + number;
    return s;
}

// The window's events for a while, as the loop would take them.
void Settle(int32_t Ms)
{
    const uint32_t until = SDL_GetTicks() + (uint32_t)Ms;
    while (SDL_GetTicks() < until) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED))
                K_PresentWhole();
        }
        SDL_Delay(10);
    }
}

std::string WindowSize(void)
{
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(K_WindowId), &w, &h);
    return std::to_string(w) + "x" + std::to_string(h);
}

class Fullscreen : public KestaTest, public ::testing::WithParamInterface<const char*> {
protected:
    TServer Server;
    pid_t Manager = -1;
    std::string OldDisplay, OldDriver;

    void SetUp() override
    {
        KestaTest::SetUp();
        if (!Installed("Xvfb"))
            GTEST_SKIP() << "no Xvfb";
        const std::string manager = GetParam();
        if (!manager.empty() && !Installed(manager.c_str()))
            GTEST_SKIP() << "no " << manager;
        Server = StartServer();
        ASSERT_FALSE(Server.Display.empty()) << "Xvfb did not start";
        OldDisplay = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        OldDriver = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
        setenv("DISPLAY", Server.Display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (!manager.empty()) {
            Manager = Start({manager});
            usleep(1500 * 1000);   // it takes the screen over
        }
        KE_SetDrawing(KE_DRAWING_SOFTWARE);
    }

    void TearDown() override
    {
        K_VideoClose();
        KE_SetDrawing(KE_DRAWING_AUTO);
        Stop(Manager);
        Stop(Server.Pid);
        setenv("DISPLAY", OldDisplay.c_str(), 1);
        if (OldDisplay.empty())
            unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", OldDriver.empty() ? "dummy" : OldDriver.c_str(), 1);
        KestaTest::TearDown();
    }
};

TEST_P(Fullscreen, BackFromFullscreenTheWindowAndItsPictureAreAsBefore)
{
    ASSERT_TRUE(K_VideoOpen()) << KE_StartError();
    Settle(300);
    ASSERT_EQ(WindowSize(), "800x600");
    // The options' button, then Alt+Enter: each there and back.
    for (int way = 0; way < 2; way++) {
        SCOPED_TRACE(way == 0 ? "KE_SetFullscreen" : "Alt+Enter");
        way == 0 ? KE_SetFullscreen(true) : K_ToggleFullscreen();
        Settle(500);
        EXPECT_TRUE(KE_GetFullscreen());
        EXPECT_EQ(WindowSize(), "1280x1024");
        way == 0 ? KE_SetFullscreen(false) : K_ToggleFullscreen();
        Settle(500);
        EXPECT_FALSE(KE_GetFullscreen());
        EXPECT_EQ(WindowSize(), "800x600");
        const KLetterbox box = K_WindowBox();
        EXPECT_EQ(box.Scale, 1.0f) << "the picture unscaled in its own window";
        EXPECT_EQ(box.X, 0.0f);
        EXPECT_EQ(box.Y, 0.0f);
        SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(K_WindowId));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->w, 800);
        EXPECT_EQ(surface->h, 600);
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, Fullscreen, ::testing::Values("", "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& Info) {
                             return std::string(Info.param).empty() ? std::string("Bare") : std::string(Info.param);
                         });

}  // namespace
