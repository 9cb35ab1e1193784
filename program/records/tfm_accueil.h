// TfmAccueil: the home page on the main window's page "Accueil": the product label,
// today's appointments of the user logged in, the buttons that open the agenda, the
// patient file and the plate test or start outside programs, and, under a French
// interface, the maker's news scrolling slowly.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QNetworkAccessManager;
class QTableWidget;
class QTextBrowser;
class QTimer;
class QToolButton;

namespace vard99 {

struct Configuration;
class TF_Data;
class TfmAgenda;
class TfmParam;
class MainWindowLink;

class TfmAccueil : public QWidget {
  Q_OBJECT

 public:
  // `agenda`, `param`: the running program's when nullptr.
  TfmAccueil(Configuration& config, TF_Data& data, TfmAgenda* agenda = nullptr,
             TfmParam* param = nullptr, QWidget* parent = nullptr);
  ~TfmAccueil() override;

  void RefreshToday();
  // Starts or stops the news scrolling while the news panel is shown.
  void SetScrolling(bool on);
  bool PageLoaded() const { return pageLoaded_; }
  bool Scrolling() const;
  void FormResize();
  // The list of today's appointments shown or hidden (the agenda setting), laid out again.
  void SetRecapShown(bool shown);
  // Buttons with Tag 1, 2, 4: the agenda, the patient file, the plate test; Tag 3 shows
  // the tabs and the examination page.
  void B_AgendaClick(int tag);
  void B_ContactClick();
  void B_ManuelClick(int tag);
  void webDocumentComplete();
  void tmScrollTimer();
  void CheckBox1Click();

  // Tests: whether the computer is online (the news are then fetched).
  static void SetOnlineForTests(std::function<bool()> online);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  QToolButton* PageButton(const char* name, const QString& caption, int tag, QWidget* parent);
  void LoadNews();
  TfmAgenda* Agenda() const;
  TfmParam* Param() const;
  MainWindowLink* Main() const;

  Configuration& config_;
  TF_Data& data_;
  TfmAgenda* agenda_;
  TfmParam* param_;
  bool pageLoaded_ = false;
  QPixmap background_;  // "fond.jpg" as read

  QFrame* panel1_ = nullptr;
  QLabel* img_ = nullptr;
  QFrame* pRecap_ = nullptr;
  QTableWidget* sgRecap_ = nullptr;
  QFrame* pBoutons_ = nullptr;
  std::array<QFrame*, 2> deco_{};
  QLabel* lSoft_ = nullptr;
  QFrame* pWeb_ = nullptr;
  QTextBrowser* web_ = nullptr;
  QCheckBox* checkBox1_ = nullptr;
  QTimer* tmScroll_ = nullptr;
  QNetworkAccessManager* network_ = nullptr;
};

}  // namespace vard99
