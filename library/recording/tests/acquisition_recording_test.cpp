// Recording single images, two-feet dynamic steps and timed sequences from simulated
// plates on a fake clock.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "plates/driver_library.h"
#include "recording/tests/recording_fixture.h"
#include "platform/prompt.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {
namespace {

using testing::BroadcastListener;
using testing::Frame;
using testing::kSensors;
using testing::Marker;
using Message = BroadcastListener::Message;

// Names and feet of the broadcasts, without their ticks.
std::vector<std::pair<std::string, int64_t>> Sent(const BroadcastListener& listener) {
  std::vector<std::pair<std::string, int64_t>> sent;
  for (const Message& m : listener.received) sent.emplace_back(m.name, m.wParam);
  return sent;
}

class Recording : public testing::RecordingTest {
 protected:
  // The host cancels as soon as the recording first lets its messages through; a cancel
  // not yet run ends with the test.
  void CancelAtTheFirstPump() {
    // A zero-delay timer fires only when events are processed, so Idle turns true inside the
    // recording and not before ReadPlatForm is called. With host_ as its context, Qt drops a
    // pending shot when the fixture is destroyed.
    QTimer::singleShot(0, &host_, [] { Idle = true; });
  }

  QObject host_;
};

// --- Single images ---

TEST_F(Recording, ASingleImageIsReadOnceAndNormalisedOnAPlateThatAsksForIt) {
  for (const bool normalise : {false, true}) {
    SCOPED_TRACE(normalise);
    plate_.Normalise = normalise;
    // Script also sets the read count back to 0, so Reads() below counts this pass alone.
    device_->Script([](int) { return Frame(true, 100); });
    // A stale identifier, so that the reset to -1 can be seen.
    acqui_.IdAcq = 7;
    acqui_.ReadPlatForm(plate_, TAcqType::SingleImage, 1, 0, 0);
    EXPECT_TRUE(acqui_.Loaded);
    EXPECT_EQ(acqui_.IdAcq, -1);
    EXPECT_EQ(acqui_.TypeAcq, TAcqType::SingleImage);
    EXPECT_EQ(acqui_.NbImages, 1);
    EXPECT_EQ(acqui_.DimImage, kSensors);
    EXPECT_EQ(acqui_.ImagePeriodMs, 0.0f);
    EXPECT_EQ(acqui_.Plate.Model, TPlateModel::Melka);
    ASSERT_EQ(acqui_.Images.size(), std::size_t{kSensors});
    EXPECT_EQ(device_->Reads(), 1);
    // The marker of 100 is the highest value of the frame, above the 50 of the loaded sensors. It
    // stays as read without normalising and becomes 255 with it.
    EXPECT_EQ(*std::max_element(acqui_.Images.begin(), acqui_.Images.end()), normalise ? 255 : 100);
  }
}

// Model 8 through stand-ins of its library's entry points: each call gives the next
// number at the marker sensor.
int32_t InterfaceCalls = 0;
// Equals the 4 x 4 sensors given to the plate in SetUp. CountingImage clears this many bytes, so
// the two must agree.
constexpr int kInterfaceSensors = 16;
int32_t CountingImage(int32_t, uint8_t* image) {
  std::memset(image, 0, kInterfaceSensors);
  image[5] = static_cast<uint8_t>(InterfaceCalls++);
  return 0;
}

class InterfacePlate : public Recording {
 protected:
  // The base set-up comes first because it opens the native plate and fills plate_; the fields set
  // afterwards turn it into the interface plate.
  void SetUp() override {
    Recording::SetUp();
    DriverEntries.acquisition_image_ardune4040 = &CountingImage;
    // A global count, set back for each test so that the first scan gives 0.
    InterfaceCalls = 0;
    plate_.Model = TPlateModel::Dune;
    plate_.NbCapX = plate_.NbCapY = 4;
    plate_.SensorCount = kInterfaceSensors;
    plate_.MaxRate = 100;
    plate_.Normalise = false;
  }
  testing::EntryPoints entries_;
};

TEST_F(InterfacePlate, AStaticImageAveragesTheScansOfTheSettings) {
  // Differs from the fixture's 10, so that four calls prove the setting is read.
  StaticNbScan = 4;
  acqui_.ReadPlatForm(plate_, TAcqType::Static, 1, 0, 0);
  EXPECT_TRUE(acqui_.Loaded);
  EXPECT_EQ(InterfaceCalls, 4);
  EXPECT_EQ(acqui_.Images[5], 1) << "(0 + 1 + 2 + 3) / 4, rounded down";
}

// --- Two-feet dynamic ---

TEST_F(Recording, ATwoFeetRecordingTakesEachStepFromItsContact) {
  // Nothing on the plate for the first three reads, then a foot at every read.
  device_->Script([](int read) { return Frame(read >= 3, Marker(read)); });
  acqui_.VideoSync = true;
  // The 20 images and the 400 ms are shared equally: 10 images and 200 ms for each foot.
  acqui_.ReadPlatForm(plate_, TAcqType::TwoFeet, 20, 50, 400);

  ASSERT_TRUE(acqui_.Loaded);
  EXPECT_TRUE(Idle);
  EXPECT_FALSE(ProgressShown());
  ASSERT_EQ(acqui_.NbImages, 20) << "every image loaded: nothing trimmed";
  ASSERT_EQ(acqui_.Images.size(), 22u * kSensors) << "followed by the two maximum images";
  // Reads 0 to 2 are empty, so read 3 is the contact frame and its marker is 13.
  EXPECT_EQ(ImageMarker(0), Marker(3)) << "the left step starts on its contact frame";
  // 200 ms at 5 ms a frame: 41 frames thinned to 10, frame round(i x 4.1) for image i.
  const int left[] = {0, 4, 8, 12, 16, 20, 25, 29, 33, 37};
  // Frame 0 of the step is read 3. Image 6, for example, is frame round(24.6) = 25, which is read
  // 28 and has marker 38.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ImageMarker(i), Marker(3 + left[i])) << i;
  EXPECT_GT(ImageMarker(10), ImageMarker(9)) << "the right step comes after";
  // The right step is checked by order alone. Markers start again at 10 after 200 reads, so this
  // comparison needs the whole recording to stay within 200 reads.
  for (int i = 11; i < 20; ++i) EXPECT_GT(ImageMarker(i), ImageMarker(i - 1)) << i;
  // Markers rise through a step, so at the marker sensor the maximum over its images is the value
  // of its last image.
  EXPECT_EQ(ImageMarker(20), ImageMarker(9)) << "the left foot's maximum image";
  EXPECT_EQ(ImageMarker(21), ImageMarker(19)) << "the right foot's maximum image";

  EXPECT_EQ(acqui_.StepPeriodLeft, 20) << "200 ms over 10 images";
  EXPECT_EQ(acqui_.StepPeriodRight, 20);
  EXPECT_EQ(acqui_.I1, 20) << "the step periods travel with a video";
  EXPECT_EQ(acqui_.I5, 20);
  EXPECT_EQ(acqui_.VP, 1);
  // Each foot sends start, impact and stop in that order. Start and impact carry the foot, 1 for
  // the left and 2 for the right, while stop carries 0.
  EXPECT_EQ(Sent(broadcasts_),
            (std::vector<std::pair<std::string, int64_t>>{{"ql_start_acquisition", 1},
                                                          {"ql_impact", 1},
                                                          {"ql_stop_acquisition", 0},
                                                          {"ql_start_acquisition", 2},
                                                          {"ql_impact", 2},
                                                          {"ql_stop_acquisition", 0}}));
  ASSERT_EQ(broadcasts_.received.size(), 6u);
  // Entries 1 and 4 are the two impacts.
  EXPECT_LT(broadcasts_.received[1].lParam, broadcasts_.received[4].lParam)
      << "each impact carries the tick count of its contact";
}

TEST_F(Recording, ACancelDuringTheFirstContactWaitKeepsNothing) {
  // No frame is ever loaded, so a contact cannot end the wait before the cancel does.
  device_->Script([](int) { return Frame(false); });
  acqui_.VideoSync = true;
  // Queued beforehand because ReadPlatForm returns only when the recording is over.
  CancelAtTheFirstPump();
  acqui_.ReadPlatForm(plate_, TAcqType::TwoFeet, 20, 50, 400);
  EXPECT_FALSE(acqui_.Loaded);
  EXPECT_TRUE(Idle);
  EXPECT_FALSE(ProgressShown());
  EXPECT_EQ(acqui_.VP, 0);
  ASSERT_EQ(broadcasts_.received.size(), 3u);
  EXPECT_EQ(broadcasts_.received[0], (Message{"ql_start_acquisition", 1, 0}));
  // The impact's name and foot are checked apart from its tick, which depends on how long the wait
  // lasted.
  EXPECT_EQ(broadcasts_.received[1].name, "ql_impact");
  EXPECT_EQ(broadcasts_.received[1].wParam, 1);
  EXPECT_EQ(broadcasts_.received[2], (Message{"ql_stop_acquisition", 0, 0}));
}

// Answers the step questions from a script and keeps the image stream as it stood at
// each confirmation.
class StepConfirmations : public platform::PromptResponder {
 public:
  // Keeps a reference to the acquisition, which must outlive this object, and reads its images
  // when a question is asked.
  StepConfirmations(const TAcqui& acqui, std::vector<platform::Answer> answers)
      : acqui_(acqui), answers_(std::move(answers)) {}
  platform::PromptReply respond(const platform::PromptRequest& request) override {
    asked.push_back(request.text);
    // The waiting prompts get Ok and use up no scripted answer.
    if (request.kind != platform::PromptKind::OkCancel) return {platform::Answer::Ok, {}};
    streams.push_back(acqui_.Images);
    // Once the script is used up every confirmation is accepted, so a short script does not make
    // the recording repeat a foot.
    const platform::Answer a = answers_.empty() ? platform::Answer::Ok : answers_.front();
    if (!answers_.empty()) answers_.erase(answers_.begin());
    return {a, {}};
  }
  std::vector<std::string> asked;
  std::vector<TStream> streams;

 private:
  const TAcqui& acqui_;
  std::vector<platform::Answer> answers_;
};

TEST_F(Recording, AnnulerAtTheConfirmationRecordsThatFootAgain) {
  device_->Script([](int read) { return Frame(true, Marker(read)); });
  StepConfirmations confirmations(
      acqui_, {platform::Answer::Cancel, platform::Answer::Ok, platform::Answer::Ok});
  platform::setResponderForTests(&confirmations);
  acqui_.Prompts = true;
  acqui_.ReadPlatForm(plate_, TAcqType::TwoFeet, 20, 50, 400);
  // The fixture's responder goes back before the first ASSERT, which can leave the test early and
  // destroy `confirmations` while it is still installed.
  platform::setResponderForTests(&home_.responder);

  const std::string correct = "L'acquisition est-elle correcte ?";
  // Three rounds of a waiting prompt and a question: the left foot refused, the left foot
  // accepted, then the right foot accepted.
  EXPECT_EQ(confirmations.asked,
            (std::vector<std::string>{"Attente pied gauche", correct, "Attente pied gauche",
                                      correct, "Attente pied droit", correct}));
  ASSERT_TRUE(acqui_.Loaded);
  ASSERT_EQ(confirmations.streams.size(), 3u);
  // The bytes of ten images: the left foot fills the first half of the stream and the right foot
  // the second.
  const std::size_t foot = 10 * std::size_t{kSensors};
  const auto leftOf = [&](const TStream& s) { return TStream(s.begin(), s.begin() + foot); };
  const auto rightOf = [&](const TStream& s) {
    return TStream(s.begin() + foot, s.begin() + 2 * foot);
  };
  const TStream& first = confirmations.streams[0];
  const TStream& second = confirmations.streams[1];
  const TStream& third = confirmations.streams[2];
  // The read number goes on rising between the attempts, so a higher marker in image 0 shows that
  // the frames are new.
  EXPECT_GT(second[kSensors * 0 + testing::kMarkerSensor], first[testing::kMarkerSensor])
      << "the left foot recorded again in the same place";
  // The place of the right foot is already in the stream, filled with zeros, while the left foot
  // is being confirmed.
  EXPECT_EQ(rightOf(second), TStream(foot, 0)) << "the right foot not recorded yet";
  EXPECT_EQ(leftOf(third), leftOf(second)) << "the right step leaves the left foot alone";
  EXPECT_EQ(leftOf(acqui_.Images), leftOf(second));
  EXPECT_EQ(rightOf(acqui_.Images), rightOf(third));
}

TEST_F(Recording, TwoEmptyStepsAreTrimmedToTheirContactImages) {
  // Each foot touches the plate once and leaves at once.
  device_->Script([](int read) { return Frame(read == 3 || read == 50, Marker(read)); });
  // Read 3 is the left contact. The 41 frames of that step are reads 3 to 43, so read 50 comes
  // after it and serves as the right contact.
  acqui_.ReadPlatForm(plate_, TAcqType::TwoFeet, 20, 50, 400);
  ASSERT_TRUE(acqui_.Loaded);
  EXPECT_EQ(acqui_.NbImages, 2);
  // The two contact images kept, then the maximum image of each foot.
  EXPECT_EQ(acqui_.Images.size(), 4u * kSensors);
  EXPECT_EQ(ImageMarker(0), Marker(3));
  EXPECT_EQ(ImageMarker(1), Marker(50));
}

TEST_F(Recording, AStepOfNoImageEndsTheRecordingWithAMessage) {
  device_->Script([](int read) { return Frame(true, Marker(read)); });
  // One image shared between two feet leaves 1 / 2 = 0 for each step.
  acqui_.ReadPlatForm(plate_, TAcqType::TwoFeet, 1, 50, 400);
  EXPECT_FALSE(acqui_.Loaded);
  EXPECT_FALSE(ProgressShown());
  ASSERT_EQ(home_.responder.asked().size(), 1u);
  EXPECT_EQ(home_.responder.asked()[0].text, "TAcqui.ReadPlatForm : unknown error");
}

TEST_F(Recording, NoImageCountRecordsNothing) {
  for (const TAcqType type : {TAcqType::TwoFeet, TAcqType::Sequence}) {
    SCOPED_TRACE(int(type));
    // No frames are scripted: a count of 0 ends both types before the plate is read.
    acqui_.ReadPlatForm(plate_, type, 0, 50, 400);
    EXPECT_FALSE(acqui_.Loaded);
    EXPECT_EQ(device_->Reads(), 0);
    EXPECT_TRUE(Idle);
  }
}

// --- Timed sequences ---

TEST_F(InterfacePlate, ATimedSequenceReadsOneImageOfSeveralScansAPeriod) {
  acqui_.VideoSync = true;
  acqui_.ScanFactor = 4;
  acqui_.ReadPlatForm(plate_, TAcqType::Sequence, 10, 10, 1000);
  ASSERT_TRUE(acqui_.Loaded);
  EXPECT_TRUE(Idle);
  EXPECT_FALSE(ProgressShown());
  EXPECT_EQ(acqui_.NbImages, 10);
  EXPECT_EQ(acqui_.ImagePeriodMs, 100.0f);
  // Ten images and one maximum image.
  ASSERT_EQ(acqui_.Images.size(), 11u * kInterfaceSensors);
  // A period of 99 ms: the frames read at 0, 100 .. 1000 ms, the first ten kept.
  EXPECT_EQ(InterfaceCalls, 11 * 4);
  for (int i = 0; i < 10; ++i) {
    // Image i averages calls 4i to 4i + 3. Their mean is 4i + 1.5, rounded down to 4i + 1: image 2
    // takes calls 8 to 11 and gives 9.
    EXPECT_EQ(acqui_.Images[i * kInterfaceSensors + 5], 4 * i + 1) << "image " << i;
  }
  // The values rise with the images, so the maximum is that of image 9: 4 x 9 + 1 = 37.
  EXPECT_EQ(acqui_.Images[10 * kInterfaceSensors + 5], 37) << "the maximum image follows";
  EXPECT_EQ(acqui_.VP, 1);
  // A timed sequence has no contact to report: with video it sends the stop message alone.
  EXPECT_EQ(broadcasts_.received, (std::vector<Message>{{"ql_stop_acquisition", 0, 0}}));
}

TEST_F(Recording, ATimedSequenceOnANativePlateKeepsEvenlySpacedFrames) {
  device_->Script([](int read) { return Frame(true, Marker(read)); });
  acqui_.ReadPlatForm(plate_, TAcqType::Sequence, 10, 100, 100);
  ASSERT_TRUE(acqui_.Loaded);
  // 20 frames read back to back in 100 ms; image i is frame 2i.
  EXPECT_EQ(device_->Reads(), 20);
  // The last image is frame 18, with marker 28; frame 19 is read but not kept.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ImageMarker(i), Marker(2 * i)) << i;
  EXPECT_EQ(acqui_.VP, 0);
  EXPECT_TRUE(broadcasts_.received.empty()) << "no video";
}

TEST_F(Recording, ATimedSequenceCancelledByTheHostKeepsNothing) {
  device_->Script([](int read) { return Frame(true, Marker(read)); });
  acqui_.VideoSync = true;
  CancelAtTheFirstPump();
  acqui_.ReadPlatForm(plate_, TAcqType::Sequence, 10, 100, 1000);
  EXPECT_FALSE(acqui_.Loaded);
  EXPECT_TRUE(Idle);
  EXPECT_FALSE(ProgressShown());
  // The first frame is read before the messages are first let through, so the cancel comes after
  // one read.
  EXPECT_EQ(device_->Reads(), 1);
  // The stop message goes out after a cancel too.
  EXPECT_EQ(broadcasts_.received, (std::vector<Message>{{"ql_stop_acquisition", 0, 0}}));
}

}  // namespace
}  // namespace vardbox
