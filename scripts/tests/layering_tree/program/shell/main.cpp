// The program and the library.
#include "vardbox.h"
#include "library/drawing/palette.h"
