// What a coupled measurement needs of its rows before the library shows it: the patient's
// height in its posture record (taken from the examination or the patient, or asked, and
// written where it is missing) and the examination's weight in its acquisition.
#pragma once

#include <string>

namespace vard99 {

class TF_Data;

// The question asked, and the sentence shown when no height is given.
std::string CoupledHeightQuestion();

// With the cursors on the measurement's rows: true when Posturo.Taille holds a height,
// or one was found or typed and written into Posturo.Taille (and into Examen.TAILLE and
// Patient.TAILLE where they are empty). A height that is not a number above 0 counts as
// none, since the library refuses a posture record whose height it cannot read. False,
// with the sentence to show, when there is none or the posture record cannot keep it.
// The cursors stay on the examination and measurement they were on.
bool TakeCoupledHeight(TF_Data& data, std::string& problem);

// Data.Poids := the examination's weight when they differ as single-precision values; an
// examination weight that is not a number leaves the recorded one.
void TakeExamWeight(TF_Data& data);

}  // namespace vard99
