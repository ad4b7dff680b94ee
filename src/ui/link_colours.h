// The browser's link colours as the registry writes them: "red,green,blue".
#pragma once
#include <windows.h>

// "red,green,blue" to a COLORREF; -1 when malformed.
COLORREF parseColor(const char* text);
// Optional sign and decimal digits after leading white space; 0 without digits.
int parseDecimal(const char* text);
