// The posture plate's port, its command and reply transaction, its commands, its
// calibration and offsets and its start-up check, against a simulated plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "plates/posture/tests/posture_peer_fixture.h"

namespace vardbox {
namespace {

using Commands = std::vector<std::string>;
using testing::PosturePeerTest;

// The coefficient the simulated plate keeps in its memory, raw units per kilogram.
constexpr float kPeerCoefficient = simulators::PosturePlatePeer::kCalibrationCount * 0.002f;

// The plate is one global object. The base fixture resets it after each test, which closes the
// port and clears the offsets, the coefficients and the enabled switch.
class PosturePlateTest : public PosturePeerTest {};

TEST_F(PosturePlateTest, PortNamesComeFromTheSettingsOrThePortNumber) {
  home.write("Vardbox.ini", "[PlatePosturo]\nPortComm=3\n");
  // Port numbers count from 1 and the device names from 0, so port 3 is ttyS2.
  EXPECT_EQ(PosturePortDevice(3), "/dev/ttyS2");
  EXPECT_EQ(PosturePortDevice(1), "/dev/ttyS0");
  EXPECT_TRUE(PosturePortDevice(0).empty()) << "port 0 names no port";
  home.write("Vardbox.ini", "[PlatePosturo]\nPortDevice=/dev/ttyUSB0\n");
  // PortDevice wins over the number passed in: port 3 no longer gives ttyS2.
  EXPECT_EQ(PosturePortDevice(3), "/dev/ttyUSB0");
}

TEST_F(PosturePlateTest, OpeningNotesTheHandleAndSetsTheLineUpByKind) {
  StartPeer(2);
  ASSERT_TRUE(PosturePlate.Open());
  EXPECT_TRUE(PosturePlate.IsOpen);
  // The settings file mirrors the handle of the open port under hComm; a failed opening leaves -1
  // there.
  EXPECT_EQ(ReadSetting("hComm"), PosturePlate.Port.handle());
  EXPECT_EQ(PosturePlate.BaudRate, 57600);
  EXPECT_EQ(PosturePlate.ReplyTimeout, 350);
  EXPECT_FALSE(PosturePlate.Port.timeouts().immediate);

  // The kind is changed while the port is open and the set-up run again, so the speed, the reply
  // time-out and the immediate reads are shown to follow TypePlate and the mode.
  PosturePlate.TypePlate = kPostureKindSerial;
  ASSERT_TRUE(PosturePlate.SetupPort(kPortModeImmediate));
  EXPECT_EQ(PosturePlate.BaudRate, 19200);
  EXPECT_EQ(PosturePlate.ReplyTimeout, 200);
  EXPECT_TRUE(PosturePlate.Port.timeouts().immediate) << "kind 1 in mode 1 reads at once";

  PosturePlate.Close();
  EXPECT_FALSE(PosturePlate.IsOpen);
  EXPECT_FALSE(PosturePlate.Port.isOpen());
}

TEST_F(PosturePlateTest, APortThatCannotBeOpenedLeavesThePlateClosed) {
  NoPort();
  EXPECT_FALSE(PosturePlate.Open());
  EXPECT_FALSE(PosturePlate.IsOpen);
  // A missing key would read -99999, so this -1 was written by the failed opening.
  EXPECT_EQ(ReadSetting("hComm"), -1);
}

TEST_F(PosturePlateTest, BadcomIsReportedAfterTheCommandWasSentTwice) {
  StartPeer(2);
  OpenPort();
  peer->SetBadCommand(true);
  EXPECT_EQ(PosturePlate.ReadIdent(), kPostureBadCommand);
  // ReadIdent was called once; the second ST is the transaction's own retry.
  EXPECT_EQ(peer->Commands(), (Commands{"ST", "ST"}));
}

TEST_F(PosturePlateTest, BadcomAmongOtherTextStillCounts) {
  StartPeer(2);
  OpenPort();
  // The reply begins with the 22 of a good converter test, so this shows that BADCOM outweighs it.
  peer->SetReply("TE", "22 BADCOM\r");
  EXPECT_EQ(PosturePlate.TestConverter(), kPostureBadCommand);
}

TEST_F(PosturePlateTest, ASilentPlateGivesNoReplyAfterTwoAttempts) {
  StartPeer(2);
  OpenPort();
  peer->SetSilent(true);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(PosturePlate.TestConverter(), kPostureNoReply);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  // Two waits of 350 ms make 700, less 50 for the coarseness of the timers. There is no upper
  // bound, so a busy machine cannot fail the test.
  EXPECT_GE(ms, 2 * 350 - 50) << "each attempt waits the reply time-out";
  EXPECT_EQ(peer->Commands(), (Commands{"TE", "TE"}));
}

TEST_F(PosturePlateTest, AReplyThatWouldFillTheBufferIsDropped) {
  StartPeer(2);
  OpenPort();
  peer->SetReply("ST", std::string(300, 'A') + "\r");
  // Transact takes its input from the plate's members, so the test fills them in itself. The
  // length of 3 counts the carriage return.
  const std::string command = "ST\r";
  std::copy(command.begin(), command.end(), PosturePlate.Command.begin());
  PosturePlate.CommandLength = 3;
  PosturePlate.Expected = 254;  // waits for more than the buffer holds
  EXPECT_EQ(PosturePlate.Transact(), kPostureReplyTooLong);
  EXPECT_LT(PosturePlate.Received, 255);
}

TEST_F(PosturePlateTest, ATransactionOnAClosedPortSendsNothing) {
  StartPeer(2);
  // StartPeer names the port in the settings but does not open it.
  EXPECT_EQ(PosturePlate.ReadIdent(), kPosturePortClosed);
  EXPECT_EQ(PosturePlate.Status, kPosturePortClosed);
  EXPECT_EQ(PosturePlate.Halt(), kPosturePortClosed);
  EXPECT_TRUE(peer->Commands().empty());
}

TEST_F(PosturePlateTest, RepliesAreCheckedCommandByCommand) {
  struct Case {
    const char* name;
    const char* command;  // whose reply is replaced; empty keeps the plate's own
    std::string reply;
    std::function<int32_t()> run;
    int32_t expected;
  };
  // The three methods take different arguments, so each is wrapped in a call without any. The
  // channel values are thrown away because only the result code is compared.
  const auto ident = [] { return PosturePlate.ReadIdent(); };
  const auto converter = [] { return PosturePlate.TestConverter(); };
  const auto channels = [] {
    std::array<int32_t, 3> values{};
    return PosturePlate.ReadChannels(values);
  };
  // A reply that is too short counts as no reply, while one of sufficient length with wrong
  // content is a bad reply. In the last case the fields are 1F40, 201G and XXXX, so the second one
  // already fails.
  const Case cases[] = {
      {"the identification of the plate", "", "", ident, kPostureOk},
      {"an identification too short", "ST", "PLATEFORME POSTURO\r", ident, kPostureNoReply},
      {"an identification without a hexadecimal version", "ST",
       "PLATEFORME POSTURO KIND2 VERXYZ OK\r", ident, kPostureBadReply},
      {"the converter's 22", "", "", converter, kPostureOk},
      {"another converter reply", "TE", "21\r", converter, kPostureBadReply},
      {"the three channels", "", "", channels, kPostureOk},
      {"a channel that is not hexadecimal", "AU", "1F40201GXXXX\r", channels, kPostureBadReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new peer for each case keeps a replaced reply from reaching the next one.
    StartPeer(2);
    OpenPort();
    if (*c.command) peer->SetReply(c.command, c.reply);
    EXPECT_EQ(c.run(), c.expected);
  }
}

TEST_F(PosturePlateTest, ChannelsReadTheThreeRawValuesAndNeedTheEnabledPlate) {
  StartPeer(2);
  OpenPort();
  std::array<int32_t, 3> values{};
  ASSERT_EQ(PosturePlate.ReadChannels(values), kPostureOk);
  EXPECT_EQ(values, simulators::PosturePlatePeer::kOffsets);
  // The port stays open, so the refusal that follows comes from the switch alone.
  PosturePlate.Enabled = false;
  EXPECT_EQ(PosturePlate.ReadChannels(values), kPostureNotEnabled);
}

TEST_F(PosturePlateTest, ChannelsOpenThePortWhenNeeded) {
  NoPort();
  std::array<int32_t, 3> values{};
  EXPECT_EQ(PosturePlate.ReadChannels(values), kPosturePortClosed);
  // This resets the plate and leaves its port closed, so the success below means that ReadChannels
  // opened the port itself.
  StartPeer(2);
  EXPECT_EQ(PosturePlate.ReadChannels(values), kPostureOk);
  EXPECT_TRUE(PosturePlate.IsOpen);
}

TEST_F(PosturePlateTest, HaltStopsTheStreamAndEmptiesTheLine) {
  StartPeer(2);
  OpenPort();
  PosturePlate.Frequency = 40;
  // The result is the number of bytes written: "AC", two digits and a carriage return.
  ASSERT_EQ(PosturePlate.StartStream(1000), 5);
  // Gives the command time to arrive and the plate time to send, up to eight frames at 40 per
  // second, so that Halt has a stream to end.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(PosturePlate.Halt(), kPostureOk);
  EXPECT_FALSE(peer->Streaming());
}

TEST_F(PosturePlateTest, CoefficientsComeFromThePlatesMemoryOfEitherKind) {
  for (const int32_t kind : {kPostureKindUsb, kPostureKindSerial}) {
    SCOPED_TRACE(kind);
    StartPeer(kind);
    OpenPort();
    ASSERT_EQ(PosturePlate.ReadCoefficients(), kPostureOk);
    EXPECT_EQ(PosturePlate.Coefficients,
              (std::array<float, 3>{kPeerCoefficient, kPeerCoefficient, kPeerCoefficient}));
    for (const char* key : {"CCalibration0", "CCalibration1", "CCalibration2"}) {
      // The file keeps thousandths: a coefficient of 20.0 is saved as 20000.
      EXPECT_EQ(ReadSetting(key), 20000) << key;
    }
    const Commands sent = peer->Commands();
    // Kind 2 hands over its coefficients for a single command. Kind 1 needs twelve reads, numbered
    // 000 to 00B in hexadecimal, and their order is checked too.
    if (kind == kPostureKindUsb) {
      EXPECT_EQ(sent, (Commands{"LE000012"}));
    } else {
      EXPECT_EQ(sent, (Commands{"LE000", "LE001", "LE002", "LE003", "LE004", "LE005", "LE006",
                                "LE007", "LE008", "LE009", "LE00A", "LE00B"}));
    }
  }
}

TEST_F(PosturePlateTest, ACoefficientReplyThatIsNotOkOrNotHexadecimalIsRefused) {
  StartPeer(kPostureKindSerial);
  OpenPort();
  // Kind 1 answers KO where OK is expected.
  peer->SetReply("LE", "KO          \r01\r");
  EXPECT_EQ(PosturePlate.ReadCoefficients(), kPostureBadReply);
  StartPeer(kPostureKindUsb);
  OpenPort();
  // In groups of six digits the third one is 00Z710, which is not hexadecimal, although the two
  // before it are good.
  peer->SetReply("LE", "00271000271000Z710150324\r");
  EXPECT_EQ(PosturePlate.ReadCoefficients(), kPostureBadReply);
  // -99999 is what ReadSetting returns for a missing key, so the two good values were not saved
  // either.
  EXPECT_EQ(ReadSetting("CCalibration0"), -99999) << "nothing saved";
  PosturePlate.Enabled = false;
  EXPECT_EQ(PosturePlate.ReadCoefficients(), kPostureNotEnabled);
}

TEST_F(PosturePlateTest, CoefficientsInTheSettingsAreKeptTimesAThousand) {
  home.write("Vardbox.ini", "[PlatePosturo]\nCCalibration0=1000\nCCalibration1=20500\n");
  PosturePlate.LoadCoefficientsFromIni();
  // Thousandths become units, 20500 giving 20.5. These values are exact in binary, so they can be
  // compared without a tolerance.
  EXPECT_EQ(PosturePlate.Coefficients, (std::array<float, 3>{1.0f, 20.5f, 1.0f}))
      << "a missing key reads 1000";
  PosturePlate.SaveCoefficients();
  // Saving writes the same integers back and adds the key that was missing.
  EXPECT_EQ(ReadSetting("CCalibration0"), 1000);
  EXPECT_EQ(ReadSetting("CCalibration1"), 20500);
  EXPECT_EQ(ReadSetting("CCalibration2"), 1000);
}

TEST_F(PosturePlateTest, OffsetsAboveTheKindsLimitSayThePlateIsLoadedAndAreStillSaved) {
  struct Case {
    int32_t kind;
    bool bad;
    int32_t result;
    int32_t offset0;
  };
  // The loaded readings differ, 10001 for kind 1 and 20001 for kind 2, because the limit depends
  // on the kind. Only the first cell is raised; the other two must still give the peer's plain
  // offsets.
  const Case cases[] = {
      {kPostureKindSerial, true, kPostureLoaded, 10001},
      {kPostureKindUsb, true, kPostureLoaded, 20001},
      {kPostureKindSerial, false, kPostureOk, simulators::PosturePlatePeer::kOffsets[0]},
      {kPostureKindUsb, false, kPostureOk, simulators::PosturePlatePeer::kOffsets[0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.bad ? " loaded" : " empty"));
    StartPeer(c.kind);
    OpenPort();
    peer->SetBadOffsets(c.bad);
    EXPECT_EQ(PosturePlate.MeasureOffsets(), c.result);
    EXPECT_EQ(PosturePlate.Offsets[0], c.offset0);
    EXPECT_EQ(ReadSetting("Offset0"), c.offset0);
    EXPECT_EQ(ReadSetting("Offset1"), simulators::PosturePlatePeer::kOffsets[1]);
    EXPECT_EQ(ReadSetting("Offset2"), simulators::PosturePlatePeer::kOffsets[2]);
  }
}

TEST_F(PosturePlateTest, OffsetsThatCannotBeReadAreSavedAsZeros) {
  // The file starts with offsets other than zero, so the zeros found below were written by the
  // failed measurement.
  StartPeer(2, "Offset0=5\nOffset1=6\nOffset2=7\n");
  PosturePlate.Enabled = true;
  // Unlike ReadChannels, MeasureOffsets does not open a closed port.
  EXPECT_EQ(PosturePlate.MeasureOffsets(), kPosturePortClosed) << "port not open";
  OpenPort();
  peer->SetSilent(true);
  EXPECT_EQ(PosturePlate.MeasureOffsets(), kPostureNoReply);
  EXPECT_EQ(ReadSetting("Offset0"), 0);
  EXPECT_EQ(ReadSetting("Offset2"), 0);
  PosturePlate.Enabled = false;
  EXPECT_EQ(PosturePlate.MeasureOffsets(), kPostureNotEnabled);
}

TEST_F(PosturePlateTest, StartUpOfAKind2Plate) {
  StartPeer(kPostureKindUsb);
  EXPECT_EQ(PosturePlate.Init(false), kPostureOk);
  EXPECT_TRUE(PosturePlate.IsOpen);
  // The order of the start-up: converter test, identification, coefficients from the plate's
  // memory, then the channels for the offsets.
  EXPECT_EQ(peer->Commands(), (Commands{"TE", "ST", "LE000012", "AU"}));
  EXPECT_EQ(PosturePlate.Offsets, simulators::PosturePlatePeer::kOffsets);
  EXPECT_EQ(PosturePlate.Coefficients[2], kPeerCoefficient);
}

TEST_F(PosturePlateTest, StartUpOfAKind1Plate) {
  StartPeer(kPostureKindSerial);
  EXPECT_EQ(PosturePlate.Init(false), kPostureOk);
  const Commands sent = peer->Commands();
  // The sent commands are indexed below, so a shorter list must end the test here.
  ASSERT_GE(sent.size(), 3u);
  // Kind 1 is halted first and gets no converter test.
  EXPECT_EQ(sent[0], "HA");
  EXPECT_EQ(sent[1], "ST");
  EXPECT_EQ(sent[2], "LE000");
  EXPECT_EQ(sent.back(), "AU");
}

TEST_F(PosturePlateTest, AKind2PlateThatFailsItsConverterTestIsHaltedTestedAgainAndReset) {
  StartPeer(kPostureKindUsb);
  peer->SetBadCommandFor("TE", true);
  EXPECT_EQ(PosturePlate.Init(false), kPostureBadCommand) << "the second test's code";
  // BADCOM makes each converter test send TE twice. The first test fails, the plate is halted, the
  // second test fails as well and the reset ends the start-up.
  EXPECT_EQ(peer->Commands(), (Commands{"TE", "TE", "HA", "TE", "TE", "RE"}));
}

TEST_F(PosturePlateTest, AKind2PlateAnsweringTheRetestGoesOnWithItsIdentification) {
  StartPeer(kPostureKindUsb);
  peer->SetReply("TE", "21\r");
  EXPECT_EQ(PosturePlate.Init(false), kPostureBadReply);
  // A wrong but complete reply is not asked for again, so each test sends a single TE. After the
  // second failure comes the reset, and no ST is sent.
  EXPECT_EQ(peer->Commands(), (Commands{"TE", "HA", "TE", "RE"}));
}

TEST_F(PosturePlateTest, StartUpTakesCoefficientsAndOffsetsFromTheSettingsWhenAsked) {
  StartPeer(kPostureKindUsb, "Lecture Coeff=0\nCCalibration0=1500\nOffset0=11\nOffset1=12\n");
  // Has to follow StartPeer, whose reset sets the switch. Left on, it would have the plate's
  // memory read in spite of Lecture Coeff=0.
  PosturePlate.ProPlate = false;
  EXPECT_EQ(PosturePlate.Init(true), kPostureOk);
  // Neither LE nor AU is sent: the coefficients and the offsets both come from the file.
  EXPECT_EQ(peer->Commands(), (Commands{"TE", "ST"}));
  EXPECT_EQ(PosturePlate.Coefficients[0], 1.5f);
  // Offset2 is not in the file and reads 0.
  EXPECT_EQ(PosturePlate.Offsets, (std::array<int32_t, 3>{11, 12, 0}));
}

TEST_F(PosturePlateTest, TheProSwitchReadsThePlatesMemoryDespiteTheSettings) {
  StartPeer(kPostureKindUsb, "Lecture Coeff=0\n");
  EXPECT_TRUE(PosturePlate.ProPlate) << "set at load";
  EXPECT_EQ(PosturePlate.Init(true), kPostureOk);
  // LE is sent although the settings say no, but AU is not: the switch affects the coefficients
  // and leaves the offsets to the argument of Init.
  EXPECT_EQ(peer->Commands(), (Commands{"TE", "ST", "LE000012"}));
}

TEST_F(PosturePlateTest, StartUpNeedsAnEnabledPlateAndAPort) {
  StartPeer(kPostureKindUsb);
  PosturePlate.Enabled = false;
  EXPECT_EQ(PosturePlate.Init(false), kPostureNotEnabled);
  // The enabled switch is checked before anything goes out on the line.
  EXPECT_TRUE(peer->Commands().empty());
  // NoPort enables the plate again, so the next failure is the port's.
  NoPort();
  EXPECT_EQ(PosturePlate.Init(false), kPosturePortClosed);
}

TEST_F(PosturePlateTest, StartUpReportsALoadedPlate) {
  StartPeer(kPostureKindUsb);
  peer->SetBadOffsets(true);
  // The code of the offset measurement becomes the result of the whole start-up.
  EXPECT_EQ(PosturePlate.Init(false), kPostureLoaded);
}

}  // namespace
}  // namespace vardbox
