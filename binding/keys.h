// The engine's key codes (the virtual-key numbers Key_Down and Key_Press
// take) and mouse buttons (Mouse_Down's), for the game, the GUI toolkit, the
// gallery and the monkey player's scripts.
#pragma once

enum {
    KeyEnter = 13,
    KeyCtrl = 17,
    KeyAlt = 18,
    KeyPause = 19,
    KeyEscape = 27,
    KeyLeft = 37,
    KeyRight = 39,
    KeyDelete = 46,
    KeyDigit0 = 48,     // the digits 0 to 9 follow in order
    KeyA = 65,
    KeyC = 67,
    KeyD = 68,
    KeyM = 77,
    KeyO = 79,
    KeyP = 80,
    KeyR = 82,
    KeyV = 86,
    KeyW = 87,
    KeyX = 88,
};

enum {
    MouseRight = 0,
    MouseLeft = 1,
    MouseMiddle = 2,
};
