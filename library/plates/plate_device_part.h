// The part of a TPlate that only the opened plate has: its transport, its ghost list,
// the threshold byte of its configuration and the multiplexer's continuous measuring.
#pragma once

#include <memory>
#include <vector>

#include "plates/plate_device.h"
#include "platform/plate_transport.h"

namespace vardbox {

struct TPlate::Device {
  std::unique_ptr<PlateTransport> transport;
  std::vector<TGhostRecord> ghostList;
  uint8_t configThreshold = 0;
  bool scanning = false;
};

}  // namespace vardbox
