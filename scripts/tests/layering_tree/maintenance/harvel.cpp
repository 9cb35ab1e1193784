// The maintenance program and the library.
#include "platform/canvas.h"
#include "library/numeric/grid.h"
