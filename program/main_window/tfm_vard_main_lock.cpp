// The main window's logins: the inactivity lock and the user accounts of the Configuration
// menu. Both show a new login window each time.
#include <QEvent>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "shell/configuration.h"
#include "accounts/tfm_login.h"
#include "accounts/tfm_user.h"
#include "main_window/tfm_vard_main.h"

namespace vard99 {

namespace {

constexpr int kLockTickMs = 1000;
// Moving the mouse over these counts as activity.
constexpr MainPage kWatchedSheets[] = {kPagePatient,     kPageAnalyse, kPageGraphes,
                                       kPageAcquisition, kPageExamen,  kPageComparaison,
                                       kPageRapport,     kPageCourrier};

}  // namespace

void TfmVardMain::BuildInactivityLock() {
  timerTemps_ = new QTimer(this);
  timerTemps_->setObjectName(QStringLiteral("TimerTemps"));
  timerTemps_->setInterval(kLockTickMs);
  connect(timerTemps_, &QTimer::timeout, this, &TfmVardMain::TimerTempsTimer);
  pages_->setMouseTracking(true);
  pages_->installEventFilter(this);
  for (const MainPage page : kWatchedSheets) {
    QWidget* sheet = Page(page);
    sheet->setMouseTracking(true);
    sheet->installEventFilter(this);
  }
}

void TfmVardMain::OngletMouseMove(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseMove) return;
  const auto watchedSheet = [this, watched](MainPage page) { return watched == Page(page); };
  if (watched == pages_ || std::any_of(std::begin(kWatchedSheets), std::end(kWatchedSheets),
                                       watchedSheet))
    InactivityTicks = 0;
}

int TfmVardMain::ShowLogin(bool adminOnly) {
  if (data_ == nullptr) return 2;
  TfmLogin login(config_, *data_, this);
  return login.ShowModal(adminOnly);
}

void TfmVardMain::TimerTempsTimer() {
  ++InactivityTicks;
  if (InactivityTicks < config_.InactivityLockSeconds || lockShowing_) return;
  timerTemps_->stop();
  lockShowing_ = true;
  const bool loggedIn = ShowLogin(false) == 1;
  lockShowing_ = false;
  timerTemps_->start();
  if (loggedIn) {
    InactivityTicks = 0;
  } else {
    // The count is still at the delay: the login comes back until someone logs in.
    QTimer::singleShot(0, this, &TfmVardMain::TimerTempsTimer);
  }
}

void TfmVardMain::mnuDroitsClick() {
  if (data_ == nullptr || ShowLogin(true) != 1) return;
  TfmUser users(config_, *data_, this);
  users.exec();
}

void TfmVardMain::RestartInactivity(bool counting) {
  InactivityTicks = 0;
  if (counting) {
    timerTemps_->start();
  } else {
    timerTemps_->stop();
  }
}

}  // namespace vard99
