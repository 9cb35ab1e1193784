/*
 * Loads appointments from the rdv table, with the patient's name and phone joined on, into the
 * agenda's row structures. Each public reader builds its own WHERE clause with matching parameters
 * and passes them to one shared reader, which runs the statement and converts the columns by
 * position. The list passed in is emptied before the query, so a failed read leaves no rows from
 * an earlier one.
 */
#include "records/agenda_rows.h"

#include <string>

#include "platform/db/database.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// Read() takes the columns by position, so a change to this list must be matched by the indexes
// there. The LEFT JOIN keeps an appointment whose patient row is missing.
const std::string kSelect =
    "SELECT r.\"Pk_rdv\", r.\"Fk_pat\", r.\"Fk_use\", r.\"Date_rdv\", r.\"Heure_rdv\", "
    "r.\"Duree\", r.\"Lieu\", r.\"Objet\", r.\"Statut\", p.\"PK_PAT\", p.\"NOM\", p.\"PRENOM\", "
    "p.\"TELOFF\" FROM \"rdv\" r LEFT JOIN \"Patient\" p ON p.\"PK_PAT\" = r.\"Fk_pat\" ";
// The primary key comes last so that appointments at the same time keep a stable order.
const std::string kOrder = " ORDER BY r.\"Date_rdv\", r.\"Fk_use\", r.\"Heure_rdv\", r.\"Pk_rdv\"";

db::Status Read(db::Database& base, const std::string& where, const std::vector<db::Value>& params,
                std::vector<AgendaRdv>& rows) {
  db::ResultSet rs;
  rows.clear();
  const db::Status s = base.query(kSelect + where, params, &rs);
  if (!s) return s;
  rows.reserve(rs.rows.size());
  for (const auto& r : rs.rows) {
    AgendaRdv rdv;
    rdv.Key = r[0].asInt();
    rdv.PatientKey = r[1].asInt();
    rdv.UserKey = r[2].asInt();
    rdv.Date = r[3].asDate();
    rdv.Time = r[4].asTime();
    rdv.Duree = r[5].asInt();
    rdv.Lieu = r[6].asInt();
    rdv.Objet = r[7].asInt();
    rdv.Statut = r[8].asInt();
    // The joined primary key is null exactly when no patient matched; the name and phone then stay
    // at their defaults.
    rdv.PatientFound = !r[9].isNull();
    if (rdv.PatientFound) {
      rdv.Nom = QString::fromStdString(r[10].asString());
      rdv.Prenom = QString::fromStdString(r[11].asString());
      rdv.Phone = QString::fromStdString(r[12].asString());
    }
    rows.push_back(std::move(rdv));
  }
  return s;
}

}  // namespace

db::Status ReadAgendaRows(db::Database& base, const QDate& first, const QDate& last,
                          const std::vector<int32_t>& users, std::vector<AgendaRdv>& rows) {
  rows.clear();
  // Without users the clause would end in "IN ()", so no query is run.
  if (users.empty()) return {};
  std::string where = "WHERE r.\"Date_rdv\" >= ? AND r.\"Date_rdv\" <= ? AND r.\"Fk_use\" IN (";
  std::vector<db::Value> params{db::Value(first), db::Value(last)};
  // One placeholder per user, in step with the parameters: three users give "IN (?, ?, ?)" and
  // five parameters with the two dates.
  for (size_t i = 0; i < users.size(); ++i) {
    where += i == 0 ? "?" : ", ?";
    params.emplace_back(int64_t{users[i]});
  }
  where += ")";
  return Read(base, where, params, rows);
}

db::Status ReadDayRows(db::Database& base, const QDate& day, int32_t user,
                       std::vector<AgendaRdv>& rows) {
  return Read(base, "WHERE r.\"Date_rdv\" = ? AND r.\"Fk_use\" = ?" + kOrder,
              {db::Value(day), db::Value(int64_t{user})}, rows);
}

}  // namespace vard99
