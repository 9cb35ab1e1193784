// The main window: the panel P_Fond holding the page control PC_PAGE with its thirteen
// pages, into which the other long-lived windows dock.
#pragma once

#include <QMainWindow>

class QFrame;
class QTabWidget;

namespace vard99 {

struct Configuration;

// Pages of PC_PAGE by index (the current view of the loaded-measurement model).
enum MainPage {
  kPageAccueil = 0,
  kPageAgenda = 1,
  kPagePatient = 2,
  kPageExamen = 3,
  kPageAcquisition = 4,
  kPageAnalyse = 5,
  kPageSequence = 6,
  kPageGraphes = 7,
  kPageComparaison = 8,
  kPageInterpretation = 9,
  kPageRapport = 10,
  kPageVideo = 11,
  kPageCourrier = 12,
  kPageCount = 13,
};

class TfmVardMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfmVardMain(Configuration& config, QWidget* parent = nullptr);
  ~TfmVardMain() override;

  QFrame* P_Fond() const { return fond_; }
  QTabWidget* PC_PAGE() const { return pages_; }
  // The tab sheet of a page.
  QWidget* Page(MainPage page) const;

 private:
  void FormCreate(Configuration& config);

  QFrame* fond_ = nullptr;
  QTabWidget* pages_ = nullptr;
};

}  // namespace vard99
