// The entry points of the outside report-text control, drivers/libreport.so of the home
// folder: it reads the patient file and the pressure matrices the program points it to
// and writes a report text. The stand-in control includes this header so that its
// definitions are checked against it. Every entry point returns a signed 32-bit code,
// 0 for success; texts are UTF-8.
#pragma once

#include <cstdint>

extern "C" {

// A new control in *control.
int32_t reportControlCreate(void** control);
// Frees the control.
int32_t reportControlDestroy(void* control);
// Sets the numeric property of dispatch identifier `dispid`.
int32_t reportControlSetNumber(void* control, int32_t dispid, double value);
// Sets the text property of dispatch identifier `dispid`.
int32_t reportControlSetText(void* control, int32_t dispid, const char* text);
// Calls method 1 or 2 (no arguments).
int32_t reportControlCall(void* control, int32_t method);
// The text property of `dispid` into `buffer` of `size` bytes, ended by a 0 byte;
// *length receives the text's length without that byte. A buffer too small for it
// gives 1 and no text.
int32_t reportControlGetText(void* control, int32_t dispid, char* buffer, int32_t size,
                             int32_t* length);
}
