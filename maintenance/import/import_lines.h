// The lines an import writes to IMPORT.log and to its report: notices on records that
// are passed over, and failures of appends.
#pragma once

#include <string>

namespace harvel {

// Notices: the record's identifying values, then one of these.
inline constexpr const char* kPatientExistant = " : Patient existant";
inline constexpr const char* kExerciceExistant = " : Exercice existant";
inline constexpr const char* kProtocoleExistant = " : Protocole existant";
inline constexpr const char* kFichierIntrouvable = " : Fichier introuvable !";
inline constexpr const char* kDateCompletee = " : Date de naissance complétée";
inline constexpr const char* kPrenomComplete = " : Prénom à complété";
// A source file that is a link: never followed, the file is not imported.
inline constexpr const char* kLienIgnore = " : Lien symbolique ignoré";
// A file of a committed run that could not be put in its place.
inline constexpr const char* kFichierNonPlace = " : Fichier non mis en place";
// How a stored password hash begins (libsodium's Argon2id text form).
inline constexpr const char* kPasswordHashMarker = "$argon2id$";
// The merged users' passwords kept as typed, cleared: this, then their count.
inline constexpr const char* kMotsDePasseEffaces = "Users - mots de passe en clair effacés : ";
// The end of a run stopped or failed: its rows rolled back, its copies removed.
inline constexpr const char* kImportAnnule = "Importation annulée : rien n'a été enregistré";

// Failures: one of these, " : ", the identifying value, a carriage return and the reason.
inline constexpr const char* kAjoutUtilisateur = "Ajout de l'utilisateur";
inline constexpr const char* kAjoutProfession = "Ajout de la profession";
inline constexpr const char* kAjoutPrescripteur = "Ajout du prescripteur";
inline constexpr const char* kAjoutNorme = "Ajout de la norme";
inline constexpr const char* kErreurExercice = "Erreur à l'importation de l'exercice";
inline constexpr const char* kErreurProtocole = "Erreur à l'importation du protocole";
inline constexpr const char* kErreurDocument = "Erreur à l'importation du document";
inline constexpr const char* kAjoutPathologie = "Ajout de la pathologie";
inline constexpr const char* kAjoutExamenClinique = "Ajout de l'examen clinique";
inline constexpr const char* kErreurPatient = "Erreur à l'importation du patient";
inline constexpr const char* kErreurExamen = "Erreur à l'importation de l'examen";
inline constexpr const char* kErreurMesure = "Erreur à l'importation de la mesure";
inline constexpr const char* kErreurType = "Erreur à l'importation du type";
inline constexpr const char* kErreurCabinet = "Erreur à l'importation du cabinet médical";

std::string failureLine(const std::string& what, const std::string& id, const std::string& reason);

}  // namespace harvel
