// Types shared by the engine library and every program that binds it.
#pragma once
#include <stdint.h>

// A texture handle points at this record; the engine owns it. Programs read
// Width and Height (the image's natural size) and never write any field.
struct TTexture {
    int32_t Width;
    int32_t Height;
    int32_t FrameWidth;   // 0 until Tex_SetFramesSize
    int32_t FrameHeight;
};
typedef TTexture* PTexture;

typedef struct TFont* PFont;     // opaque, engine-owned
typedef struct TSound* PSound;   // opaque, engine-owned
typedef struct TTimer* PTimer;   // opaque, engine-owned

// Source rectangle of CSprite_Draw, in texels.
struct TKERect {
    float X, Y, W, H;
};

typedef void (*TKEProc)(void);

// The most bytes a recording's note (KE_RecordNote) holds.
enum { KE_NOTE_CAPACITY = 16384 };

// KE_RegProcedure kinds.
enum { KE_PROC_DRAW = 0, KE_PROC_INIT = 1, KE_PROC_QUIT = 2 };

// Sprite effect flags.
enum { FX_BLEND = 1, FX_MIRROR = 2, FX_COLORMIX = 8 };

// KE_SetDrawing paths: chosen by what the machine has (a software OpenGL
// counts as no GPU), or forced.
enum { KE_DRAWING_AUTO = 0, KE_DRAWING_GPU = 1, KE_DRAWING_SOFTWARE = 2 };
