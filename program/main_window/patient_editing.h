// What the editing handlers of the Patient, Examen and Acquisition pages share: their
// messages, the current user, the examination window's commands, the number check of
// weights and sizes and the town list.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/value.h"

namespace platform::db {
class Table;
}

namespace vard99 {

struct Configuration;
class TF_Data;

// Tags of the Delete buttons.
inline constexpr int kDeletePatient = 2;
inline constexpr int kDeleteExam = 3;
inline constexpr int kDeleteMeasure = 4;

inline constexpr const char* kOutsidePatientQuestion =
    "Ce patient est issu d'un logiciel externe! Souhaitez-vous quand même modifier ce patient ?";

// A message, or a database error, under the application's title.
void ShowMessage(const Configuration& config, const std::string& text);
void ShowError(const Configuration& config, const std::string& text);

// A weight, shoe size or height as typed: its value when it reads as a number of 0 or more.
std::optional<float> NonNegativeNumber(const std::string& text);

// The cursor holds a record being edited or added.
bool IsEditing(const platform::db::Table& table);
// The cursor stands on a row.
bool HasCurrentRow(const platform::db::Table& table);

// The town of the patient's post code joins the list of towns unless it is there
// already; `cpText` and `townText` as shown in the page's fields.
void AddTownWhenNew(TF_Data& data, const platform::db::Value& cp,
                    const platform::db::Value& town, const std::string& cpText,
                    const std::string& townText);

}  // namespace vard99
