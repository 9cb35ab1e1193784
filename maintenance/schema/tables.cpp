// The tables of a database at the current level, columns in the order of a new
// installation.
#include "maintenance/schema/field_builders.h"
#include "maintenance/schema/schema.h"

namespace schema {

using platform::db::TableDef;
using namespace schema::build;

namespace {

// Columns that came with later levels stand at the end in the order of those levels: CLASSE (100),
// the LIMIT_ columns (250), MOBILE and MAIL (300). Their names must match the entries in
// schema_history.cpp, or the older levels keep them. TmpPat picks its fields from here by name and
// leaves DOSSIER out.
TableDef patient() {
  TableDef t{"Patient", {}, {}, {}};
  auto& f = t.fields;
  f = {autoInc("PK_PAT"),    longInt("FK_USE"),    alpha("DOSSIER", 15), date("DATE_PAT"),
       alpha("NOM", 30),     alpha("PRENOM", 30),  date("BIRTHDT"),      alpha("BIRTHPLACE", 30),
       alpha("SEXE", 1),     alpha("ADRESSE", 60), alpha("CP", 15),      alpha("VILLE", 30),
       alpha("TELOFF", 30),  alpha("TELPRV", 30),  longInt("FK_PRO"),    memo("NOTE"),
       alpha("POINTURE", 6), alpha("POIDS", 6),    alpha("TAILLE", 6),   alpha("FLAG", 1)};
  addLongs(f, {"FLAG1", "FLAG2", "CLASSE", "LIMIT_H", "LIMIT_B", "LIMIT_G", "LIMIT_D"});
  f.push_back(alpha("MOBILE", 30));
  f.push_back(alpha("MAIL", 50));
  // Two patients may not share surname, first name and birth date, whatever their case.
  t.indexes = {uniqueNoCase("Patient_Existant", {"NOM", "PRENOM", "BIRTHDT"}),
               index("FK_PRO", {"FK_PRO"}), index("TELPRV", {"TELPRV"}),
               index("FK_USE", {"FK_USE"})};
  return t;
}

// DATE_EXA was called DATE below level 200, and tableAtLevel puts the old name back both in the
// column and in IDDate. A new name here therefore has to be carried into kRenamedColumns and the
// TmpExa list as well.
TableDef examen() {
  TableDef t{"Examen", {}, {}, {}};
  t.fields = {autoInc("PK_EXA"),     longInt("FK_USE"),
              date("DATE_EXA"),      longInt("FK_PAT"),
              alpha("INTITULE", 60), alpha("POIDS", 6),
              alpha("TAILLE", 6),    alpha("POINTURE", 6),
              longInt("FK_PRE"),     date("PRESCDT"),
              alpha("PRESC", 60),    memo("NOTE"),
              longInt("FK_PTH"),     alpha("FichierDataDos", 12),
              longInt("FLAG1"),      longInt("FLAG2"),
              longInt("VP"),         longInt("CLASSE")};
  // A patient's examinations by date.
  t.indexes = {index("FK_PAT", {"FK_PAT"}), index("IDDate", {"FK_PAT", "DATE_EXA"})};
  return t;
}

// TmpMes takes all these fields in this order, but of the indexes only FK_EXA. A column added here
// reaches the exchange file only when its name is also put in that list.
TableDef mesure() {
  TableDef t{"Mesure", {}, {}, {}};
  t.fields = {autoInc("PK_MES"),   time("HEURE"),           memo("NOTE"),
              alpha("TYPE", 1),    longInt("NBIMAGE"),      number("DUREE"),
              number("FREQUENCE"), longInt("FK_EXA"),       longInt("FK_USE"),
              longInt("FK_DAT"),   logical("DIAGONALE"),    longInt("FLAG1"),
              longInt("FLAG2"),    alpha("VIDEO_LEFT", 64), alpha("VIDEO_RIGHT", 64),
              logical("POST_SEQ")};
  // An examination's measurements by time.
  t.indexes = {index("FK_EXA", {"FK_EXA"}), index("IDHeure", {"FK_EXA", "HEURE"})};
  return t;
}

// NbImages is a short integer here, while TmpStep holds it as a long one, so a count moved from
// there has to fit the smaller type.
TableDef data() {
  TableDef t{"Data", {}, {}, {}};
  t.fields = {autoInc("ID_Acq"),     shortInt("TypeAcq"),  shortInt("NbImages"),
              shortInt("Frequence"), shortInt("DimImage"), longInt("ID_Pla"),
              number("Poids"),       blob("Data"),         longInt("VP")};
  addLongs(t.fields, {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8", "Zipped"});
  return t;
}

// TmpPosturo has its own order, with Duree before TypePatient, and does not take FK_STIMU, which
// came at level 210. The copy goes by field name, so the two orders need not agree.
TableDef posturo() {
  TableDef t{"Posturo", {}, {}, {}};
  t.fields = {autoInc("ID_Acq"),      longInt("TypeAcq"),    shortInt("ID_Pla"),
              alpha("CodeType", 30),  shortInt("Frequence"), shortInt("TypePatient"),
              alpha("Situation", 10), blob("Data"),          alpha("Pointure", 6),
              longInt("Duree"),       alpha("Taille", 6),    longInt("FK_Norm"),
              longInt("FK_STIMU")};
  return t;
}

// The calls follow the column order, with a new call wherever the width changes, so calls of equal
// width cannot be merged without moving columns. The order counts beyond a new installation:
// fieldsBetween copies the stretch from INTERRO to DETAIL_AUTRE into TmpBilan by position.
TableDef bilan() {
  TableDef t{"Bilan", {}, {}, {}};
  auto& f = t.fields;
  f = {autoInc("PK_BIL"), longInt("FK_EXA"), memo("INTERRO")};
  addAlphas(f, {"PIED_G", "PIED_D", "ARP_G", "ARP_D"}, 20);
  addAlphas(f, {"ARPQ_G", "ARPQ_D"}, 2);
  addAlphas(f, {"AVP_G", "AVP_D", "MI_G", "MI_D", "GENOU_G", "GENOU_D"}, 20);
  addAlphas(f, {"GENOU_Q"}, 10);
  addAlphas(f, {"BASSIN_G", "BASSIN_D"}, 20);
  addAlphas(f, {"BASSIN_Q"}, 10);
  addAlphas(f, {"BASSIN_V_G", "BASSIN_V_D", "EPAULES_G", "EPAULES_D", "MI_TAILLE"}, 20);
  addAlphas(f, {"MI_Q"}, 10);
  addAlphas(f, {"MI_RV", "ORTHESES"}, 20);
  f.push_back(shortInt("POINTURE"));
  f.push_back(alpha("POINTURE_DECI", 10));
  addAlphas(f, {"STYPE", "SFORME"}, 20);
  f.push_back(memo("DETAIL"));
  f.push_back(shortInt("FORMULES_META"));
  addLogicals(f, {"USURE_AI_G", "USURE_AI_D", "USURE_AE_G", "USURE_AE_D", "USURE_PI_G",
                  "USURE_PI_D", "USURE_PE_G", "USURE_PE_D", "CHAUSS_SPORT", "CHAUSS_VILLE",
                  "CHAUSS_TALON", "CHAUSS_PLAT", "CHAUSS_MES", "CHAUSS_MEDI", "CHAUSS_AUTRE"});
  f.push_back(alpha("DETAIL_AUTRE", 20));
  t.indexes = {index("FK_EXA", {"FK_EXA"})};
  return t;
}

// DATE_COURRIER is text of 10 characters, not a date column as in the other tables. FK_EXA and the
// index Examen both go below level 290, which leaves FK_PAT as the only index; FK_MES goes below
// 300.
TableDef docs() {
  TableDef t{"Docs", {}, {}, {}};
  t.fields = {autoInc("PK_COURRIER"), alpha("DATE_COURRIER", 10), longInt("FK_PAT"),
              alpha("CHEMIN", 255),   shortInt("TYPE"),           alpha("NOM", 255),
              longInt("FK_EXA"),      longInt("FK_MES")};
  t.indexes = {index("FK_PAT", {"FK_PAT"}), noCase("Examen", {"FK_EXA"})};
  return t;
}

TableDef rdv() {
  TableDef t{"rdv", {}, {}, {}};
  t.fields = {autoInc("Pk_rdv"), longInt("Fk_pat"), longInt("Fk_use"), date("Date_rdv"),
              time("Heure_rdv"), longInt("Duree"),  longInt("Lieu"),   longInt("Objet"),
              longInt("Statut"), memo("Note")};
  // The agenda reads the days shown of its practitioners.
  t.indexes = {index("DateUser", {"Date_rdv", "Fk_use"})};
  return t;
}

// Day and time are kept as text, 10 and 8 characters. IDJeu allows a patient one row for a given
// day and time, so a second row with the same pair is refused. IDJeu and IDNiveau go below level
// 210, where such pairs could occur.
TableDef jeu() {
  TableDef t{"Jeu", {}, {}, {}};
  t.fields = {autoInc("PK_JEU"), alpha("DATE_JEU", 10), alpha("TIME", 8),  longInt("FK_PAT"),
              shortInt("TYPE"),  alpha("NIVEAU", 30),   alpha("SCORE", 6), alpha("NOTE", 50),
              longInt("Flag"),   blob("SURFACE"),       longInt("FK_USE"), longInt("ID_Pla")};
  t.indexes = {index("FK_PAT", {"FK_PAT"}), uniqueNoCase("IDJeu", {"FK_PAT", "DATE_JEU", "TIME"}),
               noCase("IDNiveau", {"FK_PAT", "NIVEAU"})};
  return t;
}

// Below level 200 this table is named User and has no PASS_WD; from there up to the current level
// the column has kOldPassWdWidth. EXPIRE_DATE came at 230.
TableDef users() {
  TableDef t{"Users", {}, {}, {}};
  t.fields = {autoInc("PK_USE"), alpha("NOM", 30), alpha("PASS_WD", kPassWdWidth), date("EXPIRE_DATE")};
  t.indexes = {index("Utilisateur existant", {"NOM"})};
  return t;
}

TableDef pres() {
  TableDef t{"Pres", {}, {}, {}};
  t.fields = {autoInc("PK_PRE"), alpha("NOM", 30),   alpha("PRENOM", 30), alpha("ADRESSE", 60),
              alpha("CP", 15),   alpha("VILLE", 30), alpha("TEL", 30),    alpha("IDENT", 15)};
  t.indexes = {index("Prescripteur existant", {"NOM", "PRENOM"})};
  return t;
}

TableDef prof() {
  TableDef t{"Prof", {}, {}, {}};
  t.fields = {autoInc("PK_PRO"), alpha("Nom", 60)};
  t.indexes = {index("Profession existante", {"Nom"})};
  return t;
}

TableDef path() {
  TableDef t{"Path", {}, {}, {}};
  t.fields = {autoInc("PK_PTH"), alpha("NOM", 60)};
  t.indexes = {index("Pathologie existante", {"NOM"})};
  return t;
}

// The two loops make 10 times 3, so 30 number columns, after the key and NOM. The suffix runs in
// the inner loop, which keeps the three columns of a quantity together: SURF_Min, SURF_Max,
// SURF_Moy, then LONG_Min. A new quantity put in the middle shifts the columns behind it.
TableDef norme() {
  TableDef t{"Norme", {}, {}, {}};
  t.fields = {autoInc("PK_NORME"), alpha("NOM", 30)};
  for (const char* q :
       {"SURF", "LONG", "XMoy", "YMoy", "LFS", "VarVit", "VFY", "ROMBERG", "AN02X", "AN02Y"})
    for (const char* s : {"_Min", "_Max", "_Moy"}) t.fields.push_back(number(std::string(q) + s));
  t.indexes = {index("Norme existante", {"NOM"})};
  return t;
}

// The FK_NORM_ columns came at level 200 and PRESSIONS at 240, so below 200 the table ends with
// MES_4 and from 200 to 239 with FK_NORM_4.
TableDef type() {
  TableDef t{"Type", {}, {}, {}};
  auto& f = t.fields;
  f = {autoInc("PK_TYPE"), alpha("CODE", 30), alpha("DUREE", 5), longInt("FREQ"),
       shortInt("NB_MESURES")};
  addAlphas(f, {"MES_1", "MES_2", "MES_3", "MES_4"}, 10);
  addLongs(f, {"FK_NORM_1", "FK_NORM_2", "FK_NORM_3", "FK_NORM_4"});
  f.push_back(logical("PRESSIONS"));
  // Protocol codes are unique whatever their case.
  t.indexes = {uniqueNoCase("Protocole existant", {"CODE"})};
  return t;
}

// The braces hold name, fields, key fields and indexes in that order. An empty third member leaves
// the AutoInc first field as the key.
TableDef bilanParam() {
  return {"BilanParam",
          {autoInc("PK_PARAM"), shortInt("TYPE"), shortInt("COTE"), alpha("NOM", 20)},
          {},
          {}};
}

// There is no AutoInc field, so the key has to be named: Nom. Below level 200 only Nom, Adresse
// and Tel remain.
TableDef clefs() {
  return {"Clefs",
          {alpha("Nom", 120), alpha("Adresse", 255), alpha("Tel", 255), alpha("Mail", 50),
           alpha("Web", 30), alpha("Logo", 255)},
          {"Nom"},
          {}};
}

TableDef ville() {
  return {"Ville", {autoInc("PK_VILLE"), alpha("CP", 15), alpha("NOM_Ville", 30)}, {}, {}};
}

TableDef stimulation() {
  TableDef t{"Stimulation", {autoInc("PK_STIMU")}, {}, {}};
  addAlphas(t.fields, {"Nom1", "Nom2", "Nom3", "Nom4", "Nom5", "Nom6"}, 30);
  return t;
}

TableDef refValue() {
  return {
      "RefValue", {autoInc("ID"), shortInt("Type"), number("MinVal"), number("MaxVal")}, {}, {}};
}

TableDef plates() {
  // The library reads these fields by position: keep the order.
  return {"Plates",
          {autoInc("ID_Pla"), alpha("Name", 20), shortInt("ValMax"), shortInt("NbCapX"),
           shortInt("NbCapY"), number("DimCapX"), number("DimCapY")},
          {},
          {index("Name", {"Name"}), index("ID_Pla", {"ID_Pla"})}};
}

TableDef paramJeu() {
  return {"ParamJeu", {autoInc("ID"), alpha("Nom", 30), alpha("Valeur", 60)}, {}, {}};
}

// Holds one row per table, keyed by the table's name. The number is the level divided by 100, so
// 3.1 stands for 310, and schemaLevel takes the lowest one: a single row left behind holds back
// the level of the whole database.
TableDef version() {
  return {"Version", {alpha("NomTable", 32), number("Version")}, {"NomTable"}, {}};
}

// A builder counts only once it is listed here. This order is also the one in which tablesAtLevel
// and versionRowsAtLevel give their results.
std::vector<TableDef> makeTables() {
  return {patient(),     examen(),   mesure(), data(),       posturo(), bilan(),
          docs(),        rdv(),      jeu(),    users(),      pres(),    prof(),
          path(),        norme(),    type(),   bilanParam(), clefs(),   ville(),
          stimulation(), refValue(), plates(), paramJeu(),   version()};
}

}  // namespace

// Built on the first call and not changed afterwards, so references to it and the pointers from
// tableDef hold for the rest of the program.
const std::vector<TableDef>& tables() {
  static const std::vector<TableDef> all = makeTables();
  return all;
}

// Names are compared exactly, case included: rdv is found, RDV is not. Only current names are
// known, so User gives nullptr, and callers must check for that unless the name is fixed in the
// code.
const TableDef* tableDef(std::string_view name) {
  for (const TableDef& t : tables())
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace schema
