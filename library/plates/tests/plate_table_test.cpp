// The plate model table, the bus kinds and the choice and binding of the outside
// driver libraries, with the stand-in drivers copied into a home folder.
#include "plates/plate_table.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "plates/driver_library.h"
#include "settings/tests/library_home.h"

namespace vardbox {
namespace {

namespace fs = std::filesystem;

// Both results of a lookup are checked: the code it returns and the one it leaves in
// PlateModelCode. A name that is cut short, has a letter too many or starts with a space is
// unknown and gives -1 in both places.
TEST(PlateModelLookup, MatchesWholeNamesWithoutRegardToCase) {
  const struct {
    const char* name;
    int32_t code;
  } cases[] = {
      {"ORNA", 1},     {"orbi", 2},    {"Talo", 3},    {"TALOPCI", 4}, {"ornapci", 5},
      {"ORBIPCI", 6},  {"VESKA", 7},   {"dune", 8},    {"LOVRA", 9},   {"PASSO", 10},
      {"MELKA", 11},   {"DROVAN", 12}, {"PASSOX", 13}, {"melkax", 14}, {"MELK", -1},
      {"MELKAXX", -1}, {" MELKA", -1}, {"KELMO", -1},  {"", -1},
  };
  for (const auto& c : cases) {
    // 0 is no case's code, so the second check passes only if the lookup wrote the global itself.
    // Without the reset, "MELKAXX" would find the -1 left by "MELK" and pass even if nothing were
    // stored.
    PlateModelCode = 0;
    EXPECT_EQ(ModelFromName(c.name), c.code) << c.name;
    EXPECT_EQ(PlateModelCode, c.code) << c.name;
  }
}

TEST(BusKindLookup, KnowsIsaPciAndUsbInAnyCase) {
  const struct {
    const char* text;
    int32_t kind;
  } cases[] = {{"ISA", 0}, {"pci", 1}, {"usb", 2}, {"Usb", 2}, {"USB2", -1}, {"", -1}, {"US", -1}};
  for (const auto& c : cases) {
    // 7 is outside the expected results -1 to 2, so a kind left over from the previous case can't
    // pass for a fresh one.
    PlateBus = 7;
    EXPECT_EQ(BusKindFromName(c.text), c.kind) << c.text;
    EXPECT_EQ(PlateBus, c.kind) << c.text;
  }
}

// A home folder whose drivers/ holds the stand-ins a test asks for.
class DriverLoading : public ::testing::Test {
 protected:
  // The loaded library and DriverEntries are shared by the whole process. A library left by an
  // earlier test would make Load return 1 without choosing anything.
  void SetUp() override { FreeDriverLibrary(); }
  void TearDown() override {
    FreeDriverLibrary();
    // -1 is what both lookups store for an unknown name, so no bus or model carries over to the
    // next test.
    PlateBus = PlateModelCode = -1;
  }

  fs::path Drivers() const { return home_.folder() / kDriversFolder; }

  // Copies a built stand-in into drivers/ under `name`.
  void Install(const char* builtFile, const std::string& name) const {
    fs::create_directories(Drivers());
    fs::copy_file(builtFile, Drivers() / name, fs::copy_options::overwrite_existing);
  }
  void InstallAll() const {
    Install(TERNHUB_STAND_IN, kTernhubFile);
    Install(KERNOVA_STAND_IN, kKernovaFile);
    Install(DLLBOUCHON_STAND_IN, kDllbouchonFile);
  }

  // LoadDriverLibrary takes no arguments: it works from the globals that the two lookups set, so
  // both must run before it.
  int32_t Load(const std::string& bus, const std::string& model) {
    BusKindFromName(bus);
    ModelFromName(model);
    return LoadDriverLibrary();
  }

  // The file name of the loaded library, empty when none.
  std::string Loaded() const { return LoadedDriverFile().filename().string(); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& request : home_.responder.asked()) texts.push_back(request.text);
    return texts;
  }

  // gtest builds a new fixture for each test and destroys it after TearDown, so the library is
  // released while this home still exists.
  testing::LibraryHome home_;
};

TEST_F(DriverLoading, ChoosesTheLibraryByBusModelAndKernelDriverVersion) {
  // On USB, models 3, 4 and 8 depend on KernelDriverVersion: exactly "2.0" picks Kernova, while
  // "2.0.1", "2,0" or no setting falls back to the stub.
  const struct {
    const char* what;
    const char* bus;
    const char* model;
    const char* kernelVersion;  // nullptr: no such setting
    const char* loaded;         // "": nothing loaded
  } cases[] = {
      {"a native model on USB needs none", "usb", "MELKAX", nullptr, ""},
      {"model 9 on USB needs none", "USB", "LOVRA", nullptr, ""},
      {"the walkway needs none", "usb", "DROVAN", nullptr, ""},
      {"model 9 on ISA loads the stub", "ISA", "LOVRA", nullptr, kDllbouchonFile},
      {"model 1 on PCI loads the stub", "pci", "ORNA", nullptr, kDllbouchonFile},
      {"model 8 on ISA loads the stub", "isa", "DUNE", nullptr, kDllbouchonFile},
      {"model 7 on USB loads the multiplexer", "usb", "VESKA", nullptr, kTernhubFile},
      {"kernel driver 2.0 loads Kernova", "usb", "DUNE", "2.0", kKernovaFile},
      {"kernel driver 2.0.1 does not", "usb", "DUNE", "2.0.1", kDllbouchonFile},
      {"kernel driver 2,0 does not", "usb", "TALO", "2,0", kDllbouchonFile},
      {"no kernel driver version", "usb", "TALOPCI", nullptr, kDllbouchonFile},
  };
  // With all three files present, the result depends on the choice and not on what happens to be
  // installed.
  InstallAll();
  for (const auto& c : cases) {
    // Needed for each case, since a library that is still loaded would be kept whatever the new
    // bus and model.
    FreeDriverLibrary();
    home_.write("Vardbox.ini",
                c.kernelVersion == nullptr
                    ? "[PLATE]\n"
                    : std::string("[PLATE]\nKernelDriverVersion=") + c.kernelVersion + "\n");
    // 1 also comes back when no library is needed, so only the file name below tells the two
    // outcomes apart.
    EXPECT_EQ(Load(c.bus, c.model), 1) << c.what;
    EXPECT_EQ(Loaded(), c.loaded) << c.what;
    if (*c.loaded != '\0') {
      EXPECT_EQ(LoadedDriverFile().parent_path(), fs::absolute(Drivers())) << c.what;
    }
  }
  // The responder isn't reset in the loop, so this covers all the cases.
  EXPECT_TRUE(Messages().empty());
}

// Nothing is installed here. The cases need no FreeDriverLibrary between them, because each one
// fails and leaves nothing loaded.
TEST_F(DriverLoading, FailsWithTheCodeAndMessageOfEachCase) {
  const struct {
    const char* what;
    const char* bus;
    const char* model;
    int32_t code;
    const char* message;
  } cases[] = {
      {"a USB model without a driver path", "usb", "PASSO", -1,
       "Type interface inconnue\r\nunkown interface type"},
      {"a bus that is none of the three", "USB2", "MELKAX", -1,
       "Type interface inconnue\r\nunkown interface type"},
      {"no stub on ISA", "isa", "LOVRA", -2,
       "dllbouchon.dll introuvable\r\ndllbouchon.dll load error"},
      {"no interface library on USB", "usb", "DUNE", -3,
       "libdllbouchon.so : erreur chargement - load error"},
      {"no multiplexer", "usb", "VESKA", -4, "Ternhub load error"},
  };
  for (const auto& c : cases) {
    // A new responder forgets the earlier requests, so the comparison below demands exactly one
    // message from this case.
    home_.responder = {};
    EXPECT_EQ(Load(c.bus, c.model), c.code) << c.what;
    EXPECT_FALSE(DriverLibraryLoaded()) << c.what;
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.what;
  }
}

TEST_F(DriverLoading, ALibraryLackingAnEntryPointCountsAsNotLoaded) {
  // The interface library's file in the place of the multiplexer and of the stub.
  Install(KERNOVA_STAND_IN, kTernhubFile);
  Install(TERNHUB_STAND_IN, kDllbouchonFile);
  // A file that is present but lacks a needed function gives the same code as a missing one. The
  // same wrong stub file gives -2 on ISA and -3 on USB.
  EXPECT_EQ(Load("usb", "VESKA"), -4);
  EXPECT_EQ(Load("isa", "DUNE"), -2);
  EXPECT_EQ(Load("usb", "TALO"), -3);
  EXPECT_FALSE(DriverLibraryLoaded());
  // A failed binding must leave the entry points null, as callers would otherwise hold addresses
  // in a rejected library.
  EXPECT_EQ(DriverEntries.muxTest, nullptr);
  EXPECT_EQ(DriverEntries.init_interface_ardune, nullptr);
  // The stub binds nothing for model 9, so any library will do there.
  EXPECT_EQ(Load("isa", "LOVRA"), 1);
  EXPECT_EQ(Loaded(), kDllbouchonFile);
}

TEST_F(DriverLoading, ASecondCallLoadsNothing) {
  InstallAll();
  ASSERT_EQ(Load("usb", "VESKA"), 1);
  // The globals now say ISA and model 8, yet the multiplexer stays. A result of 1 therefore
  // doesn't mean that the library fits the current model; changing it takes a FreeDriverLibrary
  // first.
  EXPECT_EQ(Load("isa", "DUNE"), 1);
  EXPECT_EQ(Loaded(), kTernhubFile);
  EXPECT_NE(DriverEntries.muxTest, nullptr);
  EXPECT_EQ(DriverEntries.init_interface_ardune, nullptr);
}

TEST_F(DriverLoading, BindsWhatEachModelNeedsAndNothingElse) {
  InstallAll();
  ASSERT_EQ(Load("isa", "DUNE"), 1);
  EXPECT_NE(DriverEntries.init_interface_ardune, nullptr);
  EXPECT_NE(DriverEntries.acquisition_image_ardune4040, nullptr);
  // On ISA, model 8 gets only the 4040 acquisition; model 3 on USB, further down, gets both.
  EXPECT_EQ(DriverEntries.acquisition_image_ardune, nullptr);
  EXPECT_EQ(DriverEntries.init_interface_orna, nullptr);

  FreeDriverLibrary();
  ASSERT_EQ(Load("pci", "ORNAPCI"), 1);
  EXPECT_NE(DriverEntries.init_interface_orna, nullptr);
  EXPECT_NE(DriverEntries.reglage_tension_sortie_orna, nullptr);
  EXPECT_NE(DriverEntries.acquisition_image_orna, nullptr);
  EXPECT_EQ(DriverEntries.init_interface_ardune, nullptr);

  FreeDriverLibrary();
  ASSERT_EQ(Load("usb", "TALO"), 1);
  EXPECT_NE(DriverEntries.init_interface_ardune, nullptr);
  EXPECT_NE(DriverEntries.acquisition_image_ardune, nullptr);
  EXPECT_NE(DriverEntries.acquisition_image_ardune4040, nullptr);

  FreeDriverLibrary();
  EXPECT_EQ(DriverEntries.init_interface_ardune, nullptr);
  EXPECT_FALSE(DriverLibraryLoaded());
}

TEST_F(DriverLoading, ALibraryPlantedInTheWorkingFolderIsNeverLoaded) {
  QTemporaryDir working;
  const fs::path planted = fs::path(working.path().toStdString()) / kTernhubFile;
  fs::copy_file(TERNHUB_STAND_IN, planted);
  const fs::path before = fs::current_path();
  // From here a search of the working folder, or a path relative to it, would find the planted
  // copy.
  fs::current_path(planted.parent_path());

  EXPECT_EQ(Load("usb", "VESKA"), -4);  // drivers/ is empty
  Install(TERNHUB_STAND_IN, kTernhubFile);
  EXPECT_EQ(Load("usb", "VESKA"), 1);
  EXPECT_EQ(LoadedDriverFile(), fs::absolute(Drivers() / kTernhubFile));

  // Restored before `working` goes out of scope and removes its folder, and so that later tests
  // start from the usual place.
  fs::current_path(before);
  // RTLD_NOLOAD loads nothing: it gives a handle only for a library already in the process, so
  // null shows that the planted copy never got in.
  EXPECT_EQ(dlopen(planted.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// The stand-ins answer through the bound entry points as the plate device uses them.
TEST_F(DriverLoading, TheMultiplexerStandInShowsAStandingPersonAndObeysItsSwitches) {
  InstallAll();
  ASSERT_EQ(Load("usb", "VESKA"), 1);
  const DriverEntryPoints& mux = DriverEntries;
  EXPECT_EQ(mux.muxTest(), 0);
  EXPECT_EQ(mux.muxOpen(), 0);
  mux.muxSetPictures(0);
  mux.muxMeasure();
  int32_t ready = 0;
  mux.muxGetPictures(&ready);
  ASSERT_GT(ready, 0);
  int32_t inside = 0, outside = 0;
  for (int32_t row = 0; row < 64; ++row) {
    for (int32_t column = 0; column < 64; ++column) {
      int32_t value = 0;
      ASSERT_EQ(mux.muxGetWert(0, row, column, &value), 0);
      // The central block is rows and columns 8 to 55, 48 x 48 of the 64 x 64 sensors: row 7
      // counts as outside, row 8 as inside. Only the low byte of each value is summed.
      const bool central = row >= 8 && row < 56 && column >= 8 && column < 56;
      (central ? inside : outside) += value & 0xFF;
    }
  }
  EXPECT_GT(inside, 10000);
  EXPECT_EQ(outside, 0);

  // The switches aren't among the bound entry points, so they are looked up by name. RTLD_NOLOAD
  // gives the instance already loaded, the one that `mux` calls into.
  void* handle = dlopen(LoadedDriverFile().c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  auto fail = reinterpret_cast<void (*)(const char*, int32_t)>(dlsym(handle, "standInFail"));
  auto calls = reinterpret_cast<const char* (*)()>(dlsym(handle, "standInCalls"));
  // This gives back only the reference taken above. The driver loader still holds its own, so
  // `fail` and `calls` stay valid.
  dlclose(handle);
  ASSERT_NE(fail, nullptr);
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(std::string(calls()), "muxTest\nmuxOpen\nmuxSetPictures\nmuxMeasure\nmuxGetPictures\n");
  fail("muxTest", 3);
  EXPECT_EQ(mux.muxTest(), 3);
}

TEST_F(DriverLoading, TheInterfaceStandInFillsAnImageOfFortyByForty) {
  InstallAll();
  ASSERT_EQ(Load("isa", "DUNE"), 1);
  EXPECT_EQ(DriverEntries.init_interface_ardune(0), 0);
  // One byte more than the 1600 sensors, as a guard that shows a write past the end.
  std::vector<uint8_t> image(40 * 40 + 1, 0xEE);
  EXPECT_EQ(DriverEntries.acquisition_image_ardune4040(0, image.data()), 0);
  EXPECT_EQ(image.back(), 0xEE);  // nothing written past the sensors
  int loaded = 0;
  // The loop stops before the guard byte, whose 0xEE (238) would count as loaded.
  for (std::size_t i = 0; i < 40 * 40; ++i) loaded += image[i] > 30;
  EXPECT_GT(loaded, 100);
}

}  // namespace
}  // namespace vardbox
