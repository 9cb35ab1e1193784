// The examinations of a patient on one day, as an outside program names them: a patient
// key and a whole day number counted from 30 December 1899.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vard99 {

class TF_Data;

// "MM/DD/YYYY" of the day number; empty when it names no valid date.
std::string DayNumberText(int64_t dayNumber);

// PK_EXA of every examination of the patient on that day, through the scratch query with
// both values bound.
std::vector<int64_t> ExamKeysOfDay(TF_Data& data, int64_t patientKey, int64_t dayNumber);

}  // namespace vard99
