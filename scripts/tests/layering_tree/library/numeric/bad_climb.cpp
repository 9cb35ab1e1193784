// A numeric routine that reaches up to the drawing.
#include "drawing/palette.h"
#include "numeric/grid.h"
