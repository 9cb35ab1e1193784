// The program's settings, which the date helpers of the coupling reader reach: the fuzz
// targets hold the reader without the program, so default settings stand in.
#include "shell/configuration.h"

namespace vard99 {

Configuration& Config() {
  static Configuration config;
  return config;
}

}  // namespace vard99
