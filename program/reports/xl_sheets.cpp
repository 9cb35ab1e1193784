/*
 * Turns measurement slots into sheet columns: titles go in column 1 and a slot's values in a
 * column further right, so both lists must keep the same order. The header blocks read the
 * patient's facts from the database by the slot's measurement key, while dates, durations and
 * notes come from the slot itself. ExporteCalculs works out the column offset and the starting
 * row, has ExporteEntete write the header when one is wanted, then pastes the results beneath it.
 * For a walkway it hands over to ExportePiste, which finds its own place and reads its figures
 * from the grids of two windows.
 */
#include "reports/xl_sheets.h"

#include <QDate>
#include <QTableWidget>
#include <charconv>
#include <cmath>
#include <memory>

#include "footprint/tfm_ana_drov.h"
#include "footprint/tfm_spacio_temp.h"
#include "measurements/t_mesures.h"
#include "reports/report_sources.h"
#include "reports/xl_calculs_rows.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/foot.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"
#include "shell/number_text.h"
#include "vardbox.h"

namespace vard99 {

namespace db = platform::db;
using platform::workbook::Sheet;

namespace {

constexpr double kTitleWidth = 25;

std::string Text(const MeasureRows& rows, const char* field) {
  return rows.text(QString::fromLatin1(field)).toStdString();
}

// Turns each CR LF pair into one space and leaves a lone CR or LF alone. The search can restart
// from the beginning each time because the space put in cannot form a new pair.
std::string NoteOnOneLine(std::string note) {
  for (size_t at; (at = note.find("\r\n")) != std::string::npos;) note.replace(at, 2, " ");
  return note;
}

// The search resumes after the inserted text, so a replacement that itself contains the searched
// character does not loop for ever.
std::string Replaced(std::string text, char from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, 1, to);
  return text;
}

std::string KindName(MeasureKind kind) {
  switch (kind) {
    case MeasureKind::Coupled: return "Couplage";
    case MeasureKind::Dynamic: return "Dynamique";
    case MeasureKind::Posture: return "Posturologique";
    case MeasureKind::Static: return "Statique";
    case MeasureKind::Walkway: return "Drovan";
    default: return "";
  }
}

// The value column offset after the filled cells of row 1 (0 on an empty row).
int ColumnOffset(const Sheet& sheet, const XlExport& x) {
  // With titles in column 1 and two slots in columns 2 and 3, three cells are filled and the
  // offset is 2, so the next slot goes to column 2 + 2 = 4. The maximum keeps an empty row at 0
  // instead of -1.
  return x.existing ? std::max(0, sheet.filledBeforeEmpty(1) - 1) : 0;
}

// Without a format or precision, to_chars picks the fewest digits that read back to the same
// value, with a point whatever the locale. Infinities and NaN give an empty text, so their cell
// stays blank.
template <typename Number>
std::string Shortest(Number value) {
  if (!std::isfinite(value)) return {};
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

}  // namespace

std::string ShortestDecimal(double value) {
  return Shortest(value);
}
// The float overload keeps its own type: 0.1f gives "0.1", whereas widened to double first it
// would give "0.10000000149011612".
std::string ShortestDecimal(float value) {
  return Shortest(value);
}

MeasureKind XlExport::currentKind() const { return model.Slot(model.CurrentSlot).Kind; }

std::string ShoeSizeText(const std::string& stored) {
  // A blank size is handed back before the conversion, so no exception is needed for that ordinary
  // case.
  if (stored.find_first_not_of(' ') == std::string::npos) return stored;  // no size given
  float size = 0;
  try {
    size = SafeStrToFloat(stored);
  } catch (const ConvertError&) {
    // Text that is not a number is shown as it was typed.
    return stored;
  }
  // "9,5" has a fractional part and keeps its stored text, separator included; "9,0" passes this
  // test and becomes "9".
  if (std::trunc(size) != size) return stored;
  return std::to_string(static_cast<long long>(size));
}

// Name, first name, age, height, shoe size and weight; six empty texts when the
// patient is not found.
static std::vector<std::string> PatientFacts(const XlExport& x, const TMesureSlot& s) {
  // The row is loaded by measurement key. A loaded row whose patient key is null counts as not
  // found too, and the six empty texts keep the values that callers append on their proper rows.
  MeasureRows rows(x.db, x.config.ShortDateFormat);
  if (!rows.load(s.MeasureKey) || rows.value("Patient.PK_PAT").isNull())
    return std::vector<std::string>(6);
  const QDate birth = rows.value("Patient.BIRTHDT").asDate();
  // Height, shoe size and weight come from the examination here, while ExportePatient takes them
  // from the patient record. The age is counted up to today, and an invalid birth date leaves it
  // empty.
  return {Text(rows, "Patient.NOM"),
          Text(rows, "Patient.PRENOM"),
          birth.isValid() ? std::to_string(AgeInYears(birth, QDate::currentDate())) : "",
          Text(rows, "Examen.TAILLE"),
          ShoeSizeText(Text(rows, "Examen.POINTURE")),
          Text(rows, "Examen.POIDS")};
}

// Writes cell by cell with one loop over both lists, which must therefore have equal length: 6
// patient facts and 7 measurement facts against 13 titles. A title or value added to one list
// needs its partner at the same position in the other.
void ExporteEnteteZones(Sheet& sheet, const XlExport& x, int slot, int offset) {
  const TMesureSlot& s = x.model.Slot(slot);
  sheet.setColumnWidth(1, kTitleWidth);
  std::vector<std::string> titles = {"Nom",    "Prénom", "Age",      "Taille",
                                     "Pointure", "Poids", "Date",    "Heure",
                                     "Durée(s)", "Fréquence(Hz)", "Type"};
  // With both feet the title is empty but still takes row 12, so the notes stay on row 13 in
  // either case.
  titles.push_back(s.Foot != kBothFeet ? "Pied" : "");
  titles.push_back("Notes de la mesure");
  std::vector<std::string> values = PatientFacts(x, s);
  const bool named = s.Kind == MeasureKind::Static || s.Kind == MeasureKind::Dynamic ||
                     s.Kind == MeasureKind::Posture || s.Kind == MeasureKind::Coupled;
  // Milliseconds become seconds by a division in double, so 2500 gives "2.5" and not 2. A kind
  // outside the four named above leaves the type cell empty.
  values.insert(values.end(), {s.ExamDate, s.MeasureTime, ShortestDecimal(s.DurationMs / 1000.0),
                               std::to_string(s.Frequency), named ? KindName(s.Kind) : "",
                               s.Foot == kLeftFoot    ? "Pied gauche"
                               : s.Foot == kRightFoot ? "Pied droit"
                                                      : "",
                               NoteOnOneLine(s.MeasureNoteLine)});
  for (size_t r = 0; r < titles.size(); ++r) {
    sheet.assign(static_cast<int>(r) + 1, 1, titles[r]);
    sheet.assign(static_cast<int>(r) + 1, offset + 2, values[r]);
  }
}

// The type is written as "Dynamique" for every slot, whatever the slot's own kind. Six patient
// facts and six measurement facts match the 12 titles.
void ExporteEnteteLateral(Sheet& sheet, const XlExport& x, const std::vector<int>& drawnSlots,
                          int step, int offset) {
  sheet.setColumnWidth(1, kTitleWidth);
  const std::vector<std::string> titles = {"Nom",   "Prénom", "Age",   "Taille",
                                           "Pointure", "Poids", "Type", "Date",
                                           "Heure", "Durée",  "Fréquence", "Notes de la mesure"};
  for (size_t r = 0; r < titles.size(); ++r) sheet.assign(static_cast<int>(r) + 1, 1, titles[r]);
  for (size_t k = 0; k < drawnSlots.size(); ++k) {
    const TMesureSlot& s = x.model.Slot(drawnSlots[k]);
    std::vector<std::string> values = PatientFacts(x, s);
    values.insert(values.end(), {"Dynamique", s.ExamDate, s.MeasureTime,
                                 ShortestDecimal(s.DurationMs / 1000.0),
                                 std::to_string(s.Frequency), NoteOnOneLine(s.MeasureNoteLine)});
    // Here k counts from 0: with a step of 3 and an offset of 0 the slots take columns 2, 5 and 8,
    // leaving two columns between them for the caller.
    const int column = step * static_cast<int>(k) + offset + 2;
    for (size_t r = 0; r < values.size(); ++r) sheet.assign(static_cast<int>(r) + 1, column, values[r]);
  }
}

// Uses the current slot's kind for the whole block, so that kind decides the type text and whether
// the four coupled rows appear. A coupled header fills rows 1 to 15 and any other rows 1 to 11;
// the notes sit on row 16 in both, which lets ExporteCalculs start at row 18 after one blank row.
void ExporteEntete(Sheet& sheet, const XlExport& x, int step, int offset) {
  const bool coupled = x.currentKind() == MeasureKind::Coupled;
  sheet.setColumnWidth(1, kTitleWidth);
  std::vector<std::string> titles = {"Nom",  "Prénom", "Age",   "Taille", "Pointure", "Poids",
                                     "Type", "Date",   "Heure", "Durée",  "Fréquence"};
  if (coupled) titles.insert(titles.end(), {"Protocole", "Situation", "Référentiel", "Filtrage"});
  sheet.paste(1, 1, JoinRows(titles));
  sheet.assign(16, 1, "Notes de la mesure");
  for (size_t k = 0; k < x.exported.size(); ++k) {
    const TMesureSlot& s = x.model.Slot(x.exported[k]);
    std::vector<std::string> values = PatientFacts(x, s);
    values.insert(values.end(),
                  {KindName(x.currentKind()), s.ExamDate, s.MeasureTime,
                   ShortestDecimal(s.DurationMs / 1000.0), std::to_string(s.Frequency)});
    // The label's carriage returns become " - ", so a label of several lines reads as one text in
    // its single row. Base and filter come from the export settings and are the same for each
    // slot.
    if (coupled)
      values.insert(values.end(), {s.ProtocolCode, Replaced(s.StimulationLabel, '\r', " - "),
                                   x.base.toStdString(), x.filter.toStdString()});
    const int column = step * static_cast<int>(k) + offset + 2;
    sheet.paste(1, column, JoinRows(values));
    sheet.assign(16, column, NoteOnOneLine(s.MeasureNoteLine));
  }
}

void ExportePatient(Sheet& sheet, const XlExport& x) {
  // The same offset serves all slots of this export; it is read before their values lengthen row
  // 1.
  const int offset = ColumnOffset(sheet, x);
  sheet.setColumnWidth(1, kTitleWidth);
  sheet.paste(1, 1,
              JoinRows({"Nom", "Prénom", "Sexe", "Né(e) le", "Lieu de nais.", "Age", "Taille",
                        "Pointure", "Poids", "Profession", "", "Coordonnées", "Téléphone Fixe",
                        "Téléphone Professionnel", "", "Notes du patient"}));
  for (size_t k = 0; k < x.exported.size(); ++k) {
    MeasureRows rows(x.db, x.config.ShortDateFormat);
    if (!rows.load(x.model.Slot(x.exported[k]).MeasureKey) || rows.value("Patient.PK_PAT").isNull())
      continue;  // the next slot still takes the next column
    const QDate birth = rows.value("Patient.BIRTHDT").asDate();
    // The 16 values follow the 16 titles one for one. The empty texts stand for the two spacer
    // rows and must stay, or the address and the notes would slip upwards against their titles.
    const std::vector<std::string> values = {
        Text(rows, "Patient.NOM"), Text(rows, "Patient.PRENOM"), Text(rows, "Patient.SEXE"),
        Text(rows, "Patient.BIRTHDT"), Text(rows, "Patient.BIRTHPLACE"),
        birth.isValid() ? std::to_string(AgeInYears(birth, QDate::currentDate())) : "",
        Text(rows, "Patient.TAILLE"), ShoeSizeText(Text(rows, "Patient.POINTURE")),
        Text(rows, "Patient.POIDS"), Text(rows, "Prof.Nom"), "",
        Text(rows, "Patient.ADRESSE") + " " + Text(rows, "Patient.CP") + " " +
            Text(rows, "Patient.VILLE"),
        Text(rows, "Patient.TELPRV"), Text(rows, "Patient.TELOFF"), "",
        // A note of several lines stays in its one cell.
        Replaced(NoteOnOneLine(Text(rows, "Patient.NOTE")), '\r', " ")};
    sheet.paste(1, offset + static_cast<int>(k) + 2, JoinRows(values));
  }
}

void ExporteCalculs(Sheet& sheet, const XlExport& x) {
  sheet.setColumnWidth(1, kTitleWidth);
  // A walkway has a different layout and works out its own column and header, so it leaves before
  // the offset and titles below are computed.
  if (x.currentKind() == MeasureKind::Walkway) {
    ExportePiste(sheet, x);
    return;
  }
  // Taken before ExporteEntete runs, because that call fills row 1 and a later reading would count
  // this export's own columns as earlier ones.
  const int offset = ColumnOffset(sheet, x);
  const std::vector<std::string> titles = CalculsTitles(x.currentKind(), x.config.Units);
  int first = 1;
  if (x.withHeader) {
    ExporteEntete(sheet, x, 1, offset);
    first = 18;
  } else if (x.existing && sheet.cell(1, 1).valueText() != titles.front()) {
    first = 18;  // the sheet was made with the header block: keep its rows
  }
  // The titles are pasted again even beside an earlier export, at the same first row as the
  // values, so the two stay aligned.
  sheet.paste(first, 1, JoinRows(titles));
  for (size_t k = 0; k < x.exported.size(); ++k) {
    const TMesureSlot& s = x.model.Slot(x.exported[k]);
    sheet.paste(first, offset + static_cast<int>(k) + 2,
                JoinRows(CalculsValues(s, x.currentKind(), x.model.SplitRatio)));
  }
}

}  // namespace vard99

namespace vard99 {

namespace {

// "Pied1", "Pied2", ...: the resource text and the step number without a blank.
std::vector<std::string> StepTitles(int32_t steps) {
  std::vector<std::string> titles;
  for (int32_t s = 1; s <= steps; ++s) titles.push_back("Pied" + std::to_string(s));
  return titles;
}

// Joins the row's cells with tabs, one tab fewer than columns. A missing item or a column beyond
// the grid adds an empty text but keeps its tab, so "a", nothing, "c" gives "a\t\tc" and the later
// cells stay in their columns.
std::string GridRow(const QTableWidget* grid, int row, int columns) {
  std::string line;
  for (int c = 0; c < columns; ++c) {
    if (c > 0) line += '\t';
    const QTableWidgetItem* item = c < grid->columnCount() ? grid->item(row, c) : nullptr;
    if (item != nullptr) line += item->text().toStdString();
  }
  return line;
}

}  // namespace

// Collects the walkway's step results, a blank row and the spatio-temporal table as tabbed lines
// and pastes them as one block. Here c is the number of columns to the left of the block, so the
// block starts in column c + 1.
void ExportePiste(Sheet& sheet, const XlExport& x) {
  const int first = x.withHeader ? 18 : 1;
  int c = 0;
  if (x.existing) {
    // An empty row takes the block from column 1; beside earlier blocks, one column apart.
    c = sheet.firstEmptyRun(first, 3);
    if (c == 1) c = 0;
  }
  if (x.withHeader) ExporteEntete(sheet, x, 1, c);
  sheet.setColumnWidth(c + 1, kTitleWidth);
  const TMesureSlot& s = x.model.Slot(x.model.CurrentSlot);
  uint8_t firstFoot = 0;
  int32_t steps = 0;
  // If the library reports no summary the count is forced to 0: no step titles are made and the
  // grid rows below keep just their first column.
  if (VDGetSummaryDRCalculation(s.AcqKey, &firstFoot, &steps) != 1) steps = 0;

  std::vector<std::string> rows;
  std::string titles;
  // Each title is preceded by a tab, which leaves the first cell empty above the row labels. Three
  // steps give four columns, matching the steps + 1 cells taken from each grid row.
  for (const std::string& title : StepTitles(steps)) titles += "\t" + title;
  rows.push_back(titles);
  // The step results are read from the walkway window's grid as it stands. If the window or its
  // grid is not found, those rows are left out and the rest of the block is still written.
  if (const auto* walkway = LongLived<TfmAnaDrov>())
    if (const auto* results = NamedControlOf<QTableWidget>(walkway, "sgResults"))
      for (int r = 0; r < results->rowCount(); ++r) rows.push_back(GridRow(results, r, steps + 1));
  rows.push_back("");
  // The spatio-temporal window is made for the export, filled without being shown.
  auto spacio = std::make_unique<TfmSpacioTemp>(x.config, x.model);
  // This call fills the grids, so it must come before Grid(1) is read. The cell texts are copied
  // into rows before the window is destroyed.
  spacio->ShowModal(0);
  if (const QTableWidget* grid = spacio->Grid(1))
    for (int r = 0; r < grid->rowCount(); ++r) rows.push_back(GridRow(grid, r, 3));
  spacio.reset();
  sheet.paste(first, c + 1, JoinRows(rows));
}

}  // namespace vard99
