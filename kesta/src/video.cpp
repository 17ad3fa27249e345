// The window and its picture: the logical screen drawn into a render target
// (on a GPU) or the engine's own surface (in software), shown letterboxed;
// the window's title, fullscreen and pointer.
#include <SDL_image.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "core.h"

int32_t K_LogicalW = 800, K_LogicalH = 600;
SDL_Renderer* K_Renderer = nullptr;   // draws the logical screen
uint32_t K_RendererGeneration = 0;
uint32_t K_WindowId = 0;
bool K_InFrame = false;

static SDL_Window* Window = nullptr;
static SDL_Renderer* Screen = nullptr;  // the window's on a GPU (K_Renderer itself); none in software
static SDL_Texture* Target = nullptr;   // the logical screen on the window's renderer
static SDL_Texture* OverlayTexture = nullptr;  // F3's overlay on the window's renderer
static uint32_t OverlayVersion = 0;
static bool Vsync = false;
static bool CursorShown = true;
static bool StartFullscreen = false;
static bool Resizable = true;
// The window's size before it last went fullscreen, given back when it
// leaves: SDL alone keeps the fullscreen size without a window manager.
static int32_t WindowedW = 0, WindowedH = 0;
// The program names its window; until then it has the engine's name.
static const char* const EngineName = "KESTA";
static std::string Title = EngineName;

// ---------------------------------------------------------------- letterbox

KLetterbox K_Letterbox(int32_t WindowW, int32_t WindowH, int32_t LogicalW, int32_t LogicalH)
{
    KLetterbox box = {0, 0, (float)LogicalW, (float)LogicalH, 1};
    if (WindowW <= 0 || WindowH <= 0 || LogicalW <= 0 || LogicalH <= 0)
        return box;
    const float sx = (float)WindowW / (float)LogicalW, sy = (float)WindowH / (float)LogicalH;
    box.Scale = sx < sy ? sx : sy;
    box.W = (float)LogicalW * box.Scale;
    box.H = (float)LogicalH * box.Scale;
    box.X = ((float)WindowW - box.W) / 2;
    box.Y = ((float)WindowH - box.H) / 2;
    return box;
}

void K_WindowToLogical(const KLetterbox& Box, float WindowX, float WindowY, int32_t* X, int32_t* Y)
{
    *X = (int32_t)SDL_floorf((WindowX - Box.X) / Box.Scale);
    *Y = (int32_t)SDL_floorf((WindowY - Box.Y) / Box.Scale);
}

KLetterbox K_WindowBox(void)
{
    int w = K_LogicalW, h = K_LogicalH;
    if (Window != nullptr)
        SDL_GetWindowSize(Window, &w, &h);
    return K_Letterbox(w, h, K_LogicalW, K_LogicalH);
}

// The system's pointer goes where a pad put the cursor, so that a screen
// which shows the pointer shows where the stick aims, and a mouse touched
// later goes on from there. Only while the window has the keyboard: a pad
// never moves the pointer over another program. (A scripted run has no
// pointer of its own, and its motion is never heard back.)
void K_PointerFollowsCursor(int32_t X, int32_t Y)
{
    if (Window == nullptr || K_LoopReplaying() || (!K_LoopScripted() && SDL_GetKeyboardFocus() != Window))
        return;
    const KLetterbox box = K_WindowBox();
    // The middle of the logical pixel, so that the motion it makes reads
    // back as the same pixel.
    SDL_WarpMouseInWindow(Window, (int)(box.X + ((float)X + 0.5f) * box.Scale),
                          (int)(box.Y + ((float)Y + 0.5f) * box.Scale));
}

// ---------------------------------------------------------------- video

static bool DummyDriver(void)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (strcmp(driver, "dummy") == 0 || strcmp(driver, "offscreen") == 0);
}

// Why the last KE_Init returned without running the program ("" when it ran).
static char StartError[512];

const char* KE_StartError(void)
{
    return StartError[0] != 0 ? StartError : nullptr;
}

static void StartFailed(const char* Format, const char* Detail)
{
    snprintf(StartError, sizeof StartError, Format, Detail);
    K_Warn("%s", StartError);
}

// SDL without a display falls back on a driver that shows nothing. That is
// wanted for scripted runs and where SDL_VIDEODRIVER asks for it by name;
// anywhere else the player would get a game nobody can see.
static bool InvisibleByChance(void)
{
    if (K_LoopScripted() || !DummyDriver())
        return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked == nullptr || strcasecmp(asked, SDL_GetCurrentVideoDriver()) != 0;
}

static bool SoftwareOnly(SDL_Renderer* Renderer)
{
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

static bool OpenWindow(void)
{
    // Closing the window is an event of its own (loop.cpp), told apart from
    // the quit a signal asks for (Ctrl+C, the session ending).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    uint32_t flags = SDL_WINDOW_SHOWN;
    if (Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (StartFullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    Window = SDL_CreateWindow(Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, K_LogicalW, K_LogicalH, flags);
    WindowedW = K_LogicalW;
    WindowedH = K_LogicalH;
    return Window != nullptr;
}

// SDL's accelerated renderer, with vsync where it has it. One that draws in
// software (SDL_RENDER_DRIVER=software) is refused: the software path does
// that job better.
static SDL_Renderer* CreateGpuRenderer(void)
{
    SDL_Renderer* r = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (r == nullptr)
        r = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (r != nullptr && SoftwareOnly(r)) {
        SDL_DestroyRenderer(r);
        SDL_SetError("its renderer draws in software");
        return nullptr;
    }
    return r;
}

// On a GPU the logical screen is a render target of the window's renderer.
static bool OpenGpuScreen(void)
{
    K_Renderer = Screen;
    Target = SDL_CreateTexture(Screen, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, K_LogicalW, K_LogicalH);
    if (Target == nullptr)
        return false;
    SDL_SetTextureScaleMode(Target, SDL_ScaleModeLinear);
    SDL_RendererInfo info;
    Vsync = SDL_GetRendererInfo(Screen, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

// In software the logical screen is the engine's own surface, drawn by a
// software renderer of its own and by the engine's own paths (software.cpp),
// and handed to the window's surface once a frame (present.cpp). The window
// gets no renderer: no GPU driver is loaded at all.
static bool OpenSoftwareScreen(void)
{
    // Else SDL backs the window's surface with an OpenGL texture where it
    // can, and loads the very driver this path does without.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    K_Frame = SDL_CreateRGBSurfaceWithFormat(0, K_LogicalW, K_LogicalH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (K_Frame != nullptr) {
        // Handed to the window as it is, never blended over it.
        SDL_SetSurfaceBlendMode(K_Frame, SDL_BLENDMODE_NONE);
        K_Renderer = SDL_CreateSoftwareRenderer(K_Frame);
    }
    Vsync = false;
    return K_Renderer != nullptr;
}

// The window and its path, as the verdict says; a GPU that cannot be had
// leaves the software path, in a window made anew (the GPU attempt may have
// remade it for OpenGL). Detail: what the start line adds.
static bool OpenScreen(const KDrawingVerdict& Verdict, bool* Software, char* Detail, size_t Size)
{
    *Software = Verdict.Software;
    snprintf(Detail, Size, "%s", Verdict.Why);
    if (!OpenWindow())
        return false;
    if (!*Software) {
        Screen = CreateGpuRenderer();
        if (Screen != nullptr) {
            const char* gl = K_GlRendererOf(Screen);
            if (gl != nullptr && strstr(Detail, gl) == nullptr)
                snprintf(Detail + strlen(Detail), Size - strlen(Detail), " (OpenGL: %s)", gl);
            return OpenGpuScreen();
        }
        snprintf(Detail, Size, "the GPU (%s) cannot be had: %s", Verdict.Why, SDL_GetError());
        *Software = true;
        SDL_DestroyWindow(Window);
        if (!OpenWindow())
            return false;
    }
    return OpenSoftwareScreen();
}

bool K_VideoOpen(void)
{
    StartError[0] = 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        StartFailed("cannot open the game's window: no video (%s)", SDL_GetError());
        return false;
    }
    if (InvisibleByChance()) {
        StartFailed("cannot open the game's window: there is no display (SDL found only its '%s' video driver; "
                    "set DISPLAY or WAYLAND_DISPLAY, or choose a driver with SDL_VIDEODRIVER)",
                    SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    const bool dummy = DummyDriver();
    if (K_DrawingNeedsProbe(dummy)) {
        // The probe's child opens the display itself: this process holds no
        // connection to it meanwhile.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        K_DrawingProbe();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            StartFailed("cannot open the game's window: no video (%s)", SDL_GetError());
            return false;
        }
    }
    bool software = true;
    char detail[sizeof(KDrawingVerdict::Why) + 128];
    if (!OpenScreen(K_ChooseDrawing(dummy), &software, detail, sizeof detail)) {
        StartFailed("cannot open the game's window: %s", SDL_GetError());
        K_VideoClose();
        return false;
    }
    // Under SDL's invisible drivers there is nothing to choose and no one to tell.
    K_DrawingOpened(software, detail, !dummy);
    SDL_SetRenderDrawBlendMode(K_Renderer, SDL_BLENDMODE_BLEND);
    SDL_ShowCursor(CursorShown ? SDL_ENABLE : SDL_DISABLE);
    K_WindowId = SDL_GetWindowID(Window);
    K_RendererGeneration++;
    K_BatchReset();
    K_PresentWhole();
    const char* sdlOnly = getenv("KESTA_SDL_DRAWING");
    K_OwnSoftwarePaths = sdlOnly == nullptr || strcmp(sdlOnly, "1") != 0;
    return true;
}

void K_VideoClose(void)
{
    K_TexturesReleaseGpu();
    K_SoftwareFree();
    K_PresentFree();
    if (OverlayTexture != nullptr)
        SDL_DestroyTexture(OverlayTexture);
    if (Target != nullptr)
        SDL_DestroyTexture(Target);
    if (K_Renderer != nullptr && K_Renderer != Screen)
        SDL_DestroyRenderer(K_Renderer);
    if (Screen != nullptr)
        SDL_DestroyRenderer(Screen);
    if (K_Frame != nullptr)
        SDL_FreeSurface(K_Frame);
    if (Window != nullptr)
        SDL_DestroyWindow(Window);
    Target = nullptr;
    OverlayTexture = nullptr;
    K_Renderer = nullptr;
    Screen = nullptr;
    K_Frame = nullptr;
    Window = nullptr;
    K_WindowId = 0;
    K_InFrame = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void K_FrameBegin(void)
{
    if (K_Renderer == nullptr)
        return;
    K_BatchReset();
    if (K_Frame == nullptr)
        SDL_SetRenderTarget(K_Renderer, Target);
    SDL_SetRenderDrawColor(K_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(K_Renderer);
    K_RendererBehind = true;
    K_InFrame = true;
}

// F3's overlay on the window's renderer, in its top-left corner.
static void OverlayOnGpu(void)
{
    uint32_t version = 0;
    SDL_Surface* picture = K_OverlayPicture(&version);
    if (picture == nullptr)
        return;
    int w = 0, h = 0;
    if (OverlayTexture != nullptr)
        SDL_QueryTexture(OverlayTexture, nullptr, nullptr, &w, &h);
    if (w != picture->w || h != picture->h) {
        if (OverlayTexture != nullptr)
            SDL_DestroyTexture(OverlayTexture);
        OverlayTexture = SDL_CreateTexture(Screen, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture->w, picture->h);
        if (OverlayTexture == nullptr)
            return;
        SDL_SetTextureBlendMode(OverlayTexture, SDL_BLENDMODE_BLEND);
        OverlayVersion = version - 1;
    }
    if (OverlayVersion != version) {
        SDL_UpdateTexture(OverlayTexture, nullptr, picture->pixels, picture->pitch);
        OverlayVersion = version;
    }
    const SDL_Rect at = {K_OVERLAY_MARGIN, K_OVERLAY_MARGIN, picture->w, picture->h};
    SDL_RenderCopy(Screen, OverlayTexture, nullptr, &at);
}

// Shows the logical picture, letterboxed: the last frame drawn.
void K_FrameShow(void)
{
    if (K_Frame != nullptr) {
        SDL_RenderFlush(K_Renderer);
        if (Window != nullptr)
            K_PresentSoftware(Window, K_Frame, K_OverlayPicture());
        return;
    }
    if (Screen == nullptr)
        return;
    SDL_SetRenderTarget(Screen, nullptr);
    SDL_SetRenderDrawColor(Screen, 0, 0, 0, 255);
    SDL_RenderClear(Screen);
    int w = K_LogicalW, h = K_LogicalH;
    SDL_GetRendererOutputSize(Screen, &w, &h);
    const KLetterbox box = K_Letterbox(w, h, K_LogicalW, K_LogicalH);
    const SDL_FRect dest = {box.X, box.Y, box.W, box.H};
    SDL_RenderCopyF(Screen, Target, nullptr, &dest);
    OverlayOnGpu();
    SDL_RenderPresent(Screen);
}

void K_FrameEnd(bool Show)
{
    if (!K_InFrame)
        return;
    K_BatchFlush();
    K_InFrame = false;
    if (Show)
        K_FrameShow();
}

bool K_SaveScreenshot(const char* Path)
{
    if (!K_InFrame)
        return false;
    K_BatchFlush();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, K_LogicalW, K_LogicalH, 24, SDL_PIXELFORMAT_RGB24);
    bool ok = shot != nullptr &&
              SDL_RenderReadPixels(K_Renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, Path) == 0;
    if (!ok)
        K_Warn("cannot save the screenshot '%s': %s", Path, SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

// ---------------------------------------------------------------- the window's settings

// Back from fullscreen the window takes its own size again by name: with no
// window manager (a bare X server) SDL never hears that the server gave it
// back, and would draw the picture scaled for the whole screen into it.
static void SetFullscreen(bool On)
{
    const bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (On == full)
        return;
    if (On)
        SDL_GetWindowSize(Window, &WindowedW, &WindowedH);
    SDL_SetWindowFullscreen(Window, On ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!On && WindowedW > 0 && WindowedH > 0)
        SDL_SetWindowSize(Window, WindowedW, WindowedH);
    K_PresentWhole();
}

void K_ToggleFullscreen(void)
{
    SetFullscreen((SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
}

bool K_PresentWaits(void)
{
    // A hidden window may present without waiting for the display.
    return Vsync && Window != nullptr && (SDL_GetWindowFlags(Window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void K_ShowTitle(const char* Suffix)
{
    if (Window != nullptr)
        SDL_SetWindowTitle(Window, (Title + (Suffix != nullptr ? Suffix : "")).c_str());
}

// A name of at most a line, and in UTF-8 (SDL takes it so); an empty or
// overlong one leaves the name as it was.
void KE_SetWndName(const char* Name)
{
    if (Name == nullptr || Name[0] == 0 || strlen(Name) > 255 || strchr(Name, '\n') != nullptr)
        return;
    Title = Name;
    K_ShowTitle(nullptr);
}

void KE_ChangeScreenOptions(int32_t Width, int32_t Height, int32_t, int32_t Fullscreen, int32_t ResizableWindow, int32_t)
{
    // The logical screen is fixed once the window is open.
    if (K_LoopRunning())
        return;
    if (Width > 0 && Width <= 8192 && Height > 0 && Height <= 8192) {
        K_LogicalW = Width;
        K_LogicalH = Height;
    }
    StartFullscreen = Fullscreen != 0;
    Resizable = ResizableWindow != 0;
}

// Before the window opens: how it opens. Alt+Enter changes it too, so the
// window's own state is the answer.
void KE_SetFullscreen(bool Fullscreen)
{
    StartFullscreen = Fullscreen;
    if (Window != nullptr)
        SetFullscreen(Fullscreen);
}

bool KE_GetFullscreen(void)
{
    if (Window == nullptr)
        return StartFullscreen;
    return (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void KE_ShowCursor(bool Show)
{
    CursorShown = Show;
    if (Window != nullptr)
        SDL_ShowCursor(Show ? SDL_ENABLE : SDL_DISABLE);
}

const void* P_GetParams(int32_t Index)
{
    static uint32_t params[4] = {};
    if (Index != 0)
        return nullptr;
    params[0] = K_WindowId;
    return params;
}

void K_VideoReset(void)
{
    StartError[0] = 0;
    CursorShown = true;
    StartFullscreen = false;
    Resizable = true;
    K_LogicalW = 800;
    K_LogicalH = 600;
    Title = EngineName;
}
