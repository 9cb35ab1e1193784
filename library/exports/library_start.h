// Starting and stopping the library (VDInit, VDExit).
#pragma once

namespace vardbox {

// VDExit without its idle check: releases the forms, the reading thread and the
// data module that exist and marks the library as not started.
void ShutDown();

}  // namespace vardbox
