// platform_ini_reader <file> <section> <key>: a second process reading one value of a
// profile file for the tests, printed as read between brackets.
#include <cstdio>

#include "platform/ini.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const platform::IniFile file(argv[1]);
  std::printf("[%s]\n", file.readString(argv[2], argv[3], "<missing>").c_str());
  return 0;
}
