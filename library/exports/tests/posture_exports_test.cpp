// The posture plate's exports: opening it after the start, the empty-plate offsets,
// the calibration read, the pro switch and the live centre of pressure.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "settings/library_settings.h"
#include "plates/posture/posture_plate_start.h"
#include "plates/posture/tests/posture_peer_fixture.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using Commands = std::vector<std::string>;
using Peer = simulators::PosturePlatePeer;
using testing::PosturePeerTest;

// Runs the posture plate exports against a simulated plate and compares the commands it received.
// StartPeer sets up the simulator and the settings, an export is called, and peer->Commands()
// gives what was sent in order. Sent looks for a command by its beginning, so "LE" matches any
// command starting that way. The state checked lives in the global PosturePlate, so the order of
// calls within a test matters.
bool Sent(const Commands& commands, const std::string& name) {
  for (const auto& c : commands) {
    if (c.rfind(name, 0) == 0) return true;
  }
  return false;
}

class PostureExportsTest : public PosturePeerTest {
 protected:
  ~PostureExportsTest() override {
    for (const int fd : fds_) ::close(fd);
    // These switches are globals that outlive the fixture. Left on, they would change how the next
    // test's link and buffer are set up.
    PostureMode = false;
    PosturePlatePresent = false;
  }
  // A descriptor that this process opened, as the host's port scan does.
  int HostOpens(const std::filesystem::path& path) {
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process, and
    // O_CLOEXEC keeps child processes from inheriting the descriptor.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    fds_.push_back(fd);
    return fd;
  }
  void SetHandle(int fd) {
    // Stores the number under the key where VDInitPlate(1) looks for a handle to take over.
    platform::IniFile(home.folder() / "Vardbox.ini").writeInteger(kPostureSection, "hComm", fd);
  }

 private:
  std::vector<int> fds_;
};

TEST(PostureAndLiveExportNames, ResolveInTheSharedLibrary) {
  // RTLD_NOW resolves every function symbol at once, so an unresolved one fails here and not at a
  // later call. RTLD_LOCAL keeps the library's names out of the lookups of libraries loaded later.
  void* library = dlopen(VARDBOX_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name :
       {"VDInitPlate", "VDTestPFVide", "VDReadCoefCalibration", "VDSetProPlate", "VDStartAcquiCG",
        "VDReadCG", "VDStopAcquiCG", "VDScanCouplageSpeed", "VDScanSpeed", "VDBuildGhostList",
        "VDStartAcqContinue", "VDStopAcqContinue", "VDCutPosturo"}) {
    // dlsym searches for the exact name, so an export compiled with C++ name mangling would not be
    // found.
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  }
  dlclose(library);
}

TEST_F(PostureExportsTest, InitPlateWithoutSettingsFileTouchesNoPort) {
  EXPECT_EQ(VDInitPlate(0), -8);
  EXPECT_EQ(VDInitPlate(1), -8);
  EXPECT_FALSE(PosturePlate.Enabled);
  EXPECT_FALSE(PosturePlate.IsOpen);
}

TEST_F(PostureExportsTest, InitPlateOpensThePlateAndSetsTheLinkForReadsAtOnce) {
  StartPeer(kPostureKindSerial, "PortComm=4\n");
  // Cleared first, so that the true value below can only come from the call.
  PosturePlate.Enabled = false;
  EXPECT_EQ(VDInitPlate(0), 1);
  EXPECT_TRUE(PosturePlate.Enabled);
  EXPECT_TRUE(PosturePlate.IsOpen);
  EXPECT_EQ(PosturePlate.PortNumber, 4);
  EXPECT_TRUE(PosturePlate.Port.timeouts().immediate) << "mode 1";
  const Commands sent = peer->Commands();
  EXPECT_EQ(sent.front(), "HA");
  EXPECT_TRUE(Sent(sent, "LE00B")) << "coefficients from the plate's memory";
  // Measuring the offsets has to be the last step of a full open, after the coefficients have been
  // read.
  EXPECT_EQ(sent.back(), "AU") << "offsets measured";
}

TEST_F(PostureExportsTest, InitPlatePassesTheOpenCodesOnAndALoadedPlateCountsAsOpened) {
  NoPort();
  EXPECT_EQ(VDInitPlate(0), kPosturePortClosed);
  StartPeer(kPostureKindUsb);
  peer->SetBadOffsets(true);
  // Bad offsets do not fail the opening: it answers 1, where VDTestPFVide gives 2 for the same
  // plate.
  EXPECT_EQ(VDInitPlate(0), 1);
}

TEST_F(PostureExportsTest, ReopenTakesOverTheHostsHandleOfThatPort) {
  StartPeer(kPostureKindUsb, "Offset0=1\nOffset1=2\nOffset2=3\n");
  const int fd = HostOpens(peer->devicePath());
  ASSERT_GE(fd, 0);
  SetHandle(fd);
  EXPECT_EQ(VDInitPlate(1), 1);
  // The very same descriptor is in use, so the port was taken over and not opened a second time.
  EXPECT_EQ(PosturePlate.Port.handle(), fd);
  EXPECT_FALSE(LectureCoeff);
  EXPECT_FALSE(PosturePlate.ProPlate);
  // The exact list matters: an LE command would mean that coefficients were read from the plate,
  // an AU that offsets were measured again.
  EXPECT_EQ(peer->Commands(), (Commands{"TE", "ST"}))
      << "coefficients and offsets come from the settings";
  EXPECT_EQ(PosturePlate.Offsets, (std::array<int32_t, 3>{1, 2, 3}));
}

TEST_F(PostureExportsTest, ReopenOpensThePortByNameWhenTheHandleIsNotThatPort) {
  Peer other;
  StartPeer(kPostureKindUsb);
  const int otherTerminal = HostOpens(other.devicePath());
  const int notATerminal = HostOpens("/dev/null");
  // Four handles that must be refused: another terminal, a file that is no terminal, zero, and a
  // number this test did not open.
  for (const int handle : {otherTerminal, notATerminal, 0, 987}) {
    SCOPED_TRACE(handle);
    SetHandle(handle);
    EXPECT_EQ(VDInitPlate(1), 1);
    EXPECT_NE(PosturePlate.Port.handle(), handle);
    // Checked beside the handle number, because a new descriptor alone would not prove that it
    // leads to the right device.
    EXPECT_TRUE(platform::isSameTerminal(PosturePlate.Port.handle(), peer->devicePath()));
  }
  // F_GETFD gives -1 for a closed descriptor, so this shows that a refused handle was not closed
  // on the way.
  EXPECT_NE(fcntl(otherTerminal, F_GETFD), -1) << "the other descriptor is left alone";
  EXPECT_NE(fcntl(notATerminal, F_GETFD), -1);
}

TEST_F(PostureExportsTest, TheProSwitchDecidesWhereTheNextOpenTakesTheCoefficients) {
  StartPeer(kPostureKindUsb, "Lecture Coeff=0\n");
  VDSetProPlate(false);
  EXPECT_EQ(VDInitPlate(0), 1);
  EXPECT_FALSE(Sent(peer->Commands(), "LE"));
  // Without this the second search would also see commands from the first open.
  peer->ClearCommands();
  VDSetProPlate(true);
  EXPECT_EQ(VDInitPlate(0), 1);
  EXPECT_TRUE(Sent(peer->Commands(), "LE"));
}

TEST_F(PostureExportsTest, TestPFVideMeasuresAndStoresTheOffsets) {
  StartPeer(kPostureKindSerial);
  OpenPort();
  EXPECT_EQ(VDTestPFVide(), 1);
  EXPECT_EQ(ReadSetting("Offset1"), Peer::kOffsets[1]);
  peer->SetBadOffsets(true);
  // The answer 2 reports offsets out of range, yet they are stored all the same, as the 10001 read
  // next shows.
  EXPECT_EQ(VDTestPFVide(), 2);
  EXPECT_EQ(ReadSetting("Offset0"), 10001);
  PosturePlate.Enabled = false;
  EXPECT_EQ(VDTestPFVide(), kPostureNotEnabled);
}

TEST_F(PostureExportsTest, ReadCoefCalibrationCopiesTheCoefficientsAndStoresThemWhenRead) {
  StartPeer(kPostureKindUsb);
  OpenPort();
  float coefficients[3] = {};
  EXPECT_EQ(VDReadCoefCalibration(coefficients), 1);
  EXPECT_EQ(coefficients[0], 20.0f);
  EXPECT_EQ(coefficients[2], 20.0f);
  // Settings hold the coefficient in thousandths: 20.0 is written as 20000.
  EXPECT_EQ(ReadSetting("CCalibration1"), 20000);

  // Rewriting the file drops the coefficients stored above but keeps the device path. A value
  // found later would have to come from the failing read; -99999 is what ReadSetting gives when
  // the key is absent.
  home.write("Vardbox.ini", "[PlatePosturo]\nPortDevice=" + peer->devicePath().string() + "\n");
  PosturePlate.Coefficients = {1.5f, 2.5f, 3.5f};
  peer->SetSilent(true);
  EXPECT_EQ(VDReadCoefCalibration(coefficients), kPostureNoReply);
  EXPECT_EQ(coefficients[1], 2.5f) << "copied also when the read fails";
  EXPECT_EQ(ReadSetting("CCalibration1"), -99999) << "but not stored";
  // A null array is accepted, and the code is still that of the read.
  EXPECT_EQ(VDReadCoefCalibration(nullptr), kPostureNoReply);
}

TEST_F(PostureExportsTest, ReadCoefCalibrationInPostureModePutsTheLinkBackAsTheDisplayWants) {
  StartPeer(kPostureKindSerial);
  OpenPort();
  PostureMode = true;
  // In posture mode this flag decides how the link is left after the read: immediate when it is
  // on, waiting when it is off.
  VisuRealTime = true;
  float coefficients[3];
  EXPECT_EQ(VDReadCoefCalibration(coefficients), 1);
  EXPECT_TRUE(PosturePlate.Port.timeouts().immediate);
  VisuRealTime = false;
  EXPECT_EQ(VDReadCoefCalibration(coefficients), 1);
  EXPECT_FALSE(PosturePlate.Port.timeouts().immediate);
}

TEST_F(PostureExportsTest, TheLibraryStartOpensThePlateAfreshAndConfiguresTheLink) {
  StartPeer(kPostureKindSerial);
  PosturePlate.Enabled = false;
  EXPECT_EQ(OpenPosturePlate(7, 19200), 1);
  EXPECT_TRUE(PosturePlate.Enabled);
  EXPECT_EQ(PosturePlate.PortNumber, 7);
  // Forgets the first open, so that HA at the front proves the second call on an already open
  // plate ran the whole check again.
  peer->ClearCommands();
  EXPECT_EQ(OpenPosturePlate(7, 19200), 1);
  EXPECT_TRUE(platform::isSameTerminal(PosturePlate.Port.handle(), peer->devicePath()));
  EXPECT_EQ(peer->Commands().front(), "HA") << "checked again from the start";
  ConfigurePostureLink(true);
  EXPECT_TRUE(PosturePlate.Port.timeouts().immediate);
  ConfigurePostureLink(false);
  EXPECT_FALSE(PosturePlate.Port.timeouts().immediate);
  NoPort();
  EXPECT_EQ(OpenPosturePlate(7, 19200), kPosturePortClosed);
}

TEST_F(PostureExportsTest, LiveCentreNeedsAnEnabledPlateAndAPort) {
  EXPECT_EQ(VDStartAcquiCG(), kPostureNotEnabled);
  // NoPort() gets the call past the check for an enabled plate, so that the port failure is
  // reported instead.
  NoPort();
  EXPECT_EQ(VDStartAcquiCG(), kPosturePortClosed);
}

TEST_F(PostureExportsTest, LiveCentreStreamsAt20PerSecondAndReadsFreshFrames) {
  StartPeer(kPostureKindUsb);
  // Given by hand because opening on demand does not fetch them: the first command sent is AC14,
  // with no coefficient or offset command before it.
  PosturePlate.Coefficients = {20.0f, 20.0f, 20.0f};
  PosturePlate.Offsets = Peer::kOffsets;
  ASSERT_EQ(VDStartAcquiCG(), 1);
  EXPECT_TRUE(PosturePlate.IsOpen) << "opened on demand";
  EXPECT_EQ(PosturePlate.Frequency, 20);
  EXPECT_EQ(PosturePlate.DurationMs, 6000);
  EXPECT_EQ(PosturePlate.ChunkSize, 130);
  // The result is 106756 bytes. The product before the division is 106756000, which fits in 32
  // bits.
  EXPECT_EQ(PosturePlate.Stream.size(), 13u * 410600 * 20 / 1000) << "posture plate alone";

  int good = 0;
  float x = 0, y = 0, load = 0;
  // A read can come before a fresh frame has arrived, so up to 20 tries are allowed for three good
  // ones. The loop ends early once they are in.
  for (int i = 0; i < 20 && good < 3; ++i) {
    if (VDReadCG(&x, &y, &load) == 1) {
      ++good;
      EXPECT_NEAR(load, Peer::kPersonKg, 0.1);
      EXPECT_LT(std::abs(x), 20.0f);
      EXPECT_LT(std::abs(y), 20.0f);
    }
  }
  EXPECT_EQ(good, 3);
  VDReadCG(nullptr, nullptr, nullptr);  // no outputs given: read and dropped
  EXPECT_EQ(VDStopAcquiCG(), 1);
  EXPECT_FALSE(peer->Streaming());
  const Commands sent = peer->Commands();
  EXPECT_EQ(sent.front(), "AC14");
  EXPECT_EQ(sent.back(), "HA");
}

TEST_F(PostureExportsTest, LiveCentreBesideThePressurePlateKeepsTheShorterBuffer) {
  StartPeer(kPostureKindUsb);
  OpenPort();
  PosturePlatePresent = true;
  ASSERT_EQ(VDStartAcquiCG(), 1);
  // 26884 bytes here, about a quarter of the buffer used when the posture plate works alone.
  EXPECT_EQ(PosturePlate.Stream.size(), 13u * 103400 * 20 / 1000);
  VDStopAcquiCG();
}

TEST_F(PostureExportsTest, ReadingTheCentreWithoutAStreamGivesMinusOne) {
  StartPeer(kPostureKindUsb);
  OpenPort();
  // A value no export has written. One variable serves all three outputs, so a write to any of
  // them would show in the last check.
  float x = -5;
  EXPECT_EQ(VDReadCG(&x, &x, &x), -1);
  EXPECT_EQ(x, -5.0f);
}

}  // namespace
}  // namespace vardbox
