// A test of the ground may drive the whole program.
#include "main_window/tfm_vard_main.h"
