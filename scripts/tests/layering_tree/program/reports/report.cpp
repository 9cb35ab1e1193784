// A report drawing a view, below it.
#include "footprint/view.h"
#include "settings/options.h"
