// A refused database operation as the user sees it: the routine's own words, in the
// interface's language; the database layer's detail (English, technical) goes to the
// application log only.
#pragma once

#include <string>

#include "platform/db/status.h"

namespace vard99 {

struct Configuration;

// Writes "<what> : <detail>" to the application log and returns `what`.
std::string LoggedFailure(const std::string& what, const platform::db::Status& status);

// The same, shown as an error under the application's title.
void ShowDatabaseFailure(const Configuration& config, const std::string& what,
                         const platform::db::Status& status);

// The routines' words.
inline constexpr const char* kPatientNotSaved = "Enregistrement du patient impossible !";
inline constexpr const char* kPatientNotCreated = "Création du patient impossible !";
inline constexpr const char* kExamNotSaved = "Enregistrement de l'examen impossible !";
inline constexpr const char* kExamNotCreated = "Création de l'examen impossible !";
inline constexpr const char* kExamNotDeleted = "Suppression de l'examen impossible !";
inline constexpr const char* kMeasureNotSaved = "Enregistrement de la mesure impossible !";
inline constexpr const char* kMeasureNotCreated = "Création de la mesure impossible !";
inline constexpr const char* kRecordNotDeleted = "Suppression impossible !";
inline constexpr const char* kListNotSaved = "Enregistrement dans la liste impossible !";
inline constexpr const char* kUserNotSaved = "Enregistrement de l'utilisateur impossible !";
inline constexpr const char* kSettingNotSaved = "Enregistrement du paramètre impossible !";
inline constexpr const char* kDatabaseNotRead = "Lecture de la base de données impossible !";

}  // namespace vard99
