// The spectral tables of a report: the band and peak tables of one coupled slot, as the
// "Calculs FFT" and "Pics FFT" windows compute them, copied cell by cell into the labels
// of a report. The composer's item passes number 63; the spectral reports pass 201 to 204
// (band tables only) or 101 to 104 (peak tables only), the number ending the label names.
#pragma once

namespace platform::report {
class Report;
}

namespace vard99 {

// Bands when `number` is 63 or 201 to 204: "sgFFT_X_<slot>" and "sgFFT_Y_<slot>" into
// "ppFFTX_R<number>_<row><column>" and "ppFFTY_R...". Peaks when it is 63 or 101 to 104:
// "sgPic_X_<slot>", "sgPic_Y_<slot>" into "ppPicX_R<number>_<row><column>", "ppPicY_R...".
// With 63 also the spectrum type and window of the graph page into "ppTypeFFT_R63" and
// "ppFenFFT_R63", and the sub-report "ppR63" shown at composer frame `frame`. Labels the
// report lacks are passed over; without the windows of the running program nothing is
// copied.
void FillFFTTables(platform::report::Report& report, int slot, int frame, int number);

}  // namespace vard99
