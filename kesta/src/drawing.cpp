// Which way the window draws: on the GPU through SDL's renderer, or with the
// engine's own software paths into K_Frame, presented through the window's
// own surface (present.cpp). A software OpenGL (llvmpipe, softpipe, swrast,
// or any renderer that says it is software) is no GPU: it draws the frame on
// the processor, slower than the engine's own paths, and costs the memory of
// a compiler besides. The program can force either way (KE_SetDrawing,
// before the window opens); otherwise the machine decides.
//
// To find out what the GPU path would draw with, the engine must open an
// OpenGL context and ask the driver. It does that in a child process: a
// driver, once loaded, never leaves the process (llvmpipe keeps 17 MB of
// its own), and a driver that hangs or crashes takes only the child with it.
#include <chrono>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core.h"

enum {
    PROBE_TIMEOUT_MS = 5000,  // a driver still starting by then is taken for a broken one
    GL_RENDERER_NAME = 0x1F01,
};

static int32_t Asked = KE_DRAWING_AUTO;  // KE_SetDrawing's
static bool Probed = false;
static KGpuProbe Found;                  // the machine's answer, once per process
static bool InUseSoftware = true;
static char InUse[sizeof(KDrawingVerdict::Why) + 64];

void KE_SetDrawing(int32_t Path)
{
    Asked = Path == KE_DRAWING_GPU || Path == KE_DRAWING_SOFTWARE ? Path : KE_DRAWING_AUTO;
}

const char* KE_DrawingInUse(void)
{
    return InUse;
}

void K_DrawingReset(void)
{
    Asked = KE_DRAWING_AUTO;
    InUse[0] = 0;
    InUseSoftware = true;
}

// ---------------------------------------------------------------- what was asked

KDrawingAsked K_DrawingAsked(void)
{
    if (Asked != KE_DRAWING_AUTO)
        return {Asked, "the program's setting"};
    return {KE_DRAWING_AUTO, nullptr};
}

// ---------------------------------------------------------------- the probe

bool K_SoftwareRendererName(const char* Name)
{
    static const char* const Software[] = {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "gdi generic"};
    for (const char* word : Software)
        if (strcasestr(Name, word) != nullptr)
            return true;
    return false;
}

const char* K_GlRendererOf(SDL_Renderer* Renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(Renderer, &info) != 0 || strncmp(info.name, "opengl", 6) != 0)
        return nullptr;
    // SDL's OpenGL renderers leave their context current.
    typedef const unsigned char* (*TGetString)(unsigned);
    const TGetString getString = (TGetString)SDL_GL_GetProcAddress("glGetString");
    return getString != nullptr ? (const char*)getString(GL_RENDERER_NAME) : nullptr;
}

static void Copy(char* To, size_t Size, const char* From)
{
    snprintf(To, Size, "%s", From != nullptr ? From : "");
}

// In the child: SDL's accelerated renderer on a hidden window, as the GPU
// path would make it, and its driver's name.
static KGpuProbe ProbeHere(void)
{
    KGpuProbe p = {};
    p.Ran = true;
    SDL_Window* window = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) {
        Copy(p.Failure, sizeof p.Failure, SDL_GetError());
        return p;
    }
    Copy(p.Renderer, sizeof p.Renderer, info.name);
    p.SoftwareFlag = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Copy(p.Gl, sizeof p.Gl, K_GlRendererOf(renderer));
    return p;
}

static void Fail(KGpuProbe* P, const char* Why)
{
    *P = {};
    Copy(P->Failure, sizeof P->Failure, Why);
}

static int64_t MonotonicMs(void)
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Reads the child's whole answer, or gives up at the deadline.
static bool ReadAnswer(int From, KGpuProbe* Out)
{
    const int64_t deadline = MonotonicMs() + PROBE_TIMEOUT_MS;
    size_t got = 0;
    while (got < sizeof *Out) {
        const int64_t left = deadline - MonotonicMs();
        pollfd p = {From, POLLIN, 0};
        if (left <= 0 || (poll(&p, 1, (int)left) < 0 && errno != EINTR))
            return false;
        if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        const ssize_t n = read(From, (char*)Out + got, sizeof *Out - got);
        if (n == 0 || (n < 0 && errno != EINTR))
            return false;
        if (n > 0)
            got += (size_t)n;
    }
    return true;
}

KGpuProbe K_ProbeGpu(void)
{
    KGpuProbe p;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        Fail(&p, strerror(errno));
        return p;
    }
    const pid_t child = fork();
    if (child == 0) {
        // The driver's own chatter is not the program's.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const KGpuProbe answer = ProbeHere();
        const ssize_t ignored = write(pipeFds[1], &answer, sizeof answer);
        (void)ignored;
        _exit(0);
    }
    close(pipeFds[1]);
    if (child < 0) {
        Fail(&p, strerror(errno));
    } else if (!ReadAnswer(pipeFds[0], &p)) {
        Fail(&p, "the driver did not answer in time, or its process died");
        kill(child, SIGKILL);
    }
    close(pipeFds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return p;
}

bool K_DrawingNeedsProbe(bool Dummy)
{
    return !Dummy && !Probed && K_DrawingAsked().Path == KE_DRAWING_AUTO;
}

void K_DrawingProbe(void)
{
    Found = K_ProbeGpu();
    Probed = true;
}

// ---------------------------------------------------------------- the verdict

static KDrawingVerdict Verdict(bool Software, const char* Format, const char* A, const char* B = "")
{
    KDrawingVerdict v;
    v.Software = Software;
    snprintf(v.Why, sizeof v.Why, Format, A, B);
    return v;
}

KDrawingVerdict K_VerdictOf(const KGpuProbe& Probe)
{
    if (!Probe.Ran)
        return Verdict(true, "the GPU could not be examined (%s)", Probe.Failure);
    if (Probe.Renderer[0] == 0)
        return Verdict(true, "SDL has no GPU renderer here (%s)", Probe.Failure);
    if (Probe.SoftwareFlag)
        return Verdict(true, "SDL's renderer '%s' draws in software", Probe.Renderer);
    if (K_SoftwareRendererName(Probe.Gl))
        return Verdict(true, "OpenGL here is %s, a software rasterizer: no GPU", Probe.Gl);
    if (Probe.Gl[0] == 0)
        return Verdict(false, "%s", Probe.Renderer);
    return Verdict(false, "%s, %s", Probe.Renderer, Probe.Gl);
}

KDrawingVerdict K_ChooseDrawing(bool Dummy)
{
    const KDrawingAsked asked = K_DrawingAsked();
    if (asked.Path != KE_DRAWING_AUTO)
        return Verdict(asked.Path == KE_DRAWING_SOFTWARE, "as %s asks", asked.By);
    if (Dummy)
        return Verdict(true, "SDL's %s video driver draws in software only", SDL_GetCurrentVideoDriver());
    return K_VerdictOf(Found);
}

void K_DrawingOpened(bool Software, const char* Detail, bool Print)
{
    InUseSoftware = Software;
    snprintf(InUse, sizeof InUse, "%s: %s", Software ? "software (the engine's own paths)" : "GPU", Detail);
    if (Print)
        fprintf(stderr, "kesta: drawing: %s\n", InUse);
}

bool K_DrawingSoftware(void)
{
    return InUseSoftware;
}
