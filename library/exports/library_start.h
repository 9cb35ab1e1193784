// Starting and stopping the library (VDInit, VDExit).
#pragma once

namespace vardbox {

// VDExit without its idle check: releases the forms, the reading thread and the
// data module that exist and marks the library as not started.
void ShutDown();
// Frees every one of the library's own windows that exists.
void ReleaseLibraryForms();

}  // namespace vardbox
