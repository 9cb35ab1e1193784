// A stand-in of a window that is not built yet (graph window, comparison frame, composer,
// video page, posture view, detail windows): it records each routine the main window
// calls on it, with the objectName of the control passed on when there is one.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace vard99::testing {

// Takes the place of a window whose routines are called by name: Q_INVOKABLE puts each one in Qt's
// meta-object, so a caller needs no knowledge of this class. A routine appends its own name to
// calls and returns at once, without doing any of the window's work. The lists are public and are
// not emptied here, so entries pile up in call order for as long as the object lives.
class CallRecorderWindow : public QWidget {
  Q_OBJECT

 public:
  std::vector<std::string> calls;
  // Filled only by the ShowModal without an argument, so its indexes do not line up with those of
  // calls.
  std::vector<QString> shownTitles;
  std::vector<int> modes;

  // Returns without showing anything or waiting. The title is copied now, so a later change of
  // title leaves the entry as it was.
  Q_INVOKABLE void ShowModal() {
    calls.push_back("ShowModal");
    shownTitles.push_back(windowTitle());
  }
  // Logs the same name as the overload without a mode; only the extra entry in modes tells the two
  // apart.
  Q_INVOKABLE void ShowModal(int mode) {
    calls.push_back("ShowModal");
    modes.push_back(mode);
  }
  Q_INVOKABLE void Execute() { calls.push_back("Execute"); }
  Q_INVOKABLE void ShowInfosFFT() { calls.push_back("ShowInfosFFT"); }
  Q_INVOKABLE void ShowPicsFFT() { calls.push_back("ShowPicsFFT"); }
  Q_INVOKABLE void SyncFFTTables() { calls.push_back("SyncFFTTables"); }
  Q_INVOKABLE void UndoZoom() { calls.push_back("UndoZoom"); }
  Q_INVOKABLE void PrintGraphs() { calls.push_back("PrintGraphs"); }
  Q_INVOKABLE void OpenZoneAnalysis() { calls.push_back("OpenZoneAnalysis"); }
  Q_INVOKABLE void OpenLateralAnalysis() { calls.push_back("OpenLateralAnalysis"); }
  Q_INVOKABLE void OpenAnalysis12Zones() { calls.push_back("OpenAnalysis12Zones"); }
  Q_INVOKABLE void OpenSynthesis() { calls.push_back("OpenSynthesis"); }
  Q_INVOKABLE void DisposeVertical() { calls.push_back("DisposeVertical"); }
  Q_INVOKABLE void DisposeHorizontal() { calls.push_back("DisposeHorizontal"); }
  Q_INVOKABLE void Imprime() { calls.push_back("Imprime"); }
  Q_INVOKABLE void LoadTemplate() { calls.push_back("LoadTemplate"); }
  Q_INVOKABLE void SaveTemplate() { calls.push_back("SaveTemplate"); }
  Q_INVOKABLE void PrintReport() { calls.push_back("PrintReport"); }
  Q_INVOKABLE void ClearLayout() { calls.push_back("ClearLayout"); }
  Q_INVOKABLE void NumImageChanged() { calls.push_back("NumImageChanged"); }
  Q_INVOKABLE void AfficheResultats() { calls.push_back("AfficheResultats"); }
  Q_INVOKABLE void MajReperes() { calls.push_back("MajReperes"); }
  Q_INVOKABLE void DechargeMesure() { calls.push_back("DechargeMesure"); }
  Q_INVOKABLE void VerifieExcel() { calls.push_back("VerifieExcel"); }
  Q_INVOKABLE void SetPrintMode(QObject* sender) { withSender("SetPrintMode", sender); }
  Q_INVOKABLE void B_MesClick(QObject* sender) { withSender("B_MesClick", sender); }
  Q_INVOKABLE void AppliqueFiltre(QObject* sender) { withSender("AppliqueFiltre", sender); }
  Q_INVOKABLE void B_LoadVideoClick(QObject* sender) { withSender("B_LoadVideoClick", sender); }
  Q_INVOKABLE void B_Video_RecClick(QObject* sender) { withSender("B_Video_RecClick", sender); }
  Q_INVOKABLE void B_Video_StopRecClick(QObject* sender) { withSender("B_Video_StopRecClick", sender); }
  Q_INVOKABLE void B_Video_PrintClick(QObject* sender) { withSender("B_Video_PrintClick", sender); }
  Q_INVOKABLE void B_Video_MesureClick(QObject* sender) { withSender("B_Video_MesureClick", sender); }
  // Only the sender is recorded. The other parameters stay because a call by name must match the
  // full signature.
  Q_INVOKABLE void B_MesMouseDown(QObject* sender, int button, int shift, int x, int y) {
    withSender("B_MesMouseDown", sender);
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
  }

 private:
  // Stores text, not the pointer, so the entry outlives the control. A null sender gives
  // "B_MesClick(null)", a control without an objectName "B_MesClick()".
  void withSender(const char* routine, QObject* sender) {
    calls.push_back(std::string(routine) + "(" +
                    (sender != nullptr ? sender->objectName().toStdString() : std::string("null")) + ")");
  }
};

}  // namespace vard99::testing
