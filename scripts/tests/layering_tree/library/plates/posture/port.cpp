// The posture sub-room is part of plates/.
#include "numeric/grid.h"
#include "results/stats.h"
