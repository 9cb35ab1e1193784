// A morning at a practice of the posture plates: the program started as its main() starts
// it for the posture plates (the multiplexer plate through its driver library's stand-in,
// the posture plate served by its peer on a pseudo-terminal); a norm and a protocol of
// two measurements (eyes open, eyes closed) and one of a stabilometry alone typed in their
// editors; a patient, and the protocol's coupled series recorded through the acquisition
// page; the posture page of the second measurement against its norm; the comparison of
// the two, their spectra, the stabilometry recorded alone.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/report/tests/pdf_tools.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_balance.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_param_cou.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/tests/started_library/practice_day.h"
#include "simulators/posture_plate_peer.h"
#include "vardbox.h"

namespace vard99::testing {

class PosturePracticeDay : public PracticeDayTest {
 protected:
  void SetUp() override {
    PracticeDayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    write("Vardbox.ini",
          "[PLATE]\nInterface=USB\nNAME=KELMO\nTransport=simulated\n"
          "[PlatePosturo]\nPortComm=3\nTypePlate=2\nPortDevice=" +
              peer().devicePath().string() + "\n");
    // The multiplexer plate's driver library, installed where a practice installs it.
    const std::filesystem::path drivers = home_ / "drivers";
    std::filesystem::create_directories(drivers);
    std::filesystem::copy_file(TERNHUB_STAND_IN, drivers / "libTernhub.so",
                               std::filesystem::copy_options::overwrite_existing);
    // The practice's spectral bands, typed in the settings as a French practice types them.
    programIni().writeString("Graphes", "borne1", "0,5");
    programIni().writeString("Graphes", "borne2", "1");
  }

  // A protocol as the practice types it.
  struct Protocol {
    const char* code;
    const char* seconds;  // typed in the duration
    bool pressures;       // the pressure plate records with the posture plate
    std::vector<const char*> eyes;  // of each situation: "Ouverts" or "Fermés"
    const char* shot;  // the pictures' prefix
  };
  // The Romberg test at 5 Hz, both plates, long enough for its spectra.
  inline static const Protocol kRomberg{"ROMBERG", "10", true, {"Ouverts", "Fermés"}, "couplage"};
  // The Romberg test in one second a situation, for the recordings that go wrong.
  inline static const Protocol kShortRomberg{"RAPIDE", "1", true, {"Ouverts", "Fermés"}, "rapide"};
  // A stabilometry on the posture plate alone, eyes open.
  inline static const Protocol kStabilometry{"STABILO", "5", false, {"Ouverts"}, "stabilometrie"};

  void WorkTheMorning() {
    ASSERT_EQ(Config().PlateFamily, PlateFamilyCode::Posture);
    ExpectBothPlatesFound();
    Shot("demarrage_posturo");
    TypeTheNorm();
    TypeTheProtocol(kRomberg);
    TypeTheProtocol(kStabilometry);
    ExpectTheProtocolOffered();
    CreatePatient(kDayPatients[0]);
    RecordTheSeries(kRomberg);
    ExpectThePosturePage(2, "posture_yeux_fermes");
    surfaceShown_ = surface_;
    PrintThePostureReport();
    ExpectTheComparison();
    LookAtThePostureCurves();
    LookAtTheSpectra();
    WatchTheBalance();
    RecordTheSeries(kStabilometry);
    ExpectThePosturePage(1, "stabilometrie");
    Quit();
  }

  // No plate reported missing; the posture menus and the acquisitions on.
  void ExpectBothPlatesFound() {
    for (const std::string& text : messages()) {
      EXPECT_EQ(text.find("non détectée"), std::string::npos) << text;
      EXPECT_EQ(text.find("absente ou défectueuse"), std::string::npos) << text;
    }
    EXPECT_TRUE(Config().AcquisitionsEnabled);
    EXPECT_TRUE(ctl<QAction>("mnuNormes")->isEnabled());
    EXPECT_TRUE(ctl<QAction>("mnuTypes")->isEnabled());
    EXPECT_TRUE(ctl("cap_Mesure_New")->isEnabled());
  }

  // "Normes": a new norm with the bounds of the surface.
  void TypeTheNorm() {
    ModalSteps steps([] { return ShownWindow("TfmDefNormes") != nullptr; },
                     [] { ShownWindow("TfmDefNormes")->close(); });
    steps.add([this] {
      QWidget* w = ShownWindow("TfmDefNormes");
      Click(w->findChild<QAbstractButton*>("B_New"));
      TypeIn(w, "T_Code", "Adulte");
      TypeIn(w, "T_SURF_Min", "50");
      TypeIn(w, "T_SURF_Max", "250");
      TypeIn(w, "T_SURF_Moy", "150");
      Shot(w, "normes");
      Click(w->findChild<QAbstractButton*>("B_OK"));
      EXPECT_TRUE(w->findChild<QWidget*>("B_New")->isEnabled()) << "out of edit mode";
      w->close();
    });
    steps.start();
    ctl<QAction>("mnuNormes")->trigger();
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the norm editor was shown";
  }

  // "Protocoles": a new protocol at 5 Hz, each situation under the new norm.
  void TypeTheProtocol(const Protocol& p) {
    ModalSteps steps([] { return ShownWindow("TfmGestionTypes") != nullptr; },
                     [] { ShownWindow("TfmGestionTypes")->close(); });
    steps.add([this, &p] {
      QWidget* w = ShownWindow("TfmGestionTypes");
      Click(w->findChild<QAbstractButton*>("B_New"));
      TypeIn(w, "T_Code", p.code);
      auto* duration = w->findChild<QComboBox*>("T_Duree");
      duration->lineEdit()->selectAll();
      QTest::keyClicks(duration->lineEdit(), p.seconds);
      Choose(w, "T_Freq", "5");
      const int count = static_cast<int>(p.eyes.size());
      Choose(w, "T_NbMes", QString::number(count));
      for (int m = 1; m <= 4; ++m) {
        const QString n = QString::number(m);
        EXPECT_EQ(w->findChild<QWidget*>("p" + n)->isVisible(), m <= count) << m;
        if (m > count) continue;
        Choose(w, qPrintable("cbStimu_" + n + "1"), QString::fromUtf8(p.eyes[size_t(m - 1)]));
        Choose(w, qPrintable("T_Norm" + n), "Adulte");
      }
      auto* pressures = w->findChild<QCheckBox*>("cbPressions");
      EXPECT_FALSE(pressures->isChecked()) << "a new protocol records the posture plate alone";
      if (p.pressures) pressures->click();
      Shot(w, std::string(p.shot) + "_protocole");
      Click(w->findChild<QAbstractButton*>("B_OK"));
      EXPECT_TRUE(w->findChild<QWidget*>("B_New")->isEnabled()) << "out of edit mode";
      w->close();
    });
    steps.start();
    ctl<QAction>("mnuTypes")->trigger();
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the protocol editor was shown";
  }

  // The acquisition parameters, made with the main window, list the protocols again when
  // the protocol editor closes: the new one is proposed with its image count.
  void ExpectTheProtocolOffered() {
    auto* parameters = LongLived<TfmParamCou>();
    ASSERT_NE(parameters, nullptr) << "made with the main window of the posture plates";
    EXPECT_EQ(parameters->control<QComboBox>("cbTypeAcq")->currentText(), "ROMBERG");
    EXPECT_EQ(parameters->control<QLineEdit>("eNbImage")->text(), "50");
  }

  // New on the acquisition page, "Couplage" chosen, the protocol chosen in the acquisition
  // parameters; then for each situation the patient is placed on the plates (eyes open or
  // closed as it says) and the prompt's OK records it.
  void RecordTheSeries(const Protocol& p) {
    const std::string shot = p.shot;
    // A new examination starts its first recording once validated.
    const bool newExamination = main_->PC_PAGE()->currentIndex() == kPageExamen;
    if (!newExamination) ChooseTab(kPageAcquisition);
    recording_.Steps();
    recording_.StepWhen([this] { return recording_.ChooserShown(); },
                        [this, shot] {
                          auto* coupled = main_->Chooser()->findChild<QAbstractButton*>("B_Posturo");
                          ASSERT_NE(coupled, nullptr);
                          EXPECT_EQ(coupled->text(), "Couplage");
                          Shot(main_->Chooser(), "type_" + shot);
                          Click(coupled);
                        });
    recording_.StepWhen([] { return ShownWindow("TfmParamCou") != nullptr; },
                        [this, shot, &p] {
                          QWidget* w = ShownWindow("TfmParamCou");
                          Choose(w, "cbTypeAcq", p.code);
                          Shot(w, "parametres_" + shot);
                          Click(w->findChild<QAbstractButton*>("B_OK"));
                        });
    for (const char* eyes : p.eyes) {
      const bool closed = std::string(eyes) != "Ouverts";
      // Without the pressure plate its live picture stays an empty plate.
      recording_.StepWhen(
          [this, &p] { return PromptShown() && (!p.pressures || recording_.PreviewPainted()); },
          [this, shot, closed] {
            // The patient steps on: the posture plate carries the weight.
            peer().SetLoaded(true);
            peer().SetEyesClosed(closed);
            QWidget* prompt = ShownWindow("TfmMsgBox");
            Shot(prompt, shot + (closed ? "_yeux_fermes" : "_yeux_ouverts"));
            Click(prompt->findChild<QAbstractButton*>("B_OK"));
          });
      recording_.StepWhen([this] { return !PromptShown(); },
                          [this] { peer().SetLoaded(false); });
    }
    recording_.Run([this, newExamination] { Click(newExamination ? "B_Exa_OK" : "B_Mes_New"); });
    peer().SetEyesClosed(false);
    for (size_t i = 1; i <= p.eyes.size(); ++i) {
      const TMesureSlot& slot = main_->Mesures()->Slot(static_cast<int>(i));
      EXPECT_EQ(slot.Kind, MeasureKind::Coupled) << i;
      // The pressure plate records beside the posture plate as the protocol says.
      if (p.pressures)
        EXPECT_GT(LoadedSensors(slot.AcqKey), 0) << i << ": the feet on the pressure plate";
      else
        EXPECT_EQ(LoadedSensors(slot.AcqKey), 0) << i << ": the posture plate alone";
    }
    Shot(shot + "_enregistre");
  }

  // A protocol's series started as above, but the posture plate damages its stream once
  // the first situation records: the recording is refused with its message and the series
  // stops there.
  void RecordASeriesOnADamagedStream() {
    const bool newExamination = main_->PC_PAGE()->currentIndex() == kPageExamen;
    if (!newExamination) ChooseTab(kPageAcquisition);
    recording_.Steps();
    recording_.ClickChooser("B_Posturo");
    recording_.StepWhen([] { return ShownWindow("TfmParamCou") != nullptr; },
                        [this] { Click(ShownWindow("TfmParamCou")->findChild<QAbstractButton*>("B_OK")); });
    recording_.StepWhen([this] { return PromptShown() && recording_.PreviewPainted(); },
                        [this] {
                          peer().SetLoaded(true);
                          // The first frame the library keeps is not hexadecimal.
                          peer().SetBadFrameAt(2);
                          Click(ShownWindow("TfmMsgBox")->findChild<QAbstractButton*>("B_OK"));
                        });
    recording_.Run([this, newExamination] { Click(newExamination ? "B_Exa_OK" : "B_Mes_New"); });
    peer().SetBadFrameAt(0);
    peer().SetLoaded(false);
  }
  bool PromptShown() { return ShownWindow("TfmMsgBox") != nullptr; }
  // The loaded sensors of the pressure image halfway through a recording; -1 unread.
  static int LoadedSensors(int32_t key) {
    const int size = VDSize(key);
    if (size <= 0) return -1;
    std::vector<uint8_t> image(static_cast<size_t>(size));
    uint8_t* into = image.data();
    if (VDGetMatrix(key, static_cast<uint16_t>(VDNbImg(key) / 2), 0, &into) <= 0) return -1;
    return static_cast<int>(std::count_if(image.begin(), image.end(), [](uint8_t v) { return v != 0; }));
  }

  // The posture page of a loaded measurement: its values are the library's for that
  // measurement, and the norm's bounds mark what lies outside.
  void ExpectThePosturePage(int slot, const std::string& shot) {
    ChooseTab(kPageAnalyse);
    TMesures& m = *main_->Mesures();
    auto* page = LongLived<TfmAnaKelmo>();
    ASSERT_NE(page, nullptr);
    Click(page->control<QAbstractButton>(qPrintable(QStringLiteral("B_Ana_%1").arg(slot))));
    ASSERT_EQ(m.CurrentSlot, slot);
    const TMesureSlot& second = m.Slot(slot);
    ASSERT_GT(second.PostureKey, 0);
    TPostStats stats{};
    TPostSpectrum spectrum{};
    const auto base = static_cast<uint8_t>(page->control<QComboBox>("cbBaseAna")->currentIndex());
    ASSERT_EQ(VDCalculPost(second.PostureKey, base, &stats, &spectrum), 1);
    const auto shown = [page](const char* name) {
      return page->control<QLabel>(name)->text().section(' ', 0, 0);
    };
    EXPECT_EQ(shown("lSurface"), QString::asprintf("%.01f", double(stats.Value[1])));
    EXPECT_EQ(shown("lLongueur"), QString::asprintf("%.01f", double(stats.Value[0])));
    EXPECT_EQ(shown("lVitMoy"), QString::asprintf("%.02f", double(stats.Value[2])));
    surface_ = shown("lSurface").toStdString();
    surfaces_ = {m.Slot(1).PostureStats.Value[1], second.PostureStats.Value[1]};
    lengths_ = {m.Slot(1).PostureStats.Value[0], second.PostureStats.Value[0]};
    Shot(shot);
  }

  // "Imprimer" on the posture page.
  void PrintThePostureReport() { PrintThroughThePreview("rapport_posturo"); }

  // "Comparaison données posturographiques": the quotients are the two pages' ratio.
  void ExpectTheComparison() {
    ModalSteps steps([] { return ShownWindow("TfmPostComp") != nullptr; },
                     [] { ShownWindow("TfmPostComp")->close(); });
    steps.add([this] {
      QWidget* w = ShownWindow("TfmPostComp");
      auto* quotients = w->findChild<QTableWidget*>("sgQuotient1");
      ASSERT_NE(quotients, nullptr);
      const auto cell = [quotients](int column) {
        QTableWidgetItem* item = quotients->item(1, column);
        return item != nullptr ? item->text() : QString();
      };
      ASSERT_EQ(surfaces_.size(), 2u);
      // The Romberg quotients: eyes closed in percent of eyes open.
      ASSERT_NE(surfaces_[0], 0);
      ASSERT_NE(lengths_[0], 0);
      EXPECT_EQ(cell(0), QString::asprintf("%.02f", double(surfaces_[1]) * 100 / surfaces_[0]));
      EXPECT_EQ(cell(1), QString::asprintf("%.02f", double(lengths_[1]) * 100 / lengths_[0]));
      EXPECT_GT(surfaces_[1], surfaces_[0]) << "the sway grows with the eyes closed";
      Shot(w, "comparaison_posturo");
      w->close();
    });
    steps.start();
    Click("B_PostComp");
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the posture comparison was shown";
  }

  // "Graphes": the curves of the coupled measurement drawn from its recording, and
  // back to the Analyse page.
  void LookAtThePostureCurves() {
    ChooseTab(kPageGraphes);
    auto* graph = LongLived<TfmGraph>();
    ASSERT_NE(graph, nullptr);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GT(graph->grX()->Curve(0)->Count(), 1) << "the measurement's curve";
    Shot("graphes_couplage");
    ChooseTab(kPageAnalyse);
  }

  // "Calculs FFT" and "Pics FFT" over the spectra of the graph page: the bands of the
  // current measurement as the graph page's own tables give them, and the strongest
  // peaks of each measurement as the library stored them.
  void LookAtTheSpectra() {
    ChooseTab(kPageGraphes);
    auto* graph = LongLived<TfmGraph>();
    ASSERT_NE(graph, nullptr);
    // The spectra chosen among the graphs (a button of the graph page's own panel).
    graph->findChild<QAbstractButton*>("rgGraph_3")->click();
    ASSERT_TRUE(ctl("B_FFT")->isEnabled()) << "the spectral windows offered for a spectrum";
    ASSERT_TRUE(ctl("B_Pics")->isEnabled());
    Shot("spectres");
    const TMesures& m = *main_->Mesures();
    const int current = m.CurrentSlot;
    const auto text = [](const QTableWidget* grid, int row, int column) {
      const QTableWidgetItem* item = grid != nullptr ? grid->item(row, column) : nullptr;
      return item != nullptr ? item->text() : QString();
    };
    const auto* ownBands = graph->grX()->findChild<QTableWidget*>("sgFFT_X");
    ModalSteps bands([] { return ShownWindow("TfmInfosFFT") != nullptr; },
                     [] { ShownWindow("TfmInfosFFT")->close(); });
    bands.add([&, this] {
      QWidget* w = ShownWindow("TfmInfosFFT");
      std::vector<double> energies;
      for (int slot = 1; slot <= 2; ++slot) {
        const auto* grid = w->findChild<QTableWidget*>(QStringLiteral("sgFFT_X_%1").arg(slot));
        ASSERT_NE(grid, nullptr) << slot;
        EXPECT_EQ(text(grid, 2, 6), "100") << slot;
        EXPECT_FALSE(text(grid, 1, 1).isEmpty()) << "the first band of slot " << slot;
        energies.push_back(text(grid, 1, 6).toDouble());
        if (slot != current) continue;
        for (int row = 1; row <= 4; ++row)
          EXPECT_EQ(text(grid, row, 6), text(ownBands, row, 6)) << "row " << row;
      }
      EXPECT_GT(energies[1], energies[0]) << "more sway energy with the eyes closed";
      Shot(w, "calculs_fft");
      w->close();
    });
    bands.start();
    Click("B_FFT");
    bands.stop();
    EXPECT_TRUE(bands.empty()) << "the band window was shown";

    ModalSteps peaks([] { return ShownWindow("TfmPicsFFT") != nullptr; },
                     [] { ShownWindow("TfmPicsFFT")->close(); });
    peaks.add([&, this] {
      QWidget* w = ShownWindow("TfmPicsFFT");
      for (int slot = 1; slot <= 2; ++slot) {
        const auto* grid = w->findChild<QTableWidget*>(QStringLiteral("sgPic_X_%1").arg(slot));
        ASSERT_NE(grid, nullptr) << slot;
        // The ten stored peaks of X: amplitudes at 26, 28, .. 44.
        const float* stored = m.Slot(slot).PostureSpectrum.Value;
        float strongest = stored[26];
        for (int k = 28; k <= 44; k += 2) strongest = std::max(strongest, stored[k]);
        EXPECT_EQ(text(grid, 1, 2), QString::asprintf("%.02f", double(strongest))) << slot;
        for (int row = 1; row <= 5; ++row) EXPECT_FALSE(text(grid, row, 1).isEmpty()) << row;
      }
      Shot(w, "pics_fft");
      w->close();
    });
    peaks.start();
    Click("B_Pics");
    peaks.stop();
    EXPECT_TRUE(peaks.empty()) << "the peak window was shown";
    graph->findChild<QAbstractButton*>("rgGraph_0")->click();
    ChooseTab(kPageAnalyse);
  }

  // "Poussée G/D temps réel": the patient on the plates, the reading started, paused,
  // and the window closed.
  void WatchTheBalance() {
    ChooseTab(kPageAcquisition);
    QPointer<TfmBalance> opened;
    const auto shown = [] {
      return TfmBalance::Current() != nullptr && TfmBalance::Current()->isVisible();
    };
    ModalSteps steps(shown, [] { TfmBalance::Current()->close(); });
    steps.add([this, &opened] {
      peer().SetLoaded(true);
      opened = TfmBalance::Current();
      Shot(opened, "balance");
      Click(opened->findChild<QAbstractButton*>("btStart"));
    });
    steps.add([] {});
    steps.add([] {});
    steps.add([this] {
      TfmBalance* balance = TfmBalance::Current();
      EXPECT_TRUE(balance->LoopRunning());
      Click(balance->findChild<QAbstractButton*>("btPause"));
      EXPECT_FALSE(balance->LoopRunning());
      Shot(balance, "balance_pause");
    });
    steps.add([] { TfmBalance::Current()->close(); });
    steps.start();
    Click("B_BarGraph");
    steps.stop();
    peer().SetLoaded(false);
    EXPECT_TRUE(steps.empty()) << "the balance window was shown";
    EXPECT_TRUE(opened.isNull()) << "the window is freed when it closes";
  }

  // What the practice keeps of the morning, read where the program keeps it.
  void ExpectTheMorningKept() {
    platform::db::Database kept;
    ASSERT_OK(kept.openAlias(kMainAlias, home_));
    const auto all = [&kept](const std::string& sql) {
      platform::db::ResultSet rs;
      const auto s = kept.query(sql, {}, &rs);
      EXPECT_TRUE(s.ok()) << s.message();
      std::vector<std::string> texts;
      for (const auto& row : rs.rows) texts.push_back(row.empty() ? "<none>" : row[0].asString());
      return texts;
    };
    const auto one = [&all](const std::string& sql) {
      const auto texts = all(sql);
      return texts.empty() ? std::string("<none>") : texts[0];
    };
    EXPECT_EQ(one("SELECT \"NOM\" FROM \"Norme\" WHERE \"SURF_Max\" = 250"), "Adulte");
    EXPECT_EQ(one("SELECT \"MES_1\" FROM \"Type\" WHERE \"CODE\" = 'ROMBERG'"), "0000000");
    EXPECT_EQ(one("SELECT \"MES_2\" FROM \"Type\" WHERE \"CODE\" = 'ROMBERG'"), "1000000");
    EXPECT_EQ(one("SELECT n.\"NOM\" FROM \"Type\" t JOIN \"Norme\" n ON n.\"PK_NORME\" = t.\"FK_NORM_2\""),
              "Adulte");
    // The series: one examination, two coupled measurements, each with its posture row
    // under the protocol's code; no row left empty.
    EXPECT_EQ(one("SELECT COUNT(*) FROM \"Examen\""), "1");
    EXPECT_EQ(all("SELECT m.\"TYPE\" FROM \"Mesure\" m ORDER BY m.\"PK_MES\""),
              (std::vector<std::string>{"C", "C", "C"}));
    EXPECT_EQ(all("SELECT p.\"CodeType\" FROM \"Mesure\" m JOIN \"Data\" d ON d.\"ID_Acq\" = m.\"FK_DAT\""
                  " JOIN \"Posturo\" p ON p.\"ID_Acq\" = d.\"VP\" ORDER BY m.\"PK_MES\""),
              (std::vector<std::string>{"ROMBERG", "ROMBERG", "STABILO"}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM \"Mesure\" WHERE \"FK_DAT\" IS NULL OR \"FK_EXA\" IS NULL"), "0");
    // The coupled log: a line per recording, completed with the patient's fields.
    std::vector<std::string> lines;
    {
      std::istringstream log(read("_kelmo.log"));
      for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
      }
    }
    // Eight lines of counters and header, then the three coupled recordings.
    ASSERT_EQ(lines.size(), 11u) << read("_kelmo.log");
    const std::vector<std::string> keys = all("SELECT \"PK_MES\" FROM \"Mesure\" ORDER BY \"PK_MES\"");
    const std::string patientKey = one("SELECT \"PK_PAT\" FROM \"Patient\"");
    ASSERT_EQ(keys.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const std::string& line = lines[8 + i];
      EXPECT_NE(line.find(";" + keys[i] + ";ROUSSEAU;" + patientKey + ";"), std::string::npos)
          << line;
    }
    // The posture report as printed: the patient, the French captions, the date as the
    // practice writes it, and the page's surface.
    const std::string text =
        platform::report::testing::pdfText(QString::fromStdString(pdf_.string())).toStdString();
    EXPECT_NE(text.find("ROUSSEAU"), std::string::npos) << text;
    EXPECT_NE(text.find("Surface"), std::string::npos) << text;
    // The date as the practice writes its dates (its short date format).
    EXPECT_NE(text.find(FormatDate(QDate::currentDate(), Config().ShortDateFormat)), std::string::npos)
        << Config().ShortDateFormat << " in " << text;
    EXPECT_NE(text.find(surfaceShown_), std::string::npos) << surfaceShown_ << " in " << text;
  }

  void TypeIn(QWidget* window, const char* name, const QString& text) {
    auto* field = window->findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    Click(field);
    QTest::keyClicks(field, text);
  }
  // A list's item chosen as the user picks it.
  void Choose(QWidget* window, const char* name, const QString& item) {
    auto* list = window->findChild<QComboBox*>(name);
    ASSERT_NE(list, nullptr) << name;
    const int at = list->findText(item);
    ASSERT_GE(at, 0) << name << " offers " << item.toStdString();
    list->setCurrentIndex(at);
  }

  std::string surface_;       // the surface of the last posture page looked at
  std::string surfaceShown_;  // the second measurement's surface as its page shows it
  std::vector<float> surfaces_, lengths_;  // of the two measurements, as their pages hold them
};

}  // namespace vard99::testing
