// The tests of a room may drive the whole library.
#include <QApplication>
#include "exports/start.h"
