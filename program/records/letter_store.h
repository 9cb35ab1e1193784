// A letter stored as one of the patient's files with its row in table Docs (TYPE 1): the
// row and the file both, or neither.
#pragma once

#include <filesystem>

#include "platform/db/value.h"

class QTextDocument;

namespace vard99 {

struct Configuration;
class TF_Data;

enum class LetterStored { Stored, FileFailed, RowFailed };

// Writes the letter to the file and, unless a row of table Docs already names a file of
// that name (whatever its case), appends one for the patient and examination, in one
// transaction: a file that cannot be written adds no row, a row that cannot be stored
// takes away the file it had just made.
LetterStored StoreLetter(TF_Data& data, const Configuration& config, const QTextDocument& letter,
                         const std::filesystem::path& file, const platform::db::Value& patientKey,
                         const platform::db::Value& examKey);

}  // namespace vard99
