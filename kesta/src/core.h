// The engine's inner interface: what its units share with each other and with
// the engine's own tests and benchmark. Nothing here is exported.
#pragma once
#include <SDL.h>
#include <stdint.h>

#include "kesta.h"

// ---------------------------------------------------------------- the window (video.cpp)

struct KLetterbox {
    float X, Y, W, H;  // where the logical picture lands in the window
    float Scale;       // window pixels per logical pixel
};

// The largest aspect-kept fit of the logical screen in a window, centred.
KLetterbox K_Letterbox(int32_t WindowW, int32_t WindowH, int32_t LogicalW, int32_t LogicalH);
// A window position to the logical pixel under it (may lie outside the screen).
void K_WindowToLogical(const KLetterbox& Box, float WindowX, float WindowY, int32_t* X, int32_t* Y);
// Where the logical picture lies in the window as it is now.
KLetterbox K_WindowBox(void);
// The system's pointer moved to a logical pixel (a pad's aim).
void K_PointerFollowsCursor(int32_t X, int32_t Y);

extern int32_t K_LogicalW, K_LogicalH;
extern SDL_Renderer* K_Renderer;
extern uint32_t K_RendererGeneration;  // changes whenever the renderer is made anew
extern uint32_t K_WindowId;
extern bool K_InFrame;                 // drawing calls count only between begin and end

bool K_VideoOpen(void);
void K_VideoClose(void);
void K_FrameBegin(void);
// Ends the frame's drawing and, with Show, shows it.
void K_FrameEnd(bool Show = true);
// Shows the logical picture, letterboxed: the last frame drawn.
void K_FrameShow(void);
// Writes the logical picture drawn so far as a PNG; call inside a frame.
bool K_SaveScreenshot(const char* Path);
// Alt+Enter: the window goes fullscreen, or back.
void K_ToggleFullscreen(void);
// A present waits for the display (vsync on a window that is shown).
bool K_PresentWaits(void);
// The window's title: the program's name, then Suffix (may be null).
void K_ShowTitle(const char* Suffix);
// The window's settings as at program start.
void K_VideoReset(void);

// ---------------------------------------------------------------- the loop (loop.cpp)

// Forgets procedures, timers, input and the script, as at program start
// (textures, fonts and sounds stay). The tests run the loop many times.
void K_Reset(void);
// KE_Init's loop runs; it runs a script; it replays a recording.
bool K_LoopRunning(void);
bool K_LoopScripted(void);
bool K_LoopReplaying(void);

// ---------------------------------------------------------------- the replay's viewer (viewer.cpp)

// A replay is shown in real time: the viewer's keys steer it from here.
void K_ViewerStart(void);
// A key of the one watching (Space, the right arrow, Escape).
void K_ViewerKey(const SDL_Event& Event);
// The one watching ends the replay (Escape, the window closed).
void K_ViewerEnd(void);
bool K_ViewerEnded(void);
bool K_ViewerPaused(void);
// How many times as fast as it was played the replay runs.
int64_t K_ViewerSpeed(void);
// The replay is over: nothing the viewer held stays held.
void K_ViewerStop(void);
void K_ViewerReset(void);
// The replay's bar while one is watched (where it is, how long it is,
// paused or faster, the keys); false when none is.
bool K_ViewerText(char* Out, size_t Size);

// ---------------------------------------------------------------- clocks (clock.cpp)

// Real time in microseconds on a monotonic clock, whatever the loop's clock.
int64_t K_RealUs(void);
// The loop's clock starts (again): real time from now, or virtual time (a
// script's, a recording's) from 0, moved on by K_ClockSetVirtual.
void K_ClockStart(bool Virtual);
void K_ClockSetVirtual(int64_t Us);
// Real microseconds since the loop's clock last started.
int64_t K_ClockRealUs(void);
// The engine's clock in microseconds since the init procedure returned:
// real time, or the script's or the recording's virtual time.
int64_t K_NowUs(void);
// Set by KE_Quit, the script's quit or a closed window; the loop ends at the
// next callback boundary.
bool K_QuitRequested(void);

void K_Warn(const char* Format, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------- the drawing path (drawing.cpp)

// What the program asked for with KE_SetDrawing. By names who asked (null
// for auto).
struct KDrawingAsked {
    int32_t Path;
    const char* By;
};
KDrawingAsked K_DrawingAsked(void);

// What SDL's accelerated renderer is on this machine, found in a child process.
struct KGpuProbe {
    bool Ran;            // the child answered
    bool SoftwareFlag;   // SDL itself calls the renderer a software one
    char Renderer[32];   // SDL's name for it ("opengl"), "" when there is none
    char Gl[160];        // the OpenGL driver's name for itself, "" when not OpenGL
    char Failure[160];   // why there is no answer or no renderer
};
KGpuProbe K_ProbeGpu(void);
// The OpenGL driver's name (GL_RENDERER) of one of SDL's OpenGL renderers, else null.
const char* K_GlRendererOf(SDL_Renderer* Renderer);
// A driver's name that says it rasterizes in software.
bool K_SoftwareRendererName(const char* Name);

struct KDrawingVerdict {
    bool Software;
    char Why[256];
};
KDrawingVerdict K_VerdictOf(const KGpuProbe& Probe);
// The probe must run before SDL's video is opened in this process: true when
// the machine decides and has not been asked yet (once per process).
bool K_DrawingNeedsProbe(bool Dummy);
void K_DrawingProbe(void);
// The path for the window about to open, the probe run where it was needed.
// Dummy: SDL's invisible driver, which has nothing but its software renderer.
KDrawingVerdict K_ChooseDrawing(bool Dummy);
// The path in use and why, kept for KE_DrawingInUse and the overlay, and
// printed on standard error in one line when Print.
void K_DrawingOpened(bool Software, const char* Detail, bool Print);
bool K_DrawingSoftware(void);
void K_DrawingReset(void);

// ---------------------------------------------------------------- the software present (present.cpp)

// The finished frame into the window's own surface: copied where the window
// is the frame's size, else scaled into the letterbox (bilinear, as a GPU
// filters it) with black bars; then Overlay (may be null) in the corner.
void K_PresentSoftware(SDL_Window* Window, SDL_Surface* Frame, SDL_Surface* Overlay);
// Frame scaled into the rectangle Into of the 32-bit surface To (red, green
// and blue in the low three bytes, as X11's), bilinear with texel centres.
void K_ScaleBilinear(SDL_Surface* Frame, SDL_Surface* To, const SDL_Rect& Into);
// The window must be shown whole at the next present (exposed, resized).
void K_PresentWhole(void);
void K_PresentFree(void);

// ---------------------------------------------------------------- the frame overlay (overlay.cpp)

enum { K_OVERLAY_MARGIN = 8 };
struct KFrameStats {
    int32_t Frames;            // frames drawn in the last second
    int32_t MedianUs, WorstUs; // their time, from the start of drawing to the end of the present
};
void K_OverlayToggle(void);
bool K_OverlayShown(void);
// A frame drawn and shown between StartUs and EndUs (real microseconds, K_RealUs).
void K_OverlayFrame(int64_t StartUs, int64_t EndUs);
KFrameStats K_FrameStats(int64_t NowUs);
// The overlay's text (lines end with '\n').
void K_OverlayText(const KFrameStats& Stats, bool Software, char* Out, size_t Size);
// The overlay's picture (ARGB, blended): the replay's bar while a replay is
// watched, F3's figures while shown; its text refreshed a few times a
// second, and at once when it changes; null while there is neither.
// Version changes with every new picture.
SDL_Surface* K_OverlayPicture(uint32_t* Version = nullptr);
// What the overlay shows has changed: a fresh picture at the next present.
void K_OverlayChanged(void);
// Draws Text in the overlay's own bitmap font into Picture at (X, Y), each
// dot Scale pixels square; answers the width and height the text takes.
void K_OverlayFontSize(const char* Text, int32_t Scale, int32_t* W, int32_t* H);
void K_OverlayFontDraw(SDL_Surface* Picture, int32_t X, int32_t Y, const char* Text, int32_t Scale, uint32_t Argb);
void K_OverlayReset(void);

// Every call of the program goes through here: the recording notes it, and
// the input knows whose call it is.
void K_Call(int32_t What, TKEProc Proc);

// ---------------------------------------------------------------- timers (timers.cpp)

enum { K_MAX_TIMERS = 64, K_MAX_CATCH_UP = 10 };

// Starts every timer created so far: the first call comes one period after Now.
void K_TimersStart(int64_t NowUs);
void K_TimersReset(void);
// Due time of the earliest timer, INT64_MAX when there is none.
int64_t K_TimersNextDue(void);
// Runs the earliest timer once (ties: the one created first).
void K_TimersRunNext(void);
// Runs every timer due by Now, earliest first, at most K_MAX_CATCH_UP calls
// each; a timer still behind after that skips its missed periods.
void K_TimersRunDue(int64_t NowUs);
// Runs timer Index once, out of its beat (a replay decides the order).
void K_TimersRunIndex(int32_t Index);
int32_t K_TimerCount(void);
int64_t K_TimerPeriodUs(int32_t Index);

// ---------------------------------------------------------------- batching (batch.cpp)

// Appends a quad (corners in order top-left, top-right, bottom-right,
// bottom-left) to the batch, flushing first when the texture changes.
void K_BatchQuad(SDL_Texture* Texture, const float Xy[8], const float Uv[8], SDL_Color Color);
void K_BatchFlush(void);
void K_BatchReset(void);
// The disc sheet is a texture like any other: when textures are freed, the
// next disc draws it anew.
void K_DiscSheetForget(void);
SDL_Color K_Colour(int32_t Color, int32_t Alpha);

// ---------------------------------------------------------------- textures (textures.cpp)

struct KTexture {
    TTexture Pub;           // first: the handle programs hold points here
    SDL_Surface* Image;     // ARGB8888, kept so the texture survives a new renderer
    SDL_Rect Seen;          // the box of Image's texels that are not fully clear
    bool SeenKnown;         // Seen found: on the first turned draw
    SDL_Texture* Gpu;
    uint32_t Generation;    // K_RendererGeneration that Gpu belongs to
    bool Linear;
    bool StandIn;
};

KTexture* K_TextureLoad(const char* Path, int32_t TransparentColor, int32_t Flags);
// A texture of an ARGB8888 picture made in memory; the texture owns it.
KTexture* K_TextureFromSurface(SDL_Surface* Image, bool Linear);
SDL_Texture* K_TextureGpu(KTexture* Texture);
void K_TexturesReleaseGpu(void);
void K_TexturesFree(void);      // every texture, its picture and its renderer copy
void K_FontsFree(void);
// Everything the program loaded (fonts, textures, sounds, music) and the
// mixer: at the end of the loop, and between tests.
void K_ReleaseLoaded(void);
// Source rectangle of frame Frame (from 1); false when the frame does not exist.
bool K_FrameRect(const TTexture* Texture, int32_t Frame, float* X, float* Y, float* W, float* H);
// Draws the texels (Sx, Sy, Sw, Sh) into the box (X, Y, W, H) turned by Angle
// degrees about its centre.
void K_DrawTexels(KTexture* Texture, float X, float Y, float W, float H, float Sx, float Sy, float Sw, float Sh,
                  int32_t Alpha, float Angle, int32_t FX, int32_t Color);
extern int32_t K_ColorMix;

// ---------------------------------------------------------------- own software drawing (software.cpp)

// The logical screen when only SDL's software renderer is there: K_Renderer
// draws into it, and so do the engine's own paths below. Null on a GPU.
extern SDL_Surface* K_Frame;
// Off: everything goes through SDL's renderer, as on a GPU (KESTA_SDL_DRAWING=1);
// the tests compare the two pictures.
extern bool K_OwnSoftwarePaths;
// SDL's renderer may hold drawing that is not on K_Frame yet.
extern bool K_RendererBehind;
// The own paths are on and a frame is being drawn into K_Frame.
bool K_SoftwareReady(void);
// Disc Disc of the disc sheet (its texels Source, white with alpha) into the
// quad Xy, tinted Color; false when the shape is not one for this path.
bool K_SoftwareDisc(SDL_Surface* Sheet, int32_t Disc, const SDL_Rect& Source, const float Xy[8], SDL_Color Color);
// A turned quad of Image (corners Xy, texture coordinates Uv, as the batch
// takes them), tinted Color; false for an upright one, which SDL copies.
// Seen is the box of Image's texels that are not fully clear (K_SeenBox).
bool K_SoftwareQuad(SDL_Surface* Image, const SDL_Rect& Seen, const float Xy[8], const float Uv[8], SDL_Color Color);
// The smallest box holding every texel of Image whose alpha is not 0.
SDL_Rect K_SeenBox(const SDL_Surface* Image);
void K_SoftwareFree(void);

// A file names the size of what it decodes to. While a file of FileBytes is
// decoded, no single allocation SDL makes may pass K_MAX_DECODED_BYTES (a
// picture of 8192 by 8192) nor K_DECODE_RATIO times the file plus
// K_DECODE_SLACK (more than any real compression gives), so a damaged or
// hostile header is refused before its pixels or samples are made, and
// before a decoder spends seconds filling them from nothing. A negative
// FileBytes ends the limit.
enum : size_t {
    K_MAX_DECODED_BYTES = (size_t)8192 * 8192 * 4 + 65536,
    K_DECODE_RATIO = 2048,
    K_DECODE_SLACK = 1 << 20,
};
void K_DecodeLimit(int64_t FileBytes);

// ---------------------------------------------------------------- font (font.cpp)

struct KGlyph {
    int32_t X, Y, W, H, XOffset, YOffset, Advance;
    bool Present;
};

struct KFontMetrics {
    bool Header;        // the "KESTA-FONT 1" line was there
    int32_t Height;
    KGlyph Glyphs[256];
    int32_t BadLines;
};

// Reads the metrics text; bad lines are counted and skipped.
void K_FontParse(const char* Text, size_t Length, KFontMetrics* Out);

// ---------------------------------------------------------------- sound (sound.cpp)

// Plays of Sound sounding now.
int32_t K_SoundPlaying(PSound Sound);
// Hundredths of a decibel to the mixer's 0..128.
int32_t K_MixVolume(int32_t Volume);
void K_SoundsFree(void);      // halts and frees every sound and the music; the mixer stays open
void K_SoundShutdown(void);   // frees every sound and the music, closes the mixer
// The replay's viewer holds every sound and the music where they are, or
// lets them go on (Snd_PauseAll is the program's own hold; either holds).
void K_SoundPause(bool Paused);

// ---------------------------------------------------------------- input (input.cpp)

int32_t K_VirtualKey(SDL_Scancode Code);  // 0 for keys without a code
void K_KeyEvent(int32_t Key, bool Down, bool Repeat);
void K_ButtonEvent(int32_t Button, bool Down);
void K_WheelEvent(int32_t Direction);     // > 0 up, < 0 down
void K_TextEvent(const char* Utf8);
void K_SetCursor(int32_t X, int32_t Y);   // logical pixels
void K_CursorPos(int32_t* X, int32_t* Y);
void K_ReleaseAll(void);                  // held keys, buttons and latches go
// The window lost the keyboard: recorded, K_ReleaseAll, and KE_FocusLost
// answers true once.
void K_FocusLost(void);
// The window is closed (loop.cpp): the close key KE_SetCloseKey named is
// pressed and let go, or the loop ends when there is none.
void K_CloseWindow(void);
// Called after every drawn frame: unread latches older than the life expire.
void K_InputFrameDrawn(int64_t NowUs);
// A call of the program (a timer's index, or K_DEMO_FRAME) begins and ends:
// a press that came and went before it is held for it, once per kind of call.
void K_InputCallBegins(int32_t What);
void K_InputCallEnds(void);
enum { K_LATCH_LIFE_US = 100000 };
void K_InputReset(void);
// Handles one SDL event that concerns input.
void K_InputEvent(const SDL_Event& Event, const KLetterbox& Box);

// ---------------------------------------------------------------- gamepads (gamepad.cpp)

// At the loop's start: a real run opens every pad; scripted, only the
// script's virtual pad counts; a replay hears none.
void K_GamepadStart(bool Scripted, bool Replay);
// Reads every open pad: presses and lets go of what its parts map to, and
// moves the cursor by the right stick for the time since the last call.
void K_GamepadUpdate(int64_t NowUs);
// A pad plugged in or out (real runs).
void K_GamepadEvent(const SDL_Event& Event);
// The window lost the keyboard: what the pads hold is let go, and stays so
// until it is pressed anew.
void K_GamepadForget(void);
// Closes every pad, as at program start.
void K_GamepadReset(void);
// The script's virtual pad: plugged in and out, a button, an axis (SDL's
// numbering); each acts at once.
bool K_PadAttach(void);
void K_PadDetach(void);
void K_PadButton(int32_t Button, bool Down);
void K_PadAxis(int32_t Axis, int32_t Value);

// ---------------------------------------------------------------- scripted mode (script.cpp)

// Reads the script that KESTA_SCRIPT names; false when the variable is unset.
bool K_ScriptLoad(void);
// Due time of the next command, INT64_MAX when none is left.
int64_t K_ScriptNextDue(void);
// Runs the next command; with Input false its input is skipped (a replay's
// input is the recording's).
void K_ScriptRunNext(bool Input = true);
// Saves the screenshots asked for so far from the frame being drawn.
void K_ScriptFrameDrawn(void);
void K_ScriptReset(void);

// ---------------------------------------------------------------- recording and replay (demo*.cpp)

enum { K_DEMO_OFF = 0, K_DEMO_RECORD = 1, K_DEMO_REPLAY = 2 };
extern int32_t K_DemoMode;
// What a latch read names: a key 1..255, the wheel, or a decision the
// program made from outside the recording (KE_Recorded).
enum { K_LATCH_WHEEL_UP = 256, K_LATCH_WHEEL_DOWN = 257, K_LATCH_RECORDED = 258 };
// What a call is: a timer's index, or a frame.
enum { K_DEMO_FRAME = -1, K_DEMO_NONE = -2 };

// Recording: the input events as applied, each call before it runs, every
// latch read with what the program got. The loop writes out at Idle.
void K_DemoKey(int32_t Key, bool Down, bool Repeat);
void K_DemoButton(int32_t Button, bool Down);
void K_DemoWheel(int32_t Direction);
void K_DemoText(const char* Utf8);
void K_DemoFocusLost(void);
void K_DemoCall(int32_t What);
// The answer the program gets for a latch read: Live, or in a replay the recorded one.
bool K_DemoLatch(int32_t What, bool Live);
void K_DemoStart(void);
void K_DemoIdle(int64_t NowUs);
void K_DemoFinish(bool ViewerEnded);

// Replay: the timers and screen must be the recording's; then the ops run in
// order: events are applied, and calls are handed back to the loop.
bool K_DemoReplaying(void);
bool K_DemoReplayFits(void);
// The recording's time of the next op, INT64_MAX when the replay is over.
int64_t K_DemoNextDueUs(void);
// Runs the next op; answers the call the loop must make (a timer's index,
// K_DEMO_FRAME) or K_DEMO_NONE.
int32_t K_DemoNext(void);
void K_DemoAfterCall(void);
void K_DemoReset(void);
// A press that came and went between two calls counts as held for the next
// call of each kind: live, recording, and replaying a recording made so
// (version 3 on); not when replaying an older one, made before it counted.
bool K_DemoTapsCount(void);
// How far the replay has come, and how long the recording is, in its milliseconds.
int64_t K_DemoReplayedMs(void);
int64_t K_DemoReplayLengthMs(void);
