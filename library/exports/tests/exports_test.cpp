// The shared library exports the start, stop and settings calls by their exact names.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Looks the required names up in two ways: one test loads the library and resolves them, the other
// searches the dynamic symbol table that nm prints. Both walk this one array, so a new export is
// looked up by name only once it is added here.
constexpr const char* kExports[] = {"VDInit",       "VDExit",    "VDCheckDBVersion", "VDTranslate",
                                    "VDGetVersion", "VDSaveIni", "VDConfigConstPost"};

TEST(Exports, EveryNameResolvesInTheSharedLibrary) {
  void* library = dlopen(VARDBOX_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : kExports) EXPECT_NE(dlsym(library, name), nullptr) << name;
  EXPECT_EQ(dlsym(library, "_ZN7vardbox12ReadSettingsEv"), nullptr)
      << "internal routines stay hidden";
  dlclose(library);
}

TEST(Exports, TheDynamicSymbolTableListsThemAsFunctions) {
  const std::string command = std::string("nm -D --defined-only ") + VARDBOX_LIB_PATH;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string table;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) table.append(buffer, n);
  if (table.empty()) GTEST_SKIP() << "nm is not available";
  for (const char* name : kExports) {
    // The spaces and the newline make this a whole-name match, so VDInitDraw cannot pass for
    // VDInit.
    EXPECT_NE(table.find(std::string(" T ") + name + "\n"), std::string::npos) << name;
  }
  // Only the exports: nothing of the layers linked into the library shows.
  std::istringstream lines(table);
  // With undefined symbols left out, nm gives each symbol as address, kind and name, which the
  // three reads rely on.
  for (std::string address, kind, name; lines >> address >> kind >> name;) {
    if (kind == "T") {
      EXPECT_EQ(name.rfind("VD", 0), 0u) << name;
    }
  }
}

}  // namespace
