#include "platform/text.h"
// placeholder until the text layer lands
