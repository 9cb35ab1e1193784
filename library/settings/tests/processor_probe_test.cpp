// The first-start processor probe: which reading mode it picks and when it writes.
#include "settings/processor_probe.h"

#include <gtest/gtest.h>

#include <QDate>
#include <optional>

#include "settings/settings_text.h"
#include "settings/tests/library_home.h"
#include "platform/ini.h"

namespace vardbox {
namespace {

using testing::LibraryHome;

// An identification signature from its family, model and extended model.
uint32_t Signature(uint32_t family, uint32_t model, uint32_t extendedModel) {
  // Signature(6, 0xA, 1) gives 0x106A7. The final 7 fills the stepping bits, which
  // ChooseReadingMode ignores.
  return (extendedModel << 16) | (family << 8) | (model << 4) | 0x7;
}

TEST(ProcessorProbe, ChoosesOverlappedReadingForTheListedIntelModelsOnly) {
  struct Case {
    const char* name;
    std::optional<ProcessorIdentity> cpu;
    ProbeChoice choice;  // known, overlap, family, model
  };
  // Each listed model is given in its two parts: 26 is 1 * 16 + 10, 58 is 3 * 16 + 10 and 45 is 2
  // * 16 + 13. Model 60 has the right family but is not in the list, and family 15 shows that a
  // listed model number is not enough by itself. The AMD case carries the signature of an accepted
  // Intel model, yet family and model must stay 0 because they are decoded for Intel alone. The
  // vendor text must match exactly, in letter case and trailing blanks.
  const Case cases[] = {
      {"Intel family 6 model 26",
       ProcessorIdentity{"GenuineIntel", Signature(6, 0xA, 1)},
       {true, true, 6, 26}},
      {"Intel family 6 model 58",
       ProcessorIdentity{"GenuineIntel", Signature(6, 0xA, 3)},
       {true, true, 6, 58}},
      {"Intel family 6 model 45",
       ProcessorIdentity{"GenuineIntel", Signature(6, 0xD, 2)},
       {true, true, 6, 45}},
      {"Intel family 6 model 60",
       ProcessorIdentity{"GenuineIntel", Signature(6, 0xC, 3)},
       {true, false, 6, 60}},
      {"Intel family 15 model 26",
       ProcessorIdentity{"GenuineIntel", Signature(15, 0xA, 1)},
       {true, false, 15, 26}},
      {"AMD", ProcessorIdentity{"AuthenticAMD", Signature(6, 0xA, 1)}, {true, false, 0, 0}},
      {"UMC with its blanks", ProcessorIdentity{"UMC UMC UMC ", 0}, {true, false, 0, 0}},
      {"vendor in another case",
       ProcessorIdentity{"genuineintel", Signature(6, 0xA, 1)},
       {false, false, 0, 0}},
      {"unlisted vendor", ProcessorIdentity{"HygonGenuine", 0}, {false, false, 0, 0}},
      {"no identification", std::nullopt, {false, false, 0, 0}},
  };
  for (const Case& c : cases) {
    // Adds the case name to a failure message, since the expectations below are shared by the
    // whole table.
    SCOPED_TRACE(c.name);
    const ProbeChoice got = ChooseReadingMode(c.cpu);
    EXPECT_EQ(got.known, c.choice.known);
    EXPECT_EQ(got.overlap, c.choice.overlap);
    EXPECT_EQ(got.family, c.choice.family);
    EXPECT_EQ(got.model, c.choice.model);
  }
}

TEST(ProcessorProbe, WritesTheCpuSectionOnTheFirstStartOnly) {
  LibraryHome home;
  home.write("Vardbox.ini", "[PLATE]\nNAME=LOVRA\n");
  // The expected values come from the processor that runs the test, so the test holds on any
  // listed vendor and is skipped on others.
  const ProbeChoice choice = ChooseReadingMode(ReadProcessorIdentity());
  if (!choice.known) GTEST_SKIP() << "this processor's vendor is not one the probe knows";

  RunProcessorProbe();
  platform::IniFile ini(home.folder() / "Vardbox.ini");
  EXPECT_EQ(ini.readString("cpu", "overlap"), choice.overlap ? "1" : "0");
  EXPECT_EQ(ini.readString("cpu", "read_timeout"), "5");
  EXPECT_EQ(ini.readString("cpu", "read_draw_timeout"), "5");
  EXPECT_EQ(ini.readString("cpu", "install_date"), ShortDateText(QDate::currentDate()));
  EXPECT_EQ(ini.readString("cpu", "intel_type"),
            "family_" + std::to_string(choice.family) + "_model_" + std::to_string(choice.model));
  // Writing [cpu] must leave the sections that were already in the file as they were.
  EXPECT_EQ(ini.readString("PLATE", "NAME"), "LOVRA");

  // The marker differs from what the probe writes, so it survives only if the second run returns
  // before its writes.
  ini.writeString("cpu", "intel_type", "kept");
  RunProcessorProbe();
  EXPECT_EQ(ini.readString("cpu", "intel_type"), "kept") << "overlap exists: the probe is done";
}

TEST(ProcessorProbe, RunsAgainWhileOverlapIsAbsentOrMinusOne) {
  LibraryHome home;
  // A stored -1 equals the default used for an absent key, so the probe treats both alike. The
  // timeout of 9 must then be replaced by 5, which shows that the run went through to its writes.
  home.write("Vardbox.ini", "[cpu]\noverlap=-1\nread_timeout=9\n");
  if (!ChooseReadingMode(ReadProcessorIdentity()).known) GTEST_SKIP() << "unknown vendor";
  RunProcessorProbe();
  EXPECT_EQ(platform::IniFile(home.folder() / "Vardbox.ini").readString("cpu", "read_timeout"),
            "5");
}

// The fresh home folder has no settings file, so the probe must return before its first write,
// which would otherwise create one and keep WaitForSettingsFile from asking for it.
TEST(ProcessorProbe, DoesNotCreateAMissingSettingsFile) {
  LibraryHome home;
  RunProcessorProbe();
  EXPECT_FALSE(home.exists("Vardbox.ini"));
}

}  // namespace
}  // namespace vardbox
