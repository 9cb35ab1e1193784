// A day at the practice: the program started as its main() starts it (every long-lived
// window, the data module, the real library on a simulated standard plate), worked
// through its controls only, closed and started again. A home of its own per test: the
// settings and library files, the branding, the database of the engine under test, a
// backup folder and a printer that writes PDF files.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main_window/program_parts.h"
#include "main_window/tfm_vard_main.h"
#include "measurements/t_mesures.h"
#include "platform/db/alias.h"
#include "platform/paint_box.h"
#include "platform/report/report.h"
#include "records/tfm_accueil.h"
#include "records/tfm_load.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/masked_edit.h"
#include "shell/tests/login_steps.h"
#include "shell/tests/modal_steps.h"
#include "shell/tests/started_library/options_fixture.h"
#include "shell/tests/started_library/recording_steps.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99::testing {

struct DayPatient {
  const char* name;
  const char* firstName;
  QDate birth;
  const char* weight;
  const char* height;  // three digits, as the mask takes them
  const char* shoe;    // three digits: "395" is 39,5
};

inline const DayPatient kDayPatients[] = {
    {"ROUSSEAU", "Camille", QDate(1984, 6, 2), "62", "168", "395"},
    {"LEBLANC", "Hugo", QDate(1971, 11, 23), "81", "179", "430"},
    {"MARTIN", "Lea", QDate(2009, 2, 14), "47", "155", "370"},
};

class PracticeDayTest : public OptionsTest {
 protected:
  static constexpr const char* kAdmin = "ADMIN";
  static constexpr const char* kPassword = "Podo2026";

  void SetUp() override {
    OptionsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    savedConfig_ = Config();
    // The default backup folder of a new installation.
    backupFolder_ = home_ / "data.sav";
    // A French installation of the standard plate, one copy at a time not checked (the
    // other engine's run may be going on beside this one); a backup due at closing.
    write(kMainSettingsFile,
          "[Main]\nLanguage=12\nOneShot=0\nCreateAlias=0\n"
          "[Options]\nSaveActive=1\nSaveFreq=1\nSaveIndex=1\n");
    write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\n");
    std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_podo.png",
                               home_ / "vard_podo.png");
    // The recordings take the plate's real time.
    platform::setClockForTests({}, {});
    PlaceDatabase();
    pdf_ = home_ / "imprimante" / "statique.pdf";
    std::filesystem::create_directories(pdf_.parent_path());
    // The practice's printer writes PDF files.
    platform::report::setPrinterFactory([file = pdf_] {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromStdString(file.string()));
      return printer;
    });
  }
  void TearDown() override {
    recording_.Reset();
    app_.reset();
    VDExit();
    platform::report::setPrinterFactory({});
    Config() = savedConfig_;
    OptionsTest::TearDown();
  }

  // The database where a new installation keeps it: SQLite in the home's DATA folder.
  void PlaceDatabase() {
    if (GetParam() != platform::db::Engine::Sqlite) return;  // the alias names the server
    const std::filesystem::path data = home_ / "DATA";
    std::filesystem::create_directories(data);
    const std::string file = (data / platform::db::Alias::kSqliteFileName).string();
    ASSERT_OK(db().execute("VACUUM INTO ?", {file}));
    platform::db::Alias alias = fresh().alias();
    alias.name = kMainAlias;
    alias.dataFolder = data;
    ASSERT_TRUE(platform::db::writeAlias(alias, home_));
  }

  // Starts the program as its main() does, logs in with `password` (an empty one on a
  // new installation asks a new one) and plays `day` once the main window shows. The
  // program's exit code.
  int RunProgram(const QString& password, const std::function<void()>& day) {
    Config() = Configuration{};
    LoadConfiguration(Config(), home_);
    app_ = std::make_unique<VardApplication>(Config(), ProgramParts());
    ModalSteps login([] { return CurrentLogin() != nullptr; },
                     [] {
                       while (CurrentLogin() != nullptr) CancelLogin();
                     });
    login.add([this, password] {
      Shot(CurrentLogin(), "connexion");
      TypeLogin(kAdmin, password);
    });
    bool played = false;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
      QWidget* window = app_->Window("TfmVardMain");
      if (played || window == nullptr || !window->isVisible() ||
          QApplication::activeModalWidget() != nullptr)
        return;
      played = true;
      driver.stop();
      main_ = static_cast<TfmVardMain*>(window);
      day();
      if (window->isVisible()) {
        ADD_FAILURE() << "the day ended with the program still open";
        QApplication::exit(1);
      }
    });
    driver.start();
    login.start();
    const int code = app_->Run();
    login.stop();
    driver.stop();
    EXPECT_TRUE(login.empty()) << "the login was asked";
    EXPECT_TRUE(played) << "the main window was shown";
    main_ = nullptr;
    app_.reset();
    return code;
  }

  TfmVardMain& main() { return *main_; }
  template <typename W = QWidget>
  W* ctl(const char* name) {
    W* w = main_->control<W>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // A click where the control is seen: a control lying over it is a failure.
  void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is hidden";
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " is disabled";
    QWidget* window = w->window();
    const QPoint at = w->mapTo(window, w->rect().center());
    QWidget* target = window->childAt(at);
    if (target != w && !w->isAncestorOf(target)) {
      ADD_FAILURE() << w->objectName().toStdString() << " lies under "
                    << (target ? target->objectName().toStdString() : std::string("nothing"));
      target = w;
    }
    QTest::mouseClick(target, button, {}, target->mapFrom(window, at));
  }
  void Click(const char* name) { Click(ctl(name)); }
  // The field clicked, emptied and typed into.
  void Type(const char* name, const QString& text) {
    auto* field = ctl<QLineEdit>(name);
    ASSERT_NE(field, nullptr);
    Click(field);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, text);
  }
  // The page's tab clicked.
  void ChooseTab(MainPage page) {
    QTabBar* bar = main_->PC_PAGE()->tabBar();
    // At start the home page is the only screen: its "Patient" button shows the tabs.
    if (!bar->isTabVisible(page) && main_->PC_PAGE()->currentIndex() == kPageAccueil) {
      auto* home = app_->Window<TfmAccueil>("TfmAccueil");
      ASSERT_NE(home, nullptr);
      Click(home->findChild<QAbstractButton*>("B_Patient"));
      ASSERT_EQ(main_->PC_PAGE()->currentIndex(), kPagePatient) << "the home page's Patient";
      ASSERT_TRUE(bar->isTabVisible(page)) << "tab " << int(page);
      if (page == kPagePatient) {
        ASSERT_EQ(main_->Mesures()->CurrentView, page);
        return;
      }
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(main_->PC_PAGE()->currentIndex(), page) << "tab " << int(page);
    ASSERT_EQ(main_->Mesures()->CurrentView, page);
  }
  static QWidget* ShownWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
  }

  // A picture of the window, numbered in the order of the day, when the run takes them.
  void Shot(QWidget* window, const std::string& name) {
    // Every window the day looks at and answers is in front of the others.
    if (window != nullptr && window != main_ && window->isWindow()) {
      EXPECT_TRUE(InFront(window)) << name;
    }
    Picture(window, name);
  }
  void Shot(const std::string& name) { Shot(main_, name); }
  // The picture alone, of a widget the day composed itself.
  void Picture(QWidget* window, const std::string& name) {
    if (shots_.empty() || window == nullptr) return;
    QDir().mkpath(QString::fromStdString(shots_.string()));
    const QString number = QStringLiteral("%1_").arg(++shotCount_, 2, 10, QLatin1Char('0'));
    const auto file = shots_ / (number.toStdString() + name + ".png");
    EXPECT_TRUE(window->grab().save(QString::fromStdString(file.string()))) << file;
  }

  // The preview opens maximised. The day's display has no window manager to make it so:
  // the first step gives it the screen, and the steps after wait until it has taken it,
  // so that its picture shows the pages as the clinician sees them.
  static bool AtItsMaximisedSize(const QWidget* window) {
    return window->frameGeometry().size() == window->screen()->availableGeometry().size();
  }
  struct MaximisedPreview {
    bool asked = false;
    // False only while the preview given the screen has not taken it yet.
    bool settled() const {
      const QWidget* preview = ShownWindow("fmPreview");
      return !asked || (preview != nullptr && AtItsMaximisedSize(preview));
    }
    bool ready() const { return ShownWindow("fmPreview") != nullptr && settled(); }
    void maximise() {
      QWidget* preview = ShownWindow("fmPreview");
      ASSERT_NE(preview, nullptr) << "the preview";
      asked = true;
      EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
      if (!AtItsMaximisedSize(preview))
        preview->setGeometry(preview->screen()->availableGeometry());
    }
    // The preview pictured and closed: the steps after it wait for nothing.
    void done() { asked = false; }
  };

  // "Imprimer" of the Analyse page: the preview, pictured as shot, its print button (the
  // practice's printer writes PDF files), then its close.
  void PrintThroughThePreview(const std::string& shot) {
    MaximisedPreview maximised;
    ModalSteps steps([&maximised] { return maximised.ready(); },
                     [] { ShownWindow("fmPreview")->close(); });
    steps.add([&maximised] { maximised.maximise(); });
    steps.add([this, shot] {
      QWidget* preview = ShownWindow("fmPreview");
      Shot(preview, shot);
      Click(preview->findChild<QAbstractButton*>("spbPreviewPrint"));
      preview->close();
    });
    steps.start();
    Click(ctl("B_Ana_Print"));
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the preview was shown (" << shot << ")";
  }

  // Shown, not under the window that waits for an answer (unless it stands on that window:
  // a dialog made transient for it), and over any window that stays on top unless it stays
  // on top too or belongs to that window: a window manager raises such windows above all
  // others. Small tool windows (the iso-pressure thresholds) float over everything by design.
  // Which window is active is the window manager's to say: the tests run offscreen or on a
  // bare X server, where no window is ever activated, so the check reads the stack instead.
  static ::testing::AssertionResult InFront(QWidget* window) {
    const std::string name = window->objectName().toStdString();
    if (!window->isVisible()) return ::testing::AssertionFailure() << name << " is not shown";
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal != window && !StandsOn(window, modal))
      return ::testing::AssertionFailure()
             << name << " shows under " << modal->objectName().toStdString()
             << ", which waits for an answer";
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      return ::testing::AssertionSuccess();
    for (QWidget* other : QApplication::topLevelWidgets()) {
      if (other == window || !other->isVisible() || other->windowType() == Qt::Tool ||
          !other->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || other->isAncestorOf(window))
        continue;
      return ::testing::AssertionFailure()
             << name << " shows under " << other->objectName().toStdString()
             << ", which stays on top";
    }
    return ::testing::AssertionSuccess();
  }

  static bool StandsOn(QWidget* window, QWidget* below) {
    const QWindow* under = below->windowHandle();
    for (const QWindow* w = window->windowHandle() != nullptr
                                ? window->windowHandle()->transientParent()
                                : nullptr;
         w != nullptr; w = w->transientParent())
      if (w == under) return true;
    return false;
  }

  // Each foot of the dynamic measurement shown stands upright, heel to toes along the
  // plate's lines: its maximum image is longer down the plate than across it.
  void ExpectFeetUpright() {
    const TMesureSlot& slot = main_->Mesures()->Slot(main_->Mesures()->CurrentSlot);
    const int32_t key = slot.AcqKey;
    const int size = VDSize(key);
    const int rows = slot.PlateRows;
    ASSERT_GT(size, 0);
    ASSERT_GT(rows, 0);
    const int columns = size / rows;
    std::vector<uint8_t> image(static_cast<size_t>(size));
    for (uint8_t foot : {uint8_t{1}, uint8_t{2}}) {
      uint8_t* into = image.data();
      ASSERT_GT(VDGetMatrix(key, static_cast<uint16_t>(VDNbImg(key) / 2 + 1), foot, &into), 0);
      double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
          if (image[static_cast<size_t>(y * columns + x)] != 0) {
            n += 1, sx += x, sy += y, sxx += double(x) * x, syy += double(y) * y;
          }
      ASSERT_GT(n, 0) << "foot " << int(foot) << " has a footprint";
      const double across = sxx / n - (sx / n) * (sx / n), along = syy / n - (sy / n) * (sy / n);
      EXPECT_GT(along, across) << "foot " << int(foot) << " lies on its side";
    }
  }

  // New on the Patient page, the fields typed, validated: the examination opens.
  void CreatePatient(const DayPatient& p) {
    ChooseTab(kPagePatient);
    Click("B_Pat_New");
    Type("T_Nom", p.name);
    Type("T_Prenom", p.firstName);
    const std::string birth = FormatDate(p.birth, MaskDateFormat(Config().ShortDateFormat));
    QString digits;
    for (char c : birth)
      if (std::isdigit(static_cast<unsigned char>(c))) digits += QChar(c);
    Type("T_BirthDT", digits);
    Type("T_Poids", p.weight);
    Type("T_Taille", p.height);
    Type("T_Pointure", p.shoe);
    Shot(std::string("patient_") + p.name);
    Click("B_Pat_OK");
    EXPECT_EQ(main_->PC_PAGE()->currentIndex(), kPageExamen) << "the examination opens";
  }

  // Before a kind is chosen: the acquisition box blank, so that the library's live
  // picture can be told from the last measurement's.
  void ChooseKind(const char* button, const std::string& shot) {
    recording_.StepWhen([this] { return recording_.ChooserShown(); },
                        [this, button, shot] {
                          ctl<platform::PaintBox>("pbDessin1")->image().fill(Qt::black);
                          Shot(main_->Chooser(), shot);
                          Click(main_->Chooser()->findChild<QAbstractButton*>(button));
                        });
  }
  void ValidatePreview(const std::string& shot) {
    recording_.StepWhen([this] { return recording_.PreviewPainted(); },
                        [this, shot] {
                          Shot(shot);
                          Click("B_Mes_Ok");
                        });
  }
  // The library's parameter dialog: a short recording typed, then OK.
  void AnswerParameters(const char* dialog, const char* seconds, const std::string& shot) {
    recording_.StepWhen([dialog] { return ShownWindow(dialog) != nullptr; },
                        [this, dialog, seconds, shot] {
                          QWidget* w = ShownWindow(dialog);
                          auto* duration = w->findChild<QLineEdit*>("EditDuree");
                          ASSERT_NE(duration, nullptr);
                          duration->selectAll();
                          QTest::keyClicks(duration, seconds);
                          QTest::keyClick(duration, Qt::Key_Tab);
                          Shot(w, shot);
                          Click(w->findChild<QAbstractButton*>("btnOK"));
                        });
  }

  // The library's own box: its text, then OK.
  void AnswerLibraryBox(const char* text, const std::string& shot) {
    recording_.StepWhen(
        [text] {
          QWidget* box = ShownWindow("fmMsgBox");
          auto* label = box ? box->findChild<QLabel*>("Label1") : nullptr;
          return label != nullptr && label->text() == QString::fromUtf8(text);
        },
        [this, shot] {
          QWidget* box = ShownWindow("fmMsgBox");
          Shot(box, shot);
          Click(box->findChild<QAbstractButton*>("B_OK"));
        });
  }

  // The examination validated: its static starts at once.
  void RecordStatic(const std::string& who) {
    recording_.Steps();
    ChooseKind("B_Stat", "type_" + who);
    ValidatePreview("statique_apercu_" + who);
    recording_.Run([this] { Click("B_Exa_OK"); });
  }
  void RecordDynamic(const std::string& who) {
    ChooseTab(kPageAcquisition);
    recording_.Steps();
    ChooseKind("B_Dyn", "type_dynamique_" + who);
    AnswerParameters("fmParamDyn", "1", "parametres_dynamique_" + who);
    // Each foot's step: awaited, recorded, replayed and accepted.
    AnswerLibraryBox("Attente pied gauche", "attente_gauche_" + who);
    AnswerLibraryBox("L'acquisition est-elle correcte ?", "pas_gauche_" + who);
    AnswerLibraryBox("Attente pied droit", "attente_droit_" + who);
    AnswerLibraryBox("L'acquisition est-elle correcte ?", "pas_droit_" + who);
    recording_.Run([this] { Click("B_Mes_New"); });
  }
  void RecordPosture(const std::string& who) {
    ChooseTab(kPageAcquisition);
    recording_.Steps();
    ChooseKind("B_Posturo", "type_posturo_" + who);
    ValidatePreview("posturo_apercu_" + who);
    AnswerParameters("fmParamPos", "2", "parametres_posturo_" + who);
    recording_.Run([this] { Click("B_Mes_New"); });
  }
  // What the main window shows once a measurement is stored.
  void ExpectShownOnAnalyse(char kind, const std::string& shot) {
    EXPECT_EQ(main_->PC_PAGE()->currentIndex(), kPageAnalyse) << kind;
    EXPECT_EQ(main_->Mesures()->Slot(main_->Mesures()->CurrentSlot).Kind,
              KindFromStored(std::string(1, kind)));
    Shot(shot);
    if (KindFromStored(std::string(1, kind)) == MeasureKind::Dynamic) ExpectFeetUpright();
  }

  // A row of a chooser grid clicked (twice for a double-click).
  void ClickRow(QTableView* grid, int row, bool twice = false) {
    ASSERT_NE(grid, nullptr);
    ASSERT_LT(row, grid->model()->rowCount());
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }
  static int RowOf(QTableView* grid, int column, const QString& text) {
    for (int row = 0; row < grid->model()->rowCount(); ++row)
      if (grid->model()->index(row, column).data().toString().trimmed() == text) return row;
    return -1;
  }

  // The main window's close, its question answered.
  void Quit() {
    responder_.answer(platform::Answer::Ok);
    main_->close();
  }

  std::unique_ptr<VardApplication> app_;
  TfmVardMain* main_ = nullptr;
  RecordingSteps recording_{[this]() -> TfmVardMain& { return *main_; }};
  std::filesystem::path backupFolder_, pdf_;
  std::filesystem::path shots_;  // where the pictures of the day go; none when empty

 private:
  Configuration savedConfig_;
  int shotCount_ = 0;
};

}  // namespace vard99::testing
