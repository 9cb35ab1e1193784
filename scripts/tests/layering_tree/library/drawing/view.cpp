// A drawing with a widget.
#include <QImage>
#include <QWidget>
