// A view that reaches up to the main window.
#include "footprint/view.h"
#include "main_window/tfm_vard_main.h"
