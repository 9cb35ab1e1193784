// TfmInputPhrase, "Ajout d'une phrase type": lets a print action have the measurement's
// note typed or corrected (one pane), or a free text and the note (two panes), or a
// generated report text corrected, before the report prints. Created once at start;
// each use clears the panes first.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vard99 {

struct Configuration;

class TfmInputPhrase : public QDialog {
  Q_OBJECT

 public:
  explicit TfmInputPhrase(Configuration& config, QWidget* parent = nullptr);

  // One large pane holding `text`, without Cancel; the caller then reads Memo1.
  void ShowText(const QString& caption, const QString& text);
  // `panes` 1: the note in Memo1; 2: a free text in Memo1 and the note in Memo2.
  void EditNote(const QString& caption, int panes, const QString& note);

  QString memo1Text() const;
  QString memo2Text() const;

 private:
  // Shown modally; in tests the scripted responder types the texts (value into the first
  // pane, second value into the second) or closes the window (the texts stay).
  void showModal(bool twoPanes);

  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
  QPlainTextEdit* memo2_ = nullptr;
  QFrame* panel1_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace vard99
