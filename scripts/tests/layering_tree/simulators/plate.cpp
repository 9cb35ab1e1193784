// A simulator and the library.
#include "platform/canvas.h"
#include "library/plates/transport.h"
