// Virtual keys and the key-state table.
//
// Headless, a key is down only while the UI driver delivers it: the driver marks the key (and the
// modifiers of its chord) down, sends the key messages and marks them up again. GetKeyState then
// reads the table, so a handler can tell the left from the right Shift key, and sees Tab or Enter
// down while their own WM_KEYDOWN is handled.
#pragma once

#include "wintypes.h"

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_APPS 0x5D
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F10 0x79
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3

// The high bit (the result is negative) when the key is down. VK_SHIFT and VK_CONTROL are down
// when either of their left or right keys is.
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);

namespace win::keys {

void setDown(int vk, bool down);
bool isDown(int vk);
// Every key up (a new run, a test).
void releaseAll();

}  // namespace win::keys
