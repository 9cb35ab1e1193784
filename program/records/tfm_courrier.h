// TfmCourrier, the letter editor on the main window's page "Courrier": a rich-text letter
// about the current patient with merge fields, the practice header, pictures, indents set
// on a ruler, templates, letters saved as the patient's files with a row in table Docs,
// and printing. The main window asks it whether the page may be left and the program
// closed. Created at start; the letter stays while the user works on other pages.
#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>

class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class TfmCourrier;
}

namespace vard99 {

struct Configuration;
class TF_Data;

class TfmCourrier : public QWidget {
  Q_OBJECT

 public:
  TfmCourrier(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmCourrier() override;

  // Whether the caller may leave the letter (page change, program close, previous letters).
  bool CheckSaved();
  Q_INVOKABLE void UpdateFootprintTrees();
  void InsertField(int field);
  void InsertPracticeHeader();
  // The picture fitted into the largest size and inserted at the selection.
  void InsertPicture(const QImage& picture, int maxWidth, int maxHeight);
  // The file (none: nothing) into the editor at the selection, the editor emptied first
  // when asked.
  void LoadText(const std::filesystem::path& file, bool clearFirst);
  // A letter chosen in the letters list: loaded in place of the letter, under its name.
  void LoadChosenLetter(const std::filesystem::path& file, const QString& name);

  void B_Lettre_LoadClick();
  void B_Lettre_SaveClick();
  void B_Lettre_RAZClick();
  void B_Lettre_RechercheClick();
  void B_Save_DocClick();
  void B_Lettre_PrintClick();
  void B_ImageClick();

  QTextEdit* Editor() const { return editor_; }
  // The status bar's panels: 0 line and column, 1 "Modifié", 2 the letter's file name.
  QString StatusText(int panel) const;
  bool Modified() const;
  // The indents from the ruler's markers applied to the paragraphs of the selection.
  void ApplyIndents();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void BuildTrees();
  void ReadSettings();
  void WriteSettings();
  void SelectionChange();
  void TextChange();
  void SetModified(bool modified);
  void SetLetterName(const QString& name, const std::filesystem::path& path = {});
  bool SaveAllTo(const std::filesystem::path& file);
  void TVCommunDblClick(QTreeWidgetItem* item);
  void TVEmpreintesDblClick(QTreeWidgetItem* item);
  void ToggleStyle(int which, bool on);
  void Align(int tag);
  void ToggleBullets(bool on);
  void ChooseFont();
  void ChooseColour();
  // Ruler: press, move and release of a marker.
  bool RulerEvent(QWidget* marker, QEvent* event);
  void ReleaseMarker(QWidget* marker);
  void SetFirstIndent();
  void SetLeftIndent();
  void SetRightIndent();
  QString Tr(const char* text) const;

  std::unique_ptr<Ui::TfmCourrier> ui_;
  Configuration& config_;
  TF_Data& data_;
  QTextEdit* editor_ = nullptr;
  std::filesystem::path letterPath_;  // where the letter was saved or loaded from
  int dragOffset_ = 0;                // half the marker's width while dragged
  bool dragging_ = false;
  bool updating_ = false;  // the window sets its buttons: their handlers do nothing
};

}  // namespace vard99
