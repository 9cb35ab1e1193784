// Makes the test run's database templates once, before the tests that copy them.
//   vard_test_templates <folder>
#include <cstdio>
#include <string>

#include "maintenance/schema/test_database.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  std::string why;
  if (!schema::makeTestTemplates(argv[1], &why)) {
    std::fprintf(stderr, "vard_test_templates: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
