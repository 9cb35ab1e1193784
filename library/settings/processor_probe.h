// The first-start processor probe: picks the native USB reading mode for the
// processor and writes the [cpu] section of Vardbox.ini.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vardbox {

struct ProcessorIdentity {
  std::string vendor;      // the 12-character vendor text
  uint32_t signature = 0;  // the identification signature (family, model, stepping)
};

struct ProbeChoice {
  bool known = false;    // a listed vendor: the [cpu] section is written
  bool overlap = false;  // overlapped reading of the native USB plate
  int family = 0;
  int model = 0;
};

// The processor's identity; nullopt when it cannot be identified.
std::optional<ProcessorIdentity> ReadProcessorIdentity();

// What the probe writes for a processor.
ProbeChoice ChooseReadingMode(const std::optional<ProcessorIdentity>& cpu);

// Writes [cpu] overlap, read_timeout, read_draw_timeout, install_date and intel_type
// when the settings file has no [cpu] overlap yet and the vendor is a listed one.
void RunProcessorProbe();

}  // namespace vardbox
