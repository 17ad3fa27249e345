// The engine's key codes (the virtual-key numbers Key_Down and Key_Press
// take) and mouse buttons (Mouse_Down's), for the game, the GUI toolkit, the
// gallery and the monkey player's scripts.
#pragma once

enum {
    KeyBackspace = 8,
    KeyTab = 9,
    KeyEnter = 13,
    // No key of a keyboard: what closing the window presses while the game
    // asks first (KE_SetCloseKey).
    KeyWindowClose = 14,
    KeyShift = 16,
    KeyCtrl = 17,
    KeyAlt = 18,
    KeyPause = 19,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyDelete = 46,
    KeyDigit0 = 48,     // the digits 0 to 9 follow in order
    KeyA = 65,
    KeyB = 66,
    KeyC = 67,
    KeyD = 68,
    KeyE = 69,
    KeyF = 70,
    KeyG = 71,
    KeyI = 73,
    KeyL = 76,
    KeyM = 77,
    KeyN = 78,
    KeyO = 79,
    KeyP = 80,
    KeyR = 82,
    KeyS = 83,
    KeyT = 84,
    KeyV = 86,
    KeyW = 87,
    KeyX = 88,
    KeyY = 89,
    KeyZ = 90,
    KeyF1 = 112,
    KeyF3 = 114,
    KeyF5 = 116,
    KeyF6 = 117,
    KeyNumPlus = 107,
    KeyNumMinus = 109,
    KeyPlus = 187,      // = and +, left of Backspace
    KeyMinus = 189,
};

// A gamepad's parts, as the engine reports them: keys of their own (the
// numbers Windows gives them), so that a table of the game's maps them to
// what they do like any key. The left stick's four directions are keys too.
enum {
    KeyPadA = 0xC3,
    KeyPadB = 0xC4,
    KeyPadX = 0xC5,
    KeyPadY = 0xC6,
    KeyPadRightShoulder = 0xC7,
    KeyPadLeftShoulder = 0xC8,
    KeyPadLeftTrigger = 0xC9,
    KeyPadRightTrigger = 0xCA,
    KeyPadUp = 0xCB,
    KeyPadDown = 0xCC,
    KeyPadLeft = 0xCD,
    KeyPadRight = 0xCE,
    KeyPadStart = 0xCF,
    KeyPadBack = 0xD0,
    KeyPadLeftStickButton = 0xD1,
    KeyPadRightStickButton = 0xD2,
    KeyPadStickUp = 0xD3,
    KeyPadStickDown = 0xD4,
    KeyPadStickRight = 0xD5,
    KeyPadStickLeft = 0xD6,
    KeyPadFirst = KeyPadA,
    KeyPadLast = KeyPadStickLeft,
};

enum {
    MouseRight = 0,
    MouseLeft = 1,
    MouseMiddle = 2,
};
