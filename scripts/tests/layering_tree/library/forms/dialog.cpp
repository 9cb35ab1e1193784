// A form may hold widgets and include the rooms before it.
#include <QDialog>
#include "drawing/palette.h"
