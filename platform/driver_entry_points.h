// The entry points of the outside plate driver libraries, as the library binds
// them: libTernhub.so (the multiplexer of model 7), libKernova.so and
// libdllbouchon.so (the interface libraries). The stand-in drivers include this
// header so that their definitions are checked against it. Every entry point
// returns a signed 32-bit result; this platform's one C calling convention stands
// for the Windows one.
#pragma once

#include <cstdint>

extern "C" {

// libTernhub.so
int32_t muxTest();                       // 0: the plate answers
int32_t muxOpen();                       // 0: continuous measuring can be started
int32_t muxSetPictures(int32_t count);   // always given 0
int32_t muxMeasure();                    // starts continuous measuring
int32_t muxGetPictures(int32_t* ready);  // pictures ready to be read
// Sensor (row, column), 0 to 63 each, of the 64 x 64 matrix; its low byte is the value.
int32_t muxGetWert(int32_t zero, int32_t row, int32_t column, int32_t* value);
int32_t muxClose();  // stops continuous measuring

// Bound but never called: the library relies on nothing about them, arguments included.
int32_t muxRelease();
int32_t muxGetDataSize();
int32_t muxGetData();

// libKernova.so or libdllbouchon.so: below 0 means the interface could not be initialised.
int32_t init_interface_ardune(int32_t zero);
// One image of the plate's sensor count into `image`; -2 asks for a new initialisation.
int32_t acquisition_image_ardune4040(int32_t zero, uint8_t* image);

// Bound but never called.
int32_t acquisition_image_ardune();
int32_t init_interface_orna();
int32_t reglage_tension_sortie_orna();
int32_t acquisition_image_orna();
}
