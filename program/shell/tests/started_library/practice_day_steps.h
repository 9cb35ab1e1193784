// The day itself, shared by the test on both engines and by its pictures under a
// virtual display: three patients with an examination and a static, a dynamic and a
// posture measurement each, the first static reopened, printed and saved as a picture,
// the program closed and started again; then what the practice keeps.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QTableWidget>
#include <QImageReader>
#include <QPointer>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/workbook/workbook_files.h"
#include "exchange/outside_programs.h"
#include "platform/report/tests/pdf_tools.h"
#include "footprint/mosaic_paging.h"
#include "footprint/tfm_3d.h"
#include "footprint/tfm_compare.h"
#include "footprint/tfm_mosaiq.h"
#include "footprint/tfm_real_size.h"
#include <QPainter>
#include "footprint/tfm_dora_comp.h"
#include "footprint/tmdi_child.h"
#include "shell/tests/started_library/main_road_fixture.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QSpinBox>

#include "posture/tfm_balance.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_tool_mesure.h"
#include "posture/tfm_video.h"
#include "posture/video_window.h"
#include "records/tfm_agenda.h"
#include "simulators/simulated_camera.h"
#include "footprint/tfrm_anal_zone.h"
#include "footprint/tfm_ana_seq.h"
#include <QMouseEvent>
#include <cmath>
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "records/tfm_examen.h"
#include "records/tfm_stat.h"
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <fstream>
#include "shell/tests/started_library/practice_day.h"
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QTreeWidget>
#include "records/tfm_courrier.h"
#include <QDrag>
#include <QMimeData>
#include "reports/t_prints.h"
#include "reports/tfm_pizza.h"

namespace vard99::testing {

class PracticeDay : public PracticeDayTest {
 protected:
  // The first start: the whole day's work, then the close.
  void FirstStart() {
    // A new installation's ADMIN chooses a password, typed twice.
    responder_.answer(platform::Answer::Ok, "", kPassword)
        .answer(platform::Answer::Ok, "", kPassword);
    EXPECT_EQ(RunProgram("", [this] { WorkTheDay(); }), 0);
  }
  // The next morning: the same password, the patients of the day there.
  void SecondStart() {
    EXPECT_EQ(RunProgram(kPassword, [this] { NextMorning(); }), 0);
  }

  void WorkTheDay() {
    Shot("demarrage");
    for (const DayPatient& p : kDayPatients) {
      SCOPED_TRACE(p.name);
      const std::string who = p.name;
      CreatePatient(p);
      if (&p == &kDayPatients[0]) AddACorrespondent();
      TypeThePathology(&p == &kDayPatients[1] ? "HALLUX VALGUS" : "TALALGIE");
      if (&p == &kDayPatients[1]) ExpectTheNewWordOffered();
      Shot("examen_" + who);
      RecordStatic(who);
      ExpectShownOnAnalyse('S', "statique_" + who);
      if (&p == &kDayPatients[0]) AskForTheReportText();
      if (&p == &kDayPatients[0]) PrintTheRecords();
      RecordDynamic(who);
      ExpectShownOnAnalyse('D', "dynamique_" + who);
      if (&p == &kDayPatients[0]) LookAtTheStepCurves();
      if (&p == &kDayPatients[0]) LookAtBothSidesOfTheStep();
      if (&p == &kDayPatients[0]) LookAtTheStepInDetail();
      if (&p == &kDayPatients[0]) FilmTheStep();
      RecordPosture(who);
      ExpectShownOnAnalyse('P', "posturo_" + who);
      if (&p == &kDayPatients[0]) CompareThePosture();
      if (&p == &kDayPatients[0]) LookAtThePostureCurves();
      if (&p == &kDayPatients[0]) WriteALetter();
      if (&p == &kDayPatients[0]) ComposeTheReport();
      if (&p == &kDayPatients[0]) AddAWordToTheAssessment();
      if (&p == &kDayPatients[0]) LookAtTheAgenda();
      if (&p == &kDayPatients[0]) BookTheNextVisit();
      if (HasFatalFailure()) return;
    }
    ExportPostureCalculations();
    WatchTheBalance();
    ReopenFirstStatic();
    PrintAtRealSize();
    LookAtTheStatistics();
    PrintToPdf();
    SavePicture();
    CompareTheDay();
    ExportAndImportBack();
    Quit();
  }

  // A correspondent new to the practice typed on the first examination: the list asks
  // to add it, and the correspondents window opens on it for the address.
  void AddACorrespondent() {
    auto* exam = LongLived<TfmExamen>();
    ASSERT_NE(exam, nullptr);
    auto* list = exam->control<QComboBox>("T_Pres");
    // On a display the list is left by the focus moving within the active window: the
    // main window is made active first (the offscreen platform has no active window).
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
      main_->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(main_));
    }
    Click(list);
    QTest::keyClicks(list->lineEdit(), "MOREAU");
    responder_.answer(platform::Answer::Ok).answer(platform::Answer::Ok, "MOREAU", "Claire");
    bool completed = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* pres = ShownWindow("TfmPres");
      if (pres == nullptr) return;
      watch.stop();
      EXPECT_EQ(pres->findChild<QLineEdit*>("T_Nom")->text(), "MOREAU") << "on the new row";
      auto* address = pres->findChild<QLineEdit*>("T_Adresse");
      Click(address);
      QTest::keyClicks(address, "12 rue des Lilas");
      Shot(pres, "correspondant");
      Click(pres->findChild<QPushButton*>("B_Close"));
      completed = true;
    });
    watch.start();
    Click(exam->control<QWidget>("T_Intitule2"));  // the list is left
    watch.stop();
    EXPECT_TRUE(completed) << "the correspondents window opened";
    EXPECT_EQ(list->currentText(), "MOREAU");
    platform::db::ResultSet rows;
    EXPECT_TRUE(app_->Data()->DB.query("SELECT \"PRENOM\", \"ADRESSE\" FROM \"Pres\" WHERE \"NOM\" = ?",
                                       {platform::db::Value(std::string("MOREAU"))}, &rows)
                    .ok());
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].asString(), "Claire");
    EXPECT_EQ(rows.rows[0][1].asString(), "12 rue des Lilas");
  }

  // The examination's pathology typed in its list and the list left: a name new to the
  // practice asks to be added (answered OK), a name already there asks nothing. Only the
  // question that comes is answered; every other goes to the day's own answers.
  void TypeThePathology(const char* name) {
    auto* exam = LongLived<TfmExamen>();
    ASSERT_NE(exam, nullptr);
    auto* list = exam->control<QComboBox>("T_Path");
    const bool known = list->findText(QString::fromLatin1(name)) >= 0;
    struct AddAnswered : platform::PromptResponder {
      platform::PromptResponder* day = nullptr;
      std::string question;
      int asked = 0;
      platform::PromptReply respond(const platform::PromptRequest& request) override {
        if (request.text != question) return day->respond(request);
        ++asked;
        return {platform::Answer::Ok, {}};
      }
    } answering;
    answering.day = &responder_;
    answering.question = std::string("Ajout de la pathologie : \"") + name + "\"";
    // The list is left by the focus moving within the active window; a modal window
    // closed just before leaves none active, so the main window is made active first.
    main_->activateWindow();
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
      QApplication::processEvents();
    else
      EXPECT_TRUE(QTest::qWaitForWindowActive(main_));
    platform::setResponderForTests(&answering);
    Click(list);
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), name);
    Click(exam->control<QWidget>("T_Intitule2"));  // the list is left
    platform::setResponderForTests(&responder_);
    EXPECT_EQ(answering.asked, known ? 0 : 1) << "asked only for a new name";
    EXPECT_EQ(list->currentText(), QString::fromLatin1(name));
    EXPECT_GE(list->findText(QString::fromLatin1(name)), 0) << "in the list";
  }

  // "Examen clinique": a word for the left list of the first item, which the next
  // examination offers.
  void AddAWordToTheAssessment() {
    responder_.answer(platform::Answer::Ok, "Hallux rigidus");
    bool added = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* bilan = ShownWindow("TfmBilan");
      if (bilan == nullptr) return;
      watch.stop();
      Click(bilan->findChild<QRadioButton*>("RadioButton1"));
      Click(bilan->findChild<QPushButton*>("B_New"));
      Shot(bilan, "examen_clinique");
      added = true;
      bilan->close();
    });
    watch.start();
    ctl<QAction>("mnuBilan")->trigger();
    watch.stop();
    EXPECT_TRUE(added) << "the assessment vocabulary opened";
  }
  void ExpectTheNewWordOffered() {
    auto* words = LongLived<TfmExamen>()->control<QComboBox>("dbCB_11");
    ASSERT_NE(words, nullptr);
    EXPECT_GE(words->findText("Hallux rigidus"), 0);
  }

  // The day's end: the chart of the pathologies, the patients of a pathology narrowed
  // by two letters and printed, the mailing file of every patient and the first
  // patient's previous examinations.
  void LookAtTheStatistics() {
    const int page = main_->PC_PAGE()->currentIndex();
    ModalSteps chart([] { return ShownWindow("TfmStat") != nullptr; },
                     [] { ShownWindow("TfmStat")->close(); });
    chart.add([this] {
      auto* stat = qobject_cast<TfmStat*>(ShownWindow("TfmStat"));
      ASSERT_NE(stat, nullptr);
      EXPECT_EQ(stat->windowTitle(), "Pathologies");
      EXPECT_EQ(stat->Categories(), QStringList({"HALLUX VALGUS", "TALALGIE"}));
      EXPECT_EQ(stat->Values(), std::vector<double>({1, 2})) << "patients per pathology";
      Shot(stat, "statistiques_pathologies");
      stat->close();
    });
    chart.start();
    ctl<QAction>("mnuStatPath")->trigger();
    chart.stop();
    EXPECT_TRUE(chart.empty()) << "the chart was shown";

    ModalSteps list([] { return ShownWindow("TfmList") != nullptr; },
                    [] { ShownWindow("TfmList")->close(); });
    list.add([this] {
      QWidget* window = ShownWindow("TfmList");
      auto* filter = window->findChild<QLineEdit*>("edFilter");
      QTest::keyClicks(filter, "ta");
      EXPECT_EQ(filter->text(), "TA");
      auto* grid = window->findChild<QTableView*>("dbgPath");
      EXPECT_EQ(grid->model()->rowCount(), 2) << "the two patients of TALALGIE";
      for (int r = 0; r < grid->model()->rowCount(); ++r)
        EXPECT_TRUE(grid->model()->index(r, 0).data().toString().toUpper().startsWith("TA"));
      Shot(window, "patients_par_pathologie");
    });
    list.add([this] {
      QWidget* window = ShownWindow("TfmList");
      if (window == nullptr) return;
      Click(window->findChild<QPushButton*>("btPrint"));
    });
    list.add([this] {
      if (QWidget* preview = ShownWindow("fmPreview")) {
        Click(preview->findChild<QAbstractButton*>("spbPreviewPrint"));
        preview->close();
      }
    });
    list.add([] {
      if (QWidget* window = ShownWindow("TfmList")) window->close();
    });
    list.start();
    ctl<QAction>("mnuPatPath")->trigger();
    list.stop();
    EXPECT_TRUE(list.empty()) << "the patient list was shown and printed";
    EXPECT_NE(platform::report::testing::pdfText(QString::fromStdString(pdf_.string()))
                  .indexOf(QStringLiteral("Liste des patients par pathologie")),
              -1)
        << "printed to the practice's PDF printer";

    const auto mailing = Config().DocumentsFolder / "publipostage.txt";
    ModalSteps publi([] { return ShownWindow("TfmPubli") != nullptr; },
                     [] { ShownWindow("TfmPubli")->close(); });
    publi.add([this, mailing] {
      QWidget* window = ShownWindow("TfmPubli");
      Shot(window, "publipostage");
      responder_.answer(platform::Answer::Ok, mailing.string());
      Click(window->findChild<QPushButton*>("B_OK"));
    });
    publi.start();
    ctl<QAction>("mnuPubli")->trigger();
    publi.stop();
    std::ifstream in(mailing, std::ios::binary);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) ++lines;
    EXPECT_EQ(lines, static_cast<int>(std::size(kDayPatients))) << "one line per patient";

    ChooseTab(kPagePatient);
    ModalSteps notes([] { return ShownWindow("TfmNotes") != nullptr; },
                     [] { ShownWindow("TfmNotes")->close(); });
    notes.add([this] {
      QWidget* window = ShownWindow("TfmNotes");
      Shot(window, "examens_anterieurs");
      window->close();
    });
    notes.start();
    main_->B_NotesClick();
    notes.stop();
    EXPECT_TRUE(notes.empty()) << "the previous examinations were shown";
    ChooseTab(static_cast<MainPage>(page));
  }

  // The Agenda page: the month, the week again; then the agenda settings of the
  // Configuration menu with 15-minute short exams, and the week's rows follow.
  void LookAtTheAgenda() {
    ChooseTab(kPageAgenda);
    auto* agenda = app_->Window<TfmAgenda>("TfmAgenda");
    ASSERT_NE(agenda, nullptr);
    EXPECT_TRUE(agenda->RdvOpen()) << "the appointments are read while the page is shown";
    Click(agenda->findChild<QAbstractButton*>("bMonth"));
    EXPECT_EQ(agenda->ViewMode(), AgendaView::Month);
    EXPECT_EQ(agenda->Layout().ColCount(), 31);
    Shot("agenda_mois");
    Click(agenda->findChild<QAbstractButton*>("bWeek"));
    EXPECT_EQ(agenda->ViewMode(), AgendaView::Week);
    EXPECT_EQ(agenda->CurrentDate().dayOfWeek(), 1) << "the week starts on its Monday";
    EXPECT_EQ(agenda->Layout().RowCount() - agenda->Layout().HeaderRows(), 19);
    ModalSteps settings([] { return ShownWindow("fmParam") != nullptr; },
                        [] { ShownWindow("fmParam")->close(); });
    settings.add([this] {
      QWidget* w = ShownWindow("fmParam");
      auto* length = w->findChild<QSpinBox*>("shortD");
      Click(length);
      length->selectAll();
      QTest::keyClicks(length, "15");
      Shot(w, "agenda_parametres");
      Click(w->findChild<QAbstractButton*>("btOk"));
    });
    settings.start();
    ctl<QAction>("mnuAgenda")->trigger();
    settings.stop();
    EXPECT_TRUE(settings.empty()) << "the agenda settings were shown";
    EXPECT_EQ(agenda->Layout().RowCount() - agenda->Layout().HeaderRows(), 37);
    EXPECT_EQ(agenda->Layout().Text(0, 2), "09:15");
    Shot("agenda_semaine");
    // The week printed once, through the preview that the agenda always shows.
    ModalSteps preview([] { return ShownWindow("fmPreview") != nullptr; },
                       [] { ShownWindow("fmPreview")->close(); });
    preview.add([this] {
      QWidget* window = ShownWindow("fmPreview");
      Shot(window, "agenda_apercu");
      Click(window->findChild<QAbstractButton*>("spbPreviewPrint"));
      window->close();
    });
    preview.start();
    Click(agenda->findChild<QAbstractButton*>("bPrint"));
    preview.stop();
    EXPECT_TRUE(preview.empty()) << "the agenda's preview was shown";
    EXPECT_TRUE(platform::report::testing::pdfText(QString::fromStdString(pdf_.string()))
                    .contains("Agenda du"));
  }

  // A free slot of the day double-clicked on the agenda, the first patient found by name
  // and booked; the home page lists the appointment; the free-slot search proposes ten.
  void BookTheNextVisit() {
    ChooseTab(kPageAgenda);
    auto* agenda = app_->Window<TfmAgenda>("TfmAgenda");
    ASSERT_NE(agenda, nullptr);
    const QDate today(2026, 12, 16);  // a Wednesday: its slots are open
    agenda->SetClockForTests([today] { return QDateTime(today, QTime(8, 0)); });
    Click(agenda->findChild<QAbstractButton*>("btToday"));
    const AgendaLayout& l = agenda->Layout();
    const int col = today.dayOfWeek();  // one practitioner: Monday in column 1
    const int row = l.MinutesToRow(10 * 60);
    ASSERT_TRUE(l.Text(col, row).isEmpty());
    auto* grid = agenda->findChild<QTableView*>("dayGrid");
    const QModelIndex cell = grid->model()->index(row, col);
    grid->scrollTo(cell);
    const QString name = QString::fromLatin1(kDayPatients[0].name);
    ModalSteps booking([] { return ShownWindow("fmRdv") != nullptr; },
                       [] { ShownWindow("fmRdv")->close(); });
    booking.add([this] {
      QWidget* rdv = ShownWindow("fmRdv");
      Shot(rdv, "rendez_vous_nouveau");
      Click(rdv->findChild<QAbstractButton*>("btFind"));
    });
    booking.add([this, name] {
      QWidget* search = ShownWindow("fmRech");
      ASSERT_NE(search, nullptr) << "the patient search is shown";
      auto* text = search->findChild<QLineEdit*>("Edit2");
      Click(text);
      QTest::keyClicks(text, name);
      Shot(search, "rendez_vous_recherche");
      Click(search->findChild<QAbstractButton*>("btnOk"));
    });
    booking.add([this, name] {
      QWidget* rdv = ShownWindow("fmRdv");
      EXPECT_EQ(rdv->findChild<QLineEdit*>("eNom")->text(), name);
      Click(rdv->findChild<QAbstractButton*>("btOk"));
    });
    booking.start();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    booking.stop();
    EXPECT_TRUE(booking.empty()) << "the appointment was booked";
    ASSERT_NE(l.Object(col, row), nullptr);
    EXPECT_TRUE(l.Object(col, row)->PatientText.startsWith(name));
    Shot("agenda_rendez_vous");

    ChooseTab(kPageAccueil);
    auto* recap = app_->Window<TfmAccueil>("TfmAccueil")->findChild<QTableWidget*>("sgRecap");
    ASSERT_NE(recap->item(0, 0), nullptr);
    EXPECT_TRUE(recap->item(0, 0)->text().startsWith("10:00: " + name)) << recap->item(0, 0)->text().toStdString();
    Shot("accueil_rendez_vous");

    ChooseTab(kPageAgenda);
    int proposed = 0;
    int visit = 0;
    ModalSteps search([] { return ShownWindow("fmDispo") != nullptr; },
                      [] { ShownWindow("fmDispo")->close(); });
    search.add([this, &proposed, &visit] {
      QWidget* dispo = ShownWindow("fmDispo");
      Click(dispo->findChild<QAbstractButton*>("btTrouver"));
      auto* rows = dispo->findChild<QTableWidget*>("sg");
      for (int r = 0; r < rows->rowCount(); ++r) proposed += !rows->item(r, 0)->text().isEmpty();
      Shot(dispo, "disponibilites");
      // The slot that ends as the 10:00 appointment begins is taken.
      visit = dispo->findChild<QSpinBox*>("udDuree")->value();
      for (int r = 0; r < rows->rowCount(); ++r) {
        const QTime t = QTime::fromString(rows->item(r, 0)->text().right(5), "HH:mm");
        if (t.isValid() && t.hour() * 60 + t.minute() + visit == 10 * 60) {
          emit rows->cellClicked(r, 1);
          return;
        }
      }
      ADD_FAILURE() << "no free slot ends at 10:00";
      dispo->close();
    });
    // Made longer there, it would run over the 10:00 appointment: refused as from the grid.
    bool refused = false;
    ModalSteps longer([] { return ShownWindow("fmRdv") != nullptr; },
                      [] { ShownWindow("fmRdv")->close(); });
    longer.add([this, &visit] {
      ShownWindow("fmRdv")->findChild<QSpinBox*>("udDuree")->setValue(2 * visit);
      Click(ShownWindow("fmRdv")->findChild<QAbstractButton*>("btFind"));
    });
    longer.add([this] {
      QWidget* search = ShownWindow("fmRech");
      ASSERT_NE(search, nullptr) << "the patient search is shown";
      search->findChild<QLineEdit*>("Edit2")->setText(QString::fromLatin1(kDayPatients[0].name));
      Click(search->findChild<QAbstractButton*>("btnOk"));
    });
    longer.add([this, &refused] {
      QWidget* rdv = ShownWindow("fmRdv");
      Click(rdv->findChild<QAbstractButton*>("btOk"));
      refused = rdv->isVisible() && !responder_.asked().empty() &&
                responder_.asked().back().text == "Le créneau n'est pas disponible sur cette durée";
      Shot(rdv, "disponibilites_refus");
      Click(rdv->findChild<QAbstractButton*>("bCancel"));
    });
    search.start();
    longer.start();
    Click(agenda->findChild<QAbstractButton*>("bDispo"));
    search.stop();
    longer.stop();
    EXPECT_TRUE(search.empty()) << "the free-slot search was shown";
    EXPECT_TRUE(longer.empty()) << "the appointment dialog was shown from the free slot";
    EXPECT_EQ(proposed, 10);
    EXPECT_TRUE(refused) << "a free slot made longer over the next appointment was refused";
  }

  // "Poussée G/D temps réel": the patient stands a while, the reading paused, its report
  // previewed; the window opened again and closed at once. A new window each time,
  // freed when it closes.
  void WatchTheBalance() {
    ChooseTab(kPageAcquisition);
    std::vector<QPointer<TfmBalance>> opened;
    const auto shown = [] { return TfmBalance::Current() != nullptr && TfmBalance::Current()->isVisible(); };
    MaximisedPreview maximised;
    ModalSteps steps([&] { return shown() && maximised.settled(); },
                     [] { TfmBalance::Current()->close(); });
    steps.add([this, &opened] {
      TfmBalance* balance = TfmBalance::Current();
      opened.emplace_back(balance);
      Shot(balance, "balance");
      Click(balance->findChild<QAbstractButton*>("btStart"));
      EXPECT_EQ(responder_.asked().back().text, "Positionnez le patient en appui bi-podal !");
    });
    // A few passes of the display loop with the standing patient's loads.
    steps.add([] {});
    steps.add([] {});
    steps.add([this] {
      TfmBalance* balance = TfmBalance::Current();
      EXPECT_TRUE(balance->LoopRunning());
      Click(balance->findChild<QAbstractButton*>("btPause"));
      EXPECT_FALSE(balance->LoopRunning());
      Shot(balance, "balance_pause");
      Click(balance->findChild<QAbstractButton*>("btPrint"));
    });
    // The print shows its preview over the window.
    steps.add([&maximised] { maximised.maximise(); });
    steps.add([this, &maximised] {
      QWidget* preview = ShownWindow("fmPreview");
      ASSERT_NE(preview, nullptr) << "the balance report's preview";
      Shot(preview, "balance_apercu");
      preview->close();
      maximised.done();
    });
    steps.add([] { TfmBalance::Current()->close(); });
    steps.start();
    Click("B_BarGraph");
    steps.stop();
    EXPECT_EQ(TfmBalance::Current(), nullptr);
    ModalSteps again(shown, [] { TfmBalance::Current()->close(); });
    again.add([&opened] {
      opened.emplace_back(TfmBalance::Current());
      TfmBalance::Current()->close();
    });
    again.start();
    Click("B_BarGraph");
    again.stop();
    EXPECT_TRUE(steps.empty() && again.empty()) << "the balance window was shown twice";
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].isNull() && opened[1].isNull()) << "each window is freed when it closes";
    EXPECT_EQ(TfmBalance::Current(), nullptr);
  }

  // The charts take their curves, then lay themselves out, before a picture.
  static void SettleCharts() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  // A radio button clicked on its round mark, the part of it that takes a click.
  void ClickRadio(QAbstractButton* radio) {
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->isVisible() && radio->isEnabled()) << radio->objectName().toStdString();
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
  }

  // "Graphes": the dynamic measurement's forces, then its speeds with a thicker pen, and
  // back to the Analyse page.
  void LookAtTheStepCurves() {
    ChooseTab(kPageGraphes);
    auto* graph = LongLived<TfmGraph>();
    ASSERT_NE(graph, nullptr);
    auto* selector = graph->findChild<QGroupBox*>("rgGraphDyn");
    ASSERT_TRUE(selector->isVisible());
    const auto items = selector->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(items.size(), 7);
    EXPECT_TRUE(items[0]->isChecked()) << "the first choice when none was made";
    ClickRadio(items[0]);
    GraphCurve* left = graph->grX()->Curve(0);
    ASSERT_GT(left->Count(), 1);
    double peak = 0;
    for (GraphCurve* curve : {left, graph->grY()->Curve(0)})
      for (const QPointF& p : curve->Points()) peak = std::max(peak, p.y());
    EXPECT_FLOAT_EQ(peak, 100) << "the larger foot's peak force";
    SettleCharts();
    Shot("graphes_forces");
    LookAtThePreviewOf(ctl<QAbstractButton>("B_Graph_Print"), "graphes_apercu");
    MarkTheGaitPhases(*graph);
    ClickRadio(graph->findChild<QAbstractButton*>("rbImg"));
    ClickRadio(items[4]);
    EXPECT_EQ(graph->grX()->Title(), "Vitesses - Pied gauche");
    EXPECT_EQ(left->Point(2).x(), 3) << "speeds start at image 3";
    auto* width = graph->findChild<QSpinBox*>("sbWidth");
    width->stepUp();
    EXPECT_EQ(left->Series()->pen().width(), 3);
    SettleCharts();
    Shot("graphes_vitesses");
    width->stepDown();
    AnalyseTheZones();
    AnalyseTwelveZones();
    ChooseTab(kPageAnalyse);
  }

  // The gait phases of the left foot: two presses under its curves, then "G" clears them.
  void MarkTheGaitPhases(TfmGraph& graph) {
    GraphChart* chart = graph.grX();
    const auto pressAt = [chart](double image) {
      const double base = chart->AxisRange(GraphChart::Axis::Left).min;
      const QPoint at = chart->PixelOf({image, base}).toPoint() - QPoint(0, 1);
      QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, at);
    };
    const double last = chart->AxisRange(GraphChart::Axis::Bottom).max;
    pressAt(std::round(last * 0.6));
    pressAt(std::round(last * 0.3));
    auto* t3 = graph.findChild<QLabel*>("T3_G");
    EXPECT_TRUE(t3->text().endsWith(" ms")) << t3->text().toStdString();
    EXPECT_FALSE(graph.findChild<QLabel*>("Ph2_G")->text().isEmpty());
    SettleCharts();
    Shot("graphes_phases");
    graph.findChild<QAbstractButton*>("B_RAZ_G")->click();
    EXPECT_TRUE(t3->text().isEmpty());
  }

  // "Graphes": the medio-lateral analysis of the dynamic measurement, its surfaces, the
  // image moved on the chart; then the left and right curves with their cursor. Both
  // windows are new each time and go when closed.
  void LookAtBothSidesOfTheStep() {
    ChooseTab(kPageGraphes);
    ModalSteps lateral([] { return ShownWindow("TfmAnaLateral") != nullptr; },
                       [] { ShownWindow("TfmAnaLateral")->close(); });
    lateral.add([this] {
      QWidget* w = ShownWindow("TfmAnaLateral");
      const auto* index = w->findChild<QLineEdit*>("eL1");
      EXPECT_TRUE(QRegularExpression("^-?\\d+\\.\\d{3}$").match(index->text()).hasMatch())
          << index->text().toStdString();
      ClickRadio(w->findChildren<QRadioButton*>("rgGraphDyn_1").value(0));
      auto* chart = w->findChild<GraphChart*>("chLeft");
      EXPECT_TRUE(chart->Title().startsWith("Pied gauche - Index Surfaces")) << chart->Title().toStdString();
      SettleCharts();
      const QString before = index->text();
      const QPoint from = chart->PixelOf({1, 0}).toPoint();
      QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, from);
      QTest::mouseMove(chart->viewport(), chart->PixelOf({3, 0}).toPoint());
      QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, chart->PixelOf({3, 0}).toPoint());
      EXPECT_FALSE(index->text().isEmpty()) << before.toStdString();
      Shot(w, "analyse_medio_laterale");
      LookAtThePreviewOf(w->findChild<QAbstractButton*>("B_Print"), "analyse_medio_laterale_apercu");
      const platform::workbook::Workbook book = ExportSeries(
          w->findChild<QAbstractButton*>("btExcel"), "TfmXLExpLat", "medio_lateral.xlsx");
      ASSERT_EQ(book.sheetCount(), 8) << "curves and indices of the four quantities";
      EXPECT_EQ(book.sheet(0).name(), "Forces Médio-Latéral");
      EXPECT_EQ(book.sheet(1).cell(14, 2).text, "Images");
      w->close();
    });
    lateral.start();
    Click("B_AnaLat");
    lateral.stop();
    EXPECT_TRUE(lateral.empty()) << "the medio-lateral window was shown";
    EXPECT_EQ(ShownWindow("TfmAnaLateral"), nullptr);

    ModalSteps curves([] { return ShownWindow("TfmGraphDynLR") != nullptr; },
                      [] { ShownWindow("TfmGraphDynLR")->close(); });
    curves.add([this] {
      QWidget* w = ShownWindow("TfmGraphDynLR");
      auto* chart = w->findChild<GraphChart*>("chSurf");
      SettleCharts();
      // Taken left of the plot, the cursor goes to the first image.
      const QPoint left(static_cast<int>(chart->PlotArea().left()) - 20,
                        static_cast<int>(chart->PlotArea().center().y()));
      QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, left);
      QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, left);
      EXPECT_NE(w->findChild<QLineEdit*>("SurfL")->text(), QString());
      Shot(w, "courbes_gauche_droite");
      LookAtThePreviewOf(w->findChild<QAbstractButton*>("btnPrint"), "courbes_gauche_droite_apercu");
      w->close();
    });
    curves.start();
    Click("B_Synthese");
    curves.stop();
    EXPECT_TRUE(curves.empty()) << "the left and right curves were shown";
    ChooseTab(kPageAnalyse);
  }

  // "Vidéo": a film of the walk linked to the dynamic measurement, synchronised at its
  // start, the pressure images stepped on with the film following; an angle measured on
  // the frame; back to the Analyse page.
  void FilmTheStep() {
    const std::filesystem::path film = home_ / "marche.avi";
    simulators::SimulatedCamera camera;
    ASSERT_TRUE(camera.Start(film));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(camera.AddFrame());
    ASSERT_TRUE(camera.Stop());
    ChooseTab(kPageVideo);
    auto* video = LongLived<TfmVideo>();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->isVisible()) << "docked on the page";
    // The page loads the measurement's film half a second after it shows.
    auto* loading = video->findChild<QTimer*>("tmVideo");
    for (int i = 0; i < 100 && loading->isActive(); ++i) QTest::qWait(20);
    responder_.answer(platform::Answer::Ok, film.string());
    Click("B_LoadVideo");
    ASSERT_TRUE(video->PlaybackActive()) << "the film plays";
    auto* name = video->findChild<QLineEdit*>("eVideoFileName");
    EXPECT_TRUE(name->text().startsWith("media")) << name->text().toStdString();
    EXPECT_TRUE(std::filesystem::exists(film)) << "a linked file is copied, not moved";
    Click(video->findChild<QAbstractButton*>("sbVideoNext"));
    Click(video->findChild<QAbstractButton*>("B_SyncVideo"));
    EXPECT_TRUE(video->findChild<QCheckBox*>("chkSynchro")->isChecked());
    Click(video->findChild<QAbstractButton*>("B_Grille"));
    for (int i = 0; i < 3; ++i) Click(video->findChild<QAbstractButton*>("sbDoraNext"));
    EXPECT_EQ(LongLived<TfmVardMain>()->Mesures()->Slot(1).CurrentImage, 4);
    Click("B_Video_Mesure");
    auto* tool = LongLived<TfmToolMesure>();
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isVisible());
    Click(tool->findChild<QAbstractButton*>("BtnAngle"));
    VideoWindow* frame = video->Frame();
    const QPoint points[] = {{frame->width() / 4, frame->height() / 4},
                             {frame->width() / 2, frame->height() * 3 / 4},
                             {frame->width() * 3 / 4, frame->height() / 4}};
    for (const QPoint& at : points) QTest::mouseClick(frame, Qt::LeftButton, {}, at);
    ASSERT_EQ(tool->Items().size(), 1u);
    Shot("video");
    Shot(tool, "video_mesures");
    tool->close();
    ChooseTab(kPageAnalyse);
  }

  // "Graphes" of the posture measurement: its deviations with the path values beside
  // them, then its instability; back to the Analyse page.
  void LookAtThePostureCurves() {
    ChooseTab(kPageGraphes);
    auto* graph = LongLived<TfmGraph>();
    ASSERT_NE(graph, nullptr);
    auto* selector = graph->findChild<QGroupBox*>("rgGraphPost");
    ASSERT_TRUE(selector->isVisible()) << "the posture selector";
    const auto items = selector->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(items.size(), 2);
    ClickRadio(items[0]);
    GraphCurve* lateral = graph->grX()->Curve(0);
    ASSERT_GT(lateral->Count(), 1);
    EXPECT_EQ(lateral->Point(0).y(), 0) << "deviations start at the first centre of pressure";
    EXPECT_EQ(graph->grX()->Title(), "Déviation Latéro-latéral");
    EXPECT_TRUE(graph->findChild<QWidget*>("P_LatLat")->isVisible());
    EXPECT_FALSE(graph->findChild<QLineEdit*>("edLong")->text().isEmpty());
    SettleCharts();
    Shot("graphes_deviations");
    ClickRadio(items[1]);
    EXPECT_EQ(graph->grX()->Title(), "Instabilité posturale");
    EXPECT_TRUE(graph->findChild<QWidget*>("P_Ins")->isVisible());
    ClickRadio(items[0]);
    ChooseTab(kPageAnalyse);
  }

  // "Zones" of the graph page: the seven-zone analysis, the right foot's midfoot handle
  // dragged to the side with the mouse, pictured and closed.
  void AnalyseTheZones() {
    ModalSteps steps([] { return ShownWindow("TfrmAnalZone") != nullptr; },
                     [] { ShownWindow("TfrmAnalZone")->close(); });
    steps.add([this] {
      auto* w = qobject_cast<TfrmAnalZone*>(ShownWindow("TfrmAnalZone"));
      ASSERT_NE(w, nullptr);
      auto* box = w->findChild<QWidget*>("PBRight");
      auto* force = w->findChild<GraphChart*>("chForceRight");
      ASSERT_GT(force->Curve(2)->Count(), 1) << "zone 3 has its curve";
      const int split = w->Layout(2).Handle(3).x;
      // H2 starts two thirds across the frame, a third down it.
      const int a = box->width(), f0x = 2 * a / 10, fw = 8 * a / 10 - f0x;
      const int f0y = static_cast<int>(std::nearbyint(a / 20.0));
      const QPoint h2(f0x + 2 * fw / 3, f0y + (static_cast<int>(std::nearbyint(19.0 * a / 20)) - f0y) / 3);
      QTest::mouseMove(box, h2);
      QTest::mousePress(box, Qt::LeftButton, {}, h2);
      QMouseEvent drag(QEvent::MouseMove, QPointF(h2 + QPoint(a / 10, 0)),
                       box->mapToGlobal(QPointF(h2 + QPoint(a / 10, 0))), Qt::NoButton, Qt::LeftButton, {});
      QCoreApplication::sendEvent(box, &drag);
      QTest::mouseRelease(box, Qt::LeftButton, {}, h2 + QPoint(a / 10, 0));
      EXPECT_GT(w->Layout(2).Handle(3).x, split) << "the midfoot split follows the handle";
      SettleCharts();
      Shot(w, "analyse_7_zones");
      LookAtThePreviewOf(w->findChild<QAbstractButton*>("B_Print"), "analyse_7_zones_apercu");
      w->close();
    });
    steps.start();
    Click("B_AnaZone");
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the seven-zone analysis was shown";
  }

  // "12 zones" of the graph page: the twelve-zone page in its frame, the right foot
  // chosen there, zone 5 hidden from the curves through the legend, pictured and closed;
  // the page goes back to its own.
  void AnalyseTwelveZones() {
    ModalSteps steps([] { return ShownWindow("TfrmAnal12Zone") != nullptr; },
                     [] { ShownWindow("TfrmAnal12Zone")->close(); });
    steps.add([this] {
      QWidget* w = ShownWindow("TfrmAnal12Zone");
      auto* page = LongLived<TfmAnaSeq>();
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(w->isAncestorOf(page));
      auto* right = w->findChild<QAbstractButton*>("B_RightFoot");
      QTest::mouseClick(right, Qt::LeftButton);
      EXPECT_TRUE(right->isChecked());
      auto* grid = page->findChild<QTableWidget*>("ResGrid");
      EXPECT_FALSE(grid->item(1, 2)->text().isEmpty()) << "the table at the maximum image";
      // At the maximum image the force column holds each zone's force itself, the figure
      // the zone export and the printed page carry.
      for (int zone = 1; zone <= 12; ++zone)
        EXPECT_EQ(grid->item(zone, 1)->text(),
                  QString::asprintf("%.0f", page->ZoneGlobalValues[static_cast<size_t>(zone)]))
            << "zone " << zone;
      QTest::mouseClick(page->findChild<QWidget*>("Image5"), Qt::LeftButton);
      EXPECT_FALSE(page->ZoneShown(5));
      EXPECT_FALSE(page->Chart(TfmAnaSeq::kSurface)->Curve(4)->Active());
      SettleCharts();
      Shot(w, "analyse_12_zones");
      LookAtThePreviewOf(w->findChild<QAbstractButton*>("B_Print"), "analyse_12_zones_apercu");
      const platform::workbook::Workbook book =
          ExportSeries(w->findChild<QAbstractButton*>("btExcel"), "TfmXLExpSeq", "zones.xlsx");
      ASSERT_EQ(book.sheetCount(), 4) << "one sheet per quantity";
      EXPECT_EQ(book.sheet(0).name(), "Force par zone");
      EXPECT_EQ(book.sheet(0).cell(15, 2).text, "Images");
      EXPECT_EQ(book.sheet(0).cell(15, 14).text, "Zone 12");
      w->close();
    });
    steps.start();
    Click("B_Ana12Zone");
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the twelve-zone frame was shown";
    EXPECT_EQ(LongLived<TfmAnaSeq>()->parentWidget(), main_->Page(kPageSequence));
  }

  // "Comparer": the posture measurement just recorded beside the empty second slot; the
  // first quotient turned round, the table copied. A new window, freed when it closes.
  // The report that a print button shows, looked at in the preview and closed.
  void LookAtThePreviewOf(QAbstractButton* button, const std::string& shot) {
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden()) << shot;
    MaximisedPreview maximised;
    ModalSteps preview([&maximised] { return maximised.ready(); },
                       [] { ShownWindow("fmPreview")->close(); });
    preview.add([&maximised] { maximised.maximise(); });
    preview.add([this, shot] {
      Shot(ShownWindow("fmPreview"), shot);
      ShownWindow("fmPreview")->close();
    });
    preview.start();
    Click(button);
    preview.stop();
    EXPECT_TRUE(preview.empty()) << "the preview was shown (" << shot << ")";
    EXPECT_TRUE(button->isEnabled()) << "the button comes back (" << shot << ")";
  }

  // The first patient's card from the Patient page, the assessment sheet from the
  // Examen page.
  void PrintTheRecords() {
    ChooseTab(kPagePatient);
    LookAtThePreviewOf(ctl<QAbstractButton>("B_Pat_Print"), "fiche_patient_apercu");
    ChooseTab(kPageExamen);
    LookAtThePreviewOf(ctl<QAbstractButton>("B_Exa_Print"), "bilan_apercu");
    ChooseTab(kPageAnalyse);
  }

  // "Referto" on the static just recorded: the practice has no report-text control.
  void AskForTheReportText() {
    Click("b_export");
    ASSERT_FALSE(responder_.asked().empty());
    EXPECT_NE(responder_.asked().back().text.find("n'est pas installé"), std::string::npos)
        << responder_.asked().back().text;
    EXPECT_TRUE(ctl("b_export")->isEnabled());
  }

  void CompareThePosture() {
    QPointer<QWidget> opened;
    ModalSteps steps([] { return ShownWindow("TfmPostComp") != nullptr; },
                     [] { ShownWindow("TfmPostComp")->close(); });
    steps.add([this, &opened] {
      QWidget* w = ShownWindow("TfmPostComp");
      opened = w;
      EXPECT_TRUE(w->findChild<QWidget*>("P_Comp4")->isHidden()) << "two slots only";
      Shot(w, "comparaison_posturo");
      auto* quotient = w->findChild<QAbstractButton*>("B_Q21");
      Click(quotient);
      EXPECT_EQ(quotient->text(), "Quotients 1/2");
      QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
      const QString copied = QApplication::clipboard()->text();
      EXPECT_TRUE(copied.startsWith("\tSurface (")) << copied.toStdString();
      EXPECT_TRUE(copied.contains("1 : ROUSSEAU")) << copied.toStdString();
      LookAtThePreviewOf(w->findChild<QAbstractButton*>("btPrint"), "comparaison_posturo_apercu");
      w->close();
    });
    steps.start();
    Click("B_PostComp");
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the posture comparison was shown";
    EXPECT_TRUE(opened.isNull()) << "the window is freed when it closes";
  }

  // An analysis window's "Exporter les séries dans Excel": its dialog, every choice
  // ticked, into a new workbook saved in the documents and opened by the desktop; the
  // dialog is gone after.
  platform::workbook::Workbook ExportSeries(QAbstractButton* button, const char* dialog,
                                            const char* name) {
    int opened = 0;
    SetLauncherForTests([&opened](const OutsideLaunch&) {
      ++opened;
      return true;
    });
    const std::filesystem::path file = Config().DocumentsFolder / name;
    ModalSteps steps([dialog] { return ShownWindow(dialog) != nullptr; },
                     [dialog] { ShownWindow(dialog)->close(); });
    steps.add([this, dialog, file] {
      QWidget* w = ShownWindow(dialog);
      Shot(w, std::string("export_") + dialog);
      responder_.answer(platform::Answer::Ok, file.string());
      Click(w->findChild<QAbstractButton*>("B_OK"));
    });
    steps.start();
    EXPECT_TRUE(button != nullptr && button->isVisible()) << dialog;
    if (button != nullptr) Click(button);
    steps.stop();
    SetLauncherForTests(nullptr);
    EXPECT_TRUE(steps.empty()) << dialog << " was shown";
    EXPECT_EQ(ShownWindow(dialog), nullptr) << "freed when it closed";
    EXPECT_EQ(opened, 1);
    platform::workbook::Workbook book;
    EXPECT_TRUE(platform::workbook::readWorkbook(file, &book, nullptr)) << name;
    return book;
  }

  // "Exporter les séries dans Excel": the last posture measurement's calculations alone
  // into a new workbook, saved in the documents and opened by the desktop.
  void ExportPostureCalculations() {
    std::vector<OutsideLaunch> opened;
    SetLauncherForTests([&opened](const OutsideLaunch& launch) {
      opened.push_back(launch);
      return true;
    });
    const std::filesystem::path file = Config().DocumentsFolder / "calculs.xlsx";
    ModalSteps steps([] { return ShownWindow("TfmXLExp") != nullptr; },
                     [] { ShownWindow("TfmXLExp")->close(); });
    steps.add([this, file] {
      QWidget* w = ShownWindow("TfmXLExp");
      Shot(w, "export_excel");
      Click(w->findChild<QAbstractButton*>("B_Efface"));
      // The box is wider than its label: a click is sent to the button itself.
      for (const char* choice : {"cbParam", "cbCoord", "cbGraph0"})
        w->findChild<QAbstractButton*>(choice)->click();
      responder_.answer(platform::Answer::Ok, file.string());
      Click(w->findChild<QAbstractButton*>("B_OK"));
    });
    steps.start();
    // The measurement popup's item (the graph window's chart popup has one of that name).
    ctl<QMenu>("PopMesure")->findChild<QAction*>("PopExportClip")->trigger();
    steps.stop();
    SetLauncherForTests(nullptr);
    EXPECT_TRUE(steps.empty()) << "the export dialog was shown";
    ASSERT_EQ(opened.size(), 1u) << "the saved workbook is opened";
    EXPECT_EQ(opened[0].document.toLocalFile().toStdString(), file.string());
    platform::workbook::Workbook book;
    ASSERT_TRUE(platform::workbook::readWorkbook(file, &book, nullptr));
    ASSERT_EQ(book.sheetCount(), 3);
    EXPECT_EQ(book.sheet(0).name(), "Calculs");
    EXPECT_EQ(book.sheet(1).name(), "Centres de pression");
    EXPECT_EQ(book.sheet(1).cell(1, 6).text, "X - Global");
    EXPECT_EQ(book.sheet(1).cell(2, 6).kind, platform::workbook::Cell::Kind::Number);
    EXPECT_EQ(book.sheet(2).name(), "Déviations");
    EXPECT_EQ(book.sheet(0).cell(1, 1).text.rfind("Surface", 0), 0u) << "no header: row 1";
    EXPECT_EQ(book.sheet(0).cell(1, 2).kind, platform::workbook::Cell::Kind::Number);
    EXPECT_EQ(book.sheet(0).cell(27, 1).text.rfind("Longueur", 0), 0u) << "the posture rows";
  }

  // "Exportation examens": the first patient's examination into an exchange file;
  // "Importation examens" then reads it back as a second examination of that patient.
  void ExportAndImportBack() {
    const std::filesystem::path file = Config().DocumentsFolder / "rousseau.VDI";
    const QString name = QString::fromStdString(file.string());
    ModalSteps out([] { return ShownWindow("fmExport") != nullptr; },
                   [] { ShownWindow("fmExport")->close(); });
    out.add([this] {
      QWidget* w = ShownWindow("fmExport");
      auto* search = w->findChild<QLineEdit*>("edSearch");
      Click(search);
      QTest::keyClicks(search, "ROUS");
      Shot(w, "export_patient");
      Click(w->findChild<QAbstractButton*>("B_Next1"));
    });
    out.add([this] {
      QWidget* w = ShownWindow("fmExport");
      ClickRow(w->findChild<QTableView*>("dbgExamen"), 0);
      Shot(w, "export_examen");
      Click(w->findChild<QAbstractButton*>("B_Next2"));
    });
    out.add([this, name] {
      QWidget* w = ShownWindow("fmExport");
      auto* dest = w->findChild<QLineEdit*>("edDest");
      dest->clear();
      QTest::keyClicks(dest, name);
      Shot(w, "export_destination");
      Click(w->findChild<QAbstractButton*>("B_Export"));
    });
    out.start();
    ctl<QAction>("mnuExport")->trigger();
    out.stop();
    EXPECT_TRUE(out.empty()) << "the export wizard was shown";
    ASSERT_TRUE(std::filesystem::exists(file));

    ModalSteps in([] { return ShownWindow("fmImport") != nullptr; },
                  [] { ShownWindow("fmImport")->close(); });
    in.add([this, name] {
      QWidget* w = ShownWindow("fmImport");
      auto* source = w->findChild<QLineEdit*>("SrceFile");
      source->setText(name);
      Shot(w, "import");
      Click(w->findChild<QAbstractButton*>("B_Start"));
    });
    in.start();
    ctl<QAction>("mnuImport")->trigger();
    in.stop();
    EXPECT_TRUE(in.empty()) << "the import wizard was shown";
    const std::string last = responder_.asked().empty() ? "" : responder_.asked().back().text;
    EXPECT_EQ(last, "Importation réussie !\n\nROUSSEAU Camille\n1 examen(s)\n3 mesure(s)");
  }

  // The Comparaison page: the three statics of the day side by side, tiled as a grid;
  // one activated, the last closed and the third patient's dynamic in its place; then
  // the podography comparison of the Analyse page, copied and closed.
  void CompareTheDay() {
    ChooseTab(kPageComparaison);
    auto* frame = app_->Window<TfmCompare>("TfmCompare");
    ASSERT_NE(frame, nullptr);
    // The static reopened on the Analyse page has its window already.
    ASSERT_EQ(frame->ChildCount(), 1);
    EXPECT_EQ(main_->Mesures()->Slot(1).PatientName, "ROUSSEAU Camille");
    for (const DayPatient& p : {kDayPatients[1], kDayPatients[2]}) LoadFromComparisonPage(p.name, "S");
    ASSERT_EQ(frame->ChildCount(), 3);
    const auto child = [frame](int slot) { return qobject_cast<TMDIChild*>(frame->TrouveFenetre(slot)); };
    // The tiling buttons lie past the right edge of the test screen's window (800
    // pixels): pressed as a keyboard would.
    ctl<QAbstractButton>("B_Horizontal")->click();
    EXPECT_EQ(child(1)->width(), main_->width() - 102) << "three bands";
    ctl<QAbstractButton>("B_Vertical")->click();
    Shot("comparaison_verticale");
    const QRect first = child(1)->geometry();
    EXPECT_EQ(child(2)->geometry(), first.translated(first.width() + 8, 0));
    EXPECT_EQ(child(3)->geometry(), first.translated(0, first.height()));
    for (int slot = 1; slot <= 3; ++slot) {
      SCOPED_TRACE(slot);
      EXPECT_GT(ColouredShare(child(slot)->pbDessin()->image()), 0.01) << "each static drawn";
      EXPECT_FALSE(child(slot)->control<QWidget>("P_Dora")->isVisibleTo(child(slot)));
    }
    main_->Mesures()->CurrentSlot = 3;
    Click(child(2)->pbDessin());
    EXPECT_EQ(main_->Mesures()->CurrentSlot, 2) << "the clicked window's measurement is current";

    // "Fermer" of the third window's menu unloads its static.
    QAction* close = nullptr;
    for (QAction* action : child(3)->systemMenu()->actions())
      if (action->shortcut() == QKeySequence::Close || action->text().contains("Close") ||
          action->text().contains("Fermer"))
        close = action;
    ASSERT_NE(close, nullptr);
    close->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->TrouveFenetre(3), nullptr);
    EXPECT_EQ(main_->Mesures()->Slot(3).AcqKey, 0);
    LoadFromComparisonPage(kDayPatients[2].name, "D");
    EXPECT_EQ(main_->Mesures()->Slot(3).Kind, MeasureKind::Dynamic);
    ASSERT_EQ(frame->ChildCount(), 4) << "both feet of the dynamic";
    Shot("comparaison_dynamique");

    ChooseTab(kPageAnalyse);
    QCoreApplication::processEvents();  // the page's layout back to the whole window
    ModalSteps steps([] { return TfmDoraComp::Current() != nullptr && TfmDoraComp::Current()->isVisible(); },
                     [] { TfmDoraComp::Current()->close(); });
    steps.add([this] {
      TfmDoraComp* w = TfmDoraComp::Current();
      Shot(w, "comparaison_podologique");
      const auto cell = [w](const char* grid, int row) {
        const QTableWidgetItem* item = w->control<QTableWidget>(grid)->item(row, 0);
        return item != nullptr ? item->text() : QString();
      };
      for (int row = 1; row <= 4; ++row) EXPECT_FALSE(cell("gr_Global", row).isEmpty()) << row;
      EXPECT_FALSE(cell("gr_G", 2).isEmpty()) << "a static's foot";
      EXPECT_TRUE(cell("gr_G", 3).isEmpty()) << "no foot values of a dynamic";
      QApplication::clipboard()->clear();
      QTest::keyClick(w->control<QTableWidget>("gr_Global"), Qt::Key_C, Qt::ControlModifier);
      EXPECT_TRUE(QApplication::clipboard()->text().startsWith("1\tROUSSEAU Camille - "));
      LookAtThePreviewOf(w->control<QAbstractButton>("btPrint"), "comparaison_podologique_apercu");
      w->close();
    });
    steps.start();
    Click("B_DoraComp");
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the podography comparison was shown";
    EXPECT_EQ(TfmDoraComp::Current(), nullptr) << "and freed";
  }

  // "Recherche" of the Comparaison page: the patient found by name, its examination, its
  // measurement of that kind; the page stays and shows it in a window of its own.
  void LoadFromComparisonPage(const char* name, const char* kind) {
    auto* chooser = app_->Window<TfmLoad>("TfmLoad");
    ASSERT_NE(chooser, nullptr);
    ModalSteps steps([chooser] { return chooser->isVisible(); },
                     [chooser] { chooser->done(kLoadCancelled); });
    steps.add([this, chooser, name] {
      auto* search = chooser->findChild<QLineEdit*>("edSearchPat");
      Click(search);
      search->selectAll();
      QTest::keyClick(search, Qt::Key_Delete);
      QTest::keyClicks(search, QString::fromLatin1(name).left(4));
    });
    steps.add([this, chooser] { ClickRow(chooser->Grid(LoadPage::Examen), 0); });
    steps.add([this, chooser, kind] {
      QTableView* grid = chooser->Grid(LoadPage::Mesure);
      const int row = RowOf(grid, 1, kind);
      ASSERT_GE(row, 0) << kind << " is listed";
      ClickRow(grid, row);
      ClickRow(grid, row, true);
    });
    steps.start();
    Click("B_Comp_Load");
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the chooser was shown";
    EXPECT_EQ(main_->PC_PAGE()->currentIndex(), kPageComparaison) << "the page stays";
    EXPECT_EQ(main_->Mesures()->Slot(main_->Mesures()->CurrentSlot).PatientName.rfind(name, 0), 0u);
  }

  // From the chooser: the first patient found by name, its examination, its static.
  void ReopenFirstStatic() {
    ChooseTab(kPageAcquisition);
    auto* chooser = app_->Window<TfmLoad>("TfmLoad");
    ASSERT_NE(chooser, nullptr);
    ModalSteps steps([chooser] { return chooser->isVisible(); },
                     [chooser] { chooser->done(kLoadCancelled); });
    steps.add([this, chooser] {
      auto* search = chooser->findChild<QLineEdit*>("edSearchPat");
      Click(search);
      QTest::keyClicks(search, "rous");
      EXPECT_EQ(search->text(), "ROUS");
      Shot(chooser, "choix_patient");
    });
    steps.add([this, chooser] {
      ClickRow(chooser->Grid(LoadPage::Examen), 0);
    });
    steps.add([this, chooser] {
      QTableView* grid = chooser->Grid(LoadPage::Mesure);
      const int row = RowOf(grid, 1, "S");
      ASSERT_GE(row, 0) << "the static is listed";
      ClickRow(grid, row);
      Shot(chooser, "choix_mesure");
      ClickRow(grid, row, true);
    });
    steps.start();
    Click("B_Mes_Load");
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the chooser was shown";
    ExpectShownOnAnalyse('S', "statique_rouverte");
    EXPECT_EQ(ctl<QLineEdit>("T_Nom")->text(), "ROUSSEAU");
  }

  // "Mosaïque" of the dynamic measurement: two clicks mark the gait phases, the page
  // previewed; then "3 dimensions", turned a quarter. Each window is new and goes.
  void LookAtTheStepInDetail() {
    ChooseTab(kPageAnalyse);
    QPointer<QWidget> mosaic;
    MaximisedPreview maximised;
    ModalSteps mosaicSteps(
        [&maximised] { return ShownWindow("TfmMosaiq") != nullptr && maximised.settled(); },
        [] { ShownWindow("TfmMosaiq")->close(); });
    mosaicSteps.add([this, &mosaic] {
      auto* w = qobject_cast<TfmMosaiq*>(ShownWindow("TfmMosaiq"));
      ASSERT_NE(w, nullptr);
      mosaic = w;
      w->btRAZClick();
      auto* box = w->findChild<QWidget*>("pbMos");
      for (int image : {4, 8}) {
        const mosaic::Cell c = mosaic::CellOf(image, box->width(), box->height(), w->Range());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(c.left + c.width / 2, c.top + c.height / 2));
      }
      EXPECT_FALSE(w->findChild<QLabel*>("stPH1")->text().isEmpty()) << "the first phase is timed";
      Shot(w, "mosaique_phases");
      Click(w->findChild<QAbstractButton*>("btPrint"));
    });
    mosaicSteps.add([&maximised] { maximised.maximise(); });
    mosaicSteps.add([this, &maximised] {
      QWidget* preview = ShownWindow("fmPreview");
      ASSERT_NE(preview, nullptr) << "the mosaic page's preview";
      Shot(preview, "mosaique_apercu");
      preview->close();
      maximised.done();
    });
    mosaicSteps.add([] { ShownWindow("TfmMosaiq")->close(); });
    mosaicSteps.start();
    Click("btMos");
    mosaicSteps.stop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mosaicSteps.empty()) << "the mosaic was shown";
    EXPECT_TRUE(mosaic.isNull()) << "the mosaic is freed when it closes";

    ModalSteps view([] { return ShownWindow("Tfm3D") != nullptr; }, [] { ShownWindow("Tfm3D")->close(); });
    view.add([this] {
      auto* w = qobject_cast<Tfm3D*>(ShownWindow("Tfm3D"));
      ASSERT_NE(w, nullptr);
      Click(w->findChild<QAbstractButton*>("B_RotRight"));
      EXPECT_EQ(w->Orientation(), 1);
      ShotOf3D(*w, "vue_3d");
      w->close();
    });
    view.start();
    Click("B_3D_Det");
    view.stop();
    EXPECT_TRUE(view.empty()) << "the 3D view was shown";
  }
  // The 3D chart draws through OpenGL, outside the widget's own picture: it is put in.
  void ShotOf3D(Tfm3D& w, const std::string& name) {
    QWidget* chart = w.findChild<QWidget*>("Ch3dView");
    const QImage surface = w.ChartPicture();
    EXPECT_EQ(surface.isNull(), !w.HasChart()) << "the surface is drawn where OpenGL is";
    QPixmap picture = w.grab();
    if (chart != nullptr && !surface.isNull()) {
      QPainter painter(&picture);
      painter.drawImage(QRect(chart->mapTo(&w, QPoint(0, 0)), chart->size()), surface);
    }
    QLabel composed;
    composed.setPixmap(picture);
    composed.resize(picture.size());
    EXPECT_TRUE(InFront(&w)) << name;
    Picture(&composed, name);
  }

  // The print at scale 1:1 of the static: the rectangle moved, the page previewed.
  void PrintAtRealSize() {
    MaximisedPreview maximised;
    ModalSteps steps(
        [&maximised] { return ShownWindow("TfmRealSize") != nullptr && maximised.settled(); },
        [] { ShownWindow("TfmRealSize")->close(); });
    steps.add([this] {
      auto* w = qobject_cast<TfmRealSize*>(ShownWindow("TfmRealSize"));
      ASSERT_NE(w, nullptr);
      auto* box = w->findChild<QWidget*>("pbDessin");
      const QPoint grab = w->Rectangle().center();
      QTest::mousePress(box, Qt::LeftButton, {}, grab);
      QTest::mouseMove(box, grab + QPoint(15, 25));
      QTest::mouseRelease(box, Qt::LeftButton, {}, grab + QPoint(15, 25));
      EXPECT_EQ(w->Rectangle().topLeft(), QPoint(15, 25));
      Shot(w, "taille_reelle");
      Click(w->findChild<QAbstractButton*>("btPrint"));
    });
    steps.add([&maximised] { maximised.maximise(); });
    steps.add([this, &maximised] {
      QWidget* preview = ShownWindow("fmPreview");
      ASSERT_NE(preview, nullptr) << "the real-size page's preview";
      Shot(preview, "taille_reelle_apercu");
      preview->close();
      maximised.done();
    });
    steps.add([] { ShownWindow("TfmRealSize")->close(); });
    steps.start();
    ctl<QAction>("popPrintReal")->trigger();
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the real-size window was shown";
  }

  // "Courrier": the practice's header and the patient's name; the letter saved, the
  // editor emptied, the letter reopened from "Courriers antérieurs" and printed through
  // the preview; then that PDF attached to the examination from "Documents liés": "*".
  void WriteALetter() {
    namespace fs = std::filesystem;
    ChooseTab(kPageCourrier);
    auto* letters = LongLived<TfmCourrier>();
    ASSERT_NE(letters, nullptr);
    ASSERT_TRUE(letters->isVisible()) << "docked on its page";
    auto* fields = letters->findChild<QTreeWidget*>("TVCommun");
    const auto twice = [fields](const char* node) {
      const auto found =
          fields->findItems(QString::fromUtf8(node), Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_FALSE(found.isEmpty()) << node;
      fields->scrollToItem(found[0]);
      const QPoint at = fields->visualItemRect(found[0]).center();
      QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(fields->viewport(), Qt::LeftButton, {}, at);
    };
    twice("En-tête du cabinet");
    twice("Prénom Nom");
    const DayPatient& p = kDayPatients[0];
    const QString text = letters->Editor()->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8(p.firstName) + " " + QString::fromUtf8(p.name)))
        << text.toStdString();
    Shot("courrier");
    const fs::path saved = Config().MailsFolder / "courrier_confrere.rtf";
    responder_.answer(platform::Answer::Ok, saved.string());
    Click(letters->findChild<QWidget*>("B_Save_Doc"));
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(letters->StatusText(2), "courrier_confrere.rtf");
    Click(letters->findChild<QWidget*>("B_Lettre_RAZ"));
    EXPECT_TRUE(letters->Editor()->toPlainText().isEmpty());

    ModalSteps list([] { return ShownWindow("TfmLoadDocs") != nullptr; },
                    [] { ShownWindow("TfmLoadDocs")->close(); });
    list.add([this] {
      QWidget* w = ShownWindow("TfmLoadDocs");
      Shot(w, "courriers_anterieurs");
      ClickRow(w->findChild<QTableView*>("dbgDocs"), 0, true);
    });
    list.start();
    Click(letters->findChild<QWidget*>("B_Lettre_Recherche"));
    list.stop();
    EXPECT_TRUE(list.empty()) << "the letters were listed";
    EXPECT_EQ(letters->Editor()->toPlainText(), text) << "the letter reopened";

    // A footprint of the current measurement from its tree: the composer draws it into
    // the letter at the caret, within the small picture's bounds; "Annuler" takes it out.
    auto* footprints = letters->findChild<QTreeWidget*>("TVEmpreintes");
    ASSERT_TRUE(footprints->isVisible()) << "a measurement is current";
    const auto normal = footprints->findItems("Normal", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(normal.isEmpty());
    footprints->scrollToItem(normal[0]);
    const QPoint node = footprints->visualItemRect(normal[0]).center();
    QTest::mouseClick(footprints->viewport(), Qt::LeftButton, {}, node);
    QTest::mouseDClick(footprints->viewport(), Qt::LeftButton, {}, node);
    std::vector<QSizeF> pictures;
    for (QTextBlock b = letters->Editor()->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) {
          const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
          pictures.emplace_back(f.width(), f.height());
        }
    ASSERT_EQ(pictures.size(), 1u) << "the footprint was inserted";
    EXPECT_GT(pictures[0].width(), 0);
    EXPECT_LE(pictures[0].width(), 300);
    EXPECT_LE(pictures[0].height(), 400);
    Shot("courrier_empreinte");
    Click(letters->findChild<QWidget*>("B_Undo"));
    EXPECT_EQ(letters->Editor()->toPlainText(), text) << "the picture taken out";
    EXPECT_FALSE(letters->Editor()->document()->isModified());

    MaximisedPreview maximised;
    ModalSteps preview([&maximised] { return maximised.ready(); },
                       [] { ShownWindow("fmPreview")->close(); });
    preview.add([&maximised] { maximised.maximise(); });
    preview.add([this] {
      QWidget* w = ShownWindow("fmPreview");
      Shot(w, "apercu_courrier");
      Click(w->findChild<QAbstractButton*>("spbPreviewPrint"));
      w->close();
    });
    preview.start();
    Click(letters->findChild<QWidget*>("B_Lettre_Print"));
    preview.stop();
    EXPECT_TRUE(preview.empty()) << "the letter was previewed";
    const fs::path printed = home_ / "courrier.pdf";
    ASSERT_TRUE(fs::copy_file(pdf_, printed, fs::copy_options::overwrite_existing));
    EXPECT_EQ(platform::report::testing::pdfPageCount(QString::fromStdString(printed.string())), 1);

    ChooseTab(kPageExamen);
    ModalSteps documents([] { return ShownWindow("TfmLoadDocs") != nullptr; },
                         [] { ShownWindow("TfmLoadDocs")->close(); });
    documents.add([this, printed] {
      QWidget* w = ShownWindow("TfmLoadDocs");
      responder_.answer(platform::Answer::Ok, printed.string());
      Click(w->findChild<QWidget*>("B_Attach"));
      Shot(w, "documents_lies");
      w->close();
    });
    documents.start();
    Click("B_Exa_Docs");
    documents.stop();
    EXPECT_TRUE(documents.empty()) << "the documents were listed";
    EXPECT_TRUE(fs::exists(Config().AttachedFolder / "courrier.pdf"));
    EXPECT_EQ(ctl<QAbstractButton>("B_Exa_Docs")->text(), "*");
    ChooseTab(kPageAnalyse);
  }

  // "Rapport": the footprint and the patient note dragged onto two frames, the layout
  // saved, the page cleared, the layout loaded again and the page previewed. The drag
  // ends where the pointer is let go: on the offscreen display the drop is delivered to
  // that frame as the window system would.
  void ComposeTheReport() {
    namespace fs = std::filesystem;
    ChooseTab(kPageRapport);
    auto* composer = LongLived<TfmPizza>();
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(composer->isVisible()) << "docked on its page";
    ASSERT_NE(composer->Prints(), nullptr);
    QWidget* target = nullptr;
    composer->setDragRunner([&target](QDrag& drag) {
      if (target == nullptr) return;
      QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, drag.mimeData(), Qt::LeftButton,
                            Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      if (!enter.isAccepted()) return;
      QDropEvent drop(QPointF(10, 10), Qt::MoveAction, drag.mimeData(), Qt::LeftButton,
                      Qt::NoModifier);
      QApplication::sendEvent(target, &drop);
    });
    const auto drag = [&target, composer](const char* picture, const char* frame) {
      auto* from = composer->findChild<QWidget*>(picture);
      target = composer->findChild<QWidget*>(frame);
      ASSERT_TRUE(from != nullptr && target != nullptr) << picture;
      ASSERT_TRUE(from->isVisible()) << picture << " in the palette";
      const QPoint press(10, 10), to = press + QPoint(QApplication::startDragDistance() + 2, 0);
      QTest::mousePress(from, Qt::LeftButton, {}, press);
      QMouseEvent move(QEvent::MouseMove, QPointF(to), from->mapToGlobal(QPointF(to)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(from, &move);
      QTest::mouseRelease(from, Qt::LeftButton, {}, to);
    };
    drag("im7", "cadre0");
    drag("im19", "cadre3");
    composer->setDragRunner({});
    EXPECT_EQ(composer->Prints()->Occupant(0), 7);
    EXPECT_EQ(composer->Prints()->Occupant(3), 19);
    Shot("rapport_compose");
    const fs::path layout = Config().DocumentsFolder / "rapport_posturo.PosRpt";
    responder_.answer(platform::Answer::Ok, layout.string());
    Click("B_Rapport_Save");
    EXPECT_TRUE(fs::exists(layout));
    Click("B_Rapport_RAZ");
    EXPECT_EQ(composer->Prints()->Occupant(0), -1);
    responder_.answer(platform::Answer::Ok, layout.string());
    Click("B_Rapport_Load");
    EXPECT_EQ(composer->Prints()->Occupant(0), 7) << "the layout loaded again";
    EXPECT_EQ(composer->Prints()->Occupant(3), 19);
    LookAtThePreviewOf(ctl<QAbstractButton>("B_Rapport_Print"), "rapport_apercu");
    ChooseTab(kPageAnalyse);
  }

  // "Imprimer" on the Analyse page.
  void PrintToPdf() { PrintThroughThePreview("apercu"); }

  // The drawing's menu: "Enregistrer dans un fichier".
  void SavePicture() {
    QWidget* single = app_->Window("TfmAnalyse");
    ASSERT_NE(single, nullptr);
    auto* box = single->findChild<platform::PaintBox*>("pbDessin2");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible()) << "the single footprint view shows the static";
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    auto* menu = ctl<QMenu>("PopMesure");
    ASSERT_TRUE(menu->isVisible());
    Shot(menu, "menu_mesure");
    QAction* save = ctl<QAction>("popSaveMes");
    responder_.answer(platform::Answer::Ok, picture().string());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(save).center());
  }
  std::filesystem::path picture() const { return Config().DocumentsFolder / "rousseau.jpg"; }

  void NextMorning() {
    Shot("lendemain");
    ChooseTab(kPagePatient);
    EXPECT_FALSE(ctl<QLineEdit>("T_Nom")->text().trimmed().isEmpty())
        << "the program opens on a patient of the day";
    Shot("lendemain_patient");
    Quit();
  }

  // What the practice keeps, read on a connection of the test's own.
  void ExpectTheDayKept() {
    platform::db::Database kept;
    ASSERT_OK(kept.openAlias(kMainAlias, home_));
    ExpectRowsOfTheDay(kept);

    const std::string text = platform::report::testing::pdfText(QString::fromStdString(pdf_.string())).toStdString();
    EXPECT_NE(text.find("ROUSSEAU"), std::string::npos) << text;
    EXPECT_NE(text.find("Camille"), std::string::npos) << text;

    QImageReader reader(QString::fromStdString(picture().string()));
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage saved = reader.read();
    EXPECT_FALSE(saved.isNull());
    EXPECT_GT(ColouredShare(saved), 0.01) << "the footprint, not the background";

    // The backup made at the first closing.
    EXPECT_TRUE(std::filesystem::exists(backupFolder_ / "Documents" / picture().filename()));
    if (GetParam() == platform::db::Engine::Sqlite) {
      platform::db::Database copy;
      ASSERT_OK(copy.openSqlite(backupFolder_ / platform::db::Alias::kSqliteFileName));
      ExpectRowsOfTheDay(copy);
    }
    EXPECT_EQ(programIni().readInteger("Options", "SaveIndex", -1), 1)
        << "backed up at the first closing, counted at the second";

    // No message of the day held an error, nor the database's own English.
    static const QRegularExpression english(
        "\\b(the|is|not|failed|error|constraint|column|violates|duplicate|syntax|no such|null)\\b",
        QRegularExpression::CaseInsensitiveOption);
    for (const platform::PromptRequest& shown : responder_.asked()) {
      EXPECT_NE(shown.icon, platform::PromptIcon::Error) << shown.text;
      EXPECT_FALSE(english.match(QString::fromStdString(shown.text)).hasMatch()) << shown.text;
    }
  }

  void ExpectRowsOfTheDay(platform::db::Database& kept) {
    const auto values = [&kept](const std::string& sql) {
      platform::db::ResultSet rs;
      const auto s = kept.query(sql, {}, &rs);
      EXPECT_TRUE(s.ok()) << s.message();
      std::vector<std::string> out;
      for (const auto& r : rs.rows) out.push_back(r.empty() ? "" : r[0].asString());
      return out;
    };
    const auto one = [&values](const std::string& sql) {
      const auto v = values(sql);
      return v.empty() ? std::string("<none>") : v[0];
    };
    EXPECT_EQ(one("SELECT COUNT(*) FROM \"Patient\""), "3");
    // The first patient's examination came back once through an exchange file.
    EXPECT_EQ(one("SELECT COUNT(*) FROM \"Examen\""), "4");
    EXPECT_EQ(one("SELECT COUNT(*) FROM \"Mesure\""), "12");
    EXPECT_EQ(values("SELECT \"NOM\" FROM \"Patient\" ORDER BY \"PK_PAT\""),
              (std::vector<std::string>{"ROUSSEAU", "LEBLANC", "MARTIN"}));
    // No empty row: every examination its patient's and dated, every measurement its
    // examination's with its recording; each examination a static, a dynamic and a posture.
    EXPECT_EQ(one("SELECT COUNT(*) FROM \"Patient\" WHERE \"PRENOM\" IS NULL OR \"BIRTHDT\" "
                  "IS NULL OR \"POIDS\" IS NULL"),
              "0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM \"Examen\" WHERE \"FK_PAT\" IS NULL OR \"DATE_EXA\" IS NULL"),
              "0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM \"Mesure\" WHERE \"FK_EXA\" IS NULL OR \"FK_DAT\" IS NULL "
                  "OR \"HEURE\" IS NULL"),
              "0");
    EXPECT_EQ(one("SELECT COUNT(DISTINCT \"FK_PAT\") FROM \"Examen\""), "3");
    EXPECT_EQ(values("SELECT \"TYPE\" FROM \"Mesure\" GROUP BY \"FK_EXA\", \"TYPE\" ORDER BY "
                     "\"FK_EXA\", \"TYPE\""),
              (std::vector<std::string>{"D", "P", "S", "D", "P", "S", "D", "P", "S", "D", "P", "S"}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM \"Mesure\" m LEFT JOIN \"Data\" d ON d.\"ID_Acq\" = "
                  "m.\"FK_DAT\" WHERE d.\"ID_Acq\" IS NULL"),
              "0");
  }
};

}  // namespace vard99::testing

