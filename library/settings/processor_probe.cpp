/*
 * Identifies the processor through the x86 CPUID instruction, derives a reading mode from its
 * vendor, family and model, and stores the result in the settings file. RunProcessorProbe chains
 * the steps and needs HostFolder to be set first, while ChooseReadingMode works on its argument
 * alone. The stored overlap value ends the probe: once it is something other than -1, later runs
 * return before identifying anything.
 */
#include "settings/processor_probe.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cstring>

#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/settings_text.h"
#include "platform/files.h"
#include "platform/ini.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace vardbox {

namespace {

// Vendors the probe knows; any other leaves [cpu] unwritten so that it runs again.
constexpr std::array<const char*, 10> kKnownVendors = {
    "AuthenticAMD", "CentaurHauls", "CyrixInstead", "GenuineIntel", "GenuineTMx86",
    "NexGenDriven", "RiseRiseRise", "UMC UMC UMC ", "Geode by NSC", "SiS SiS SiS "};

// Intel family 6 models whose USB controllers read reliably overlapped.
constexpr int kOverlapFamily = 6;
// Full model numbers with the extended bits included: 58 is 0x3A, extended model 3 and model 0xA.
constexpr std::array<int, 8> kOverlapModels = {26, 30, 37, 38, 42, 44, 45, 58};

// [cpu] overlap when the probe has never run.
constexpr int kProbeNotRun = -1;
constexpr int kDefaultTimeout = 5;

}  // namespace

std::optional<ProcessorIdentity> ReadProcessorIdentity() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx)) return std::nullopt;
  ProcessorIdentity cpu;
  char vendor[12];
  // CPUID leaf 0 spreads the vendor text over EBX, EDX and ECX in that order, so EDX is copied
  // before ECX.
  std::memcpy(vendor, &ebx, 4);
  std::memcpy(vendor + 4, &edx, 4);
  std::memcpy(vendor + 8, &ecx, 4);
  cpu.vendor.assign(vendor, sizeof vendor);
  // Leaf 0 left the highest supported leaf in eax. Without leaf 1 the signature stays 0, which
  // gives an Intel processor family 0 and no overlapped reading.
  if (eax >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) cpu.signature = eax;
  return cpu;
#else
  return std::nullopt;
#endif
}

ProbeChoice ChooseReadingMode(const std::optional<ProcessorIdentity>& cpu) {
  ProbeChoice choice;
  if (!cpu ||
      std::find(kKnownVendors.begin(), kKnownVendors.end(), cpu->vendor) == kKnownVendors.end()) {
    return choice;
  }
  choice.known = true;
  if (cpu->vendor == "GenuineIntel") {
    choice.family = static_cast<int>((cpu->signature >> 8) & 0xF);
    // The extended model bits become the high nibble: signature 0x106A7 has model 0xA and extended
    // model 1, so 16 + 10 = 26, and its family is 6.
    choice.model =
        static_cast<int>(((cpu->signature >> 4) & 0xF) | (((cpu->signature >> 16) & 0xF) << 4));
    choice.overlap = choice.family == kOverlapFamily &&
                     std::find(kOverlapModels.begin(), kOverlapModels.end(), choice.model) !=
                         kOverlapModels.end();
  }
  return choice;
}

void RunProcessorProbe() {
  // A missing settings file is the settings reader's to report; writing [cpu] here
  // would create a file that hides it.
  if (!platform::findFileNoCase(HostFolder, kSettingsFileName)) return;
  platform::IniFile ini(SettingsFilePath());
  if (ini.readInteger("cpu", "overlap", kProbeNotRun) != kProbeNotRun) return;

  const ProbeChoice choice = ChooseReadingMode(ReadProcessorIdentity());
  if (!choice.known) return;
  ini.writeInteger("cpu", "overlap", choice.overlap ? 1 : 0);
  ini.writeInteger("cpu", "read_timeout", kDefaultTimeout);
  ini.writeInteger("cpu", "read_draw_timeout", kDefaultTimeout);
  ini.writeString("cpu", "install_date", ShortDateText(QDate::currentDate()));
  ini.writeString(
      "cpu", "intel_type",
      "family_" + std::to_string(choice.family) + "_model_" + std::to_string(choice.model));
}

}  // namespace vardbox
