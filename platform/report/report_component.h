// The components a band holds. Positions and sizes are in report units of 1/96 inch,
// relative to the band; fonts are in points.
#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;

namespace platform::report {

class RecordSource;
class Report;

// Stands in for a component's OnGetText: receives the text the component would
// print and returns the text to print.
using TextHandler = std::function<QString(const QString& text)>;

// What a component knows while a page is being built.
struct PrintContext {
  int pageNumber = 1;
  QDate printDate;
  RecordSource* source = nullptr;  // the rows of the report being built
};

class Component {
 public:
  virtual ~Component() = default;

  QString name;
  QRectF bounds;  // units, relative to the band's top left
  bool visible = true;
  int z = 0;  // higher is drawn later, over lower ones

  // Text components: their text for the current row and page, through the handler.
  virtual bool isText() const { return false; }
  // Grows its band when its content is taller than its bounds.
  virtual bool stretches() const { return false; }
  // Draws itself in `rect`; `lines` are the text lines laid out for it.
  virtual void paint(QPainter& painter, const QRectF& rect, const QStringList& lines) const = 0;
};

// Text, font and alignment shared by labels, memos and system variables.
class TextComponent : public Component {
 public:
  QFont font{QStringLiteral("Arial"), 10};
  QColor color = Qt::black;
  Qt::Alignment alignment = Qt::AlignLeft;
  bool wrap = false;
  TextHandler onGetText;

  bool isText() const override { return true; }
  // The printed text: the raw text passed through the handler when there is one.
  QString printedText(const PrintContext& context) const;
  void paint(QPainter& painter, const QRectF& rect, const QStringList& lines) const override;

 protected:
  virtual QString rawText(const PrintContext& context) const = 0;
};

class Label : public TextComponent {
 public:
  QString text;

 protected:
  QString rawText(const PrintContext&) const override { return text; }
};

// A label showing one field of the current row; of its own source when it has one
// (a header reading the practice row), else of the report's rows.
class DataLabel : public TextComponent {
 public:
  QString field;
  RecordSource* source = nullptr;

 protected:
  QString rawText(const PrintContext& context) const override;
};

class Memo : public Label {
 public:
  Memo() { wrap = true; }
  bool stretch = false;
  bool stretches() const override { return stretch; }
};

class DataMemo : public DataLabel {
 public:
  DataMemo() { wrap = true; }
  bool stretch = false;
  bool stretches() const override { return stretch; }
};

// The print date or the page label ("Page n").
class SystemVariable : public TextComponent {
 public:
  enum class Kind { PrintDate, PageNumber };
  Kind variable = Kind::PageNumber;

 protected:
  QString rawText(const PrintContext& context) const override;
};

class Picture : public Component {
 public:
  QImage image;
  bool stretch = true;  // fill the bounds; otherwise fit them keeping the proportions
  bool loadFromFile(const QString& path) { return image.load(path); }
  void paint(QPainter& painter, const QRectF& rect, const QStringList& lines) const override;
};

class Shape : public Component {
 public:
  enum class Kind { Rectangle, RoundedRectangle, Ellipse };
  Kind shape = Kind::Rectangle;
  QColor pen = Qt::black;  // invalid: no outline
  double penWidth = 1;
  QColor brush;  // invalid: not filled
  void paint(QPainter& painter, const QRectF& rect, const QStringList& lines) const override;
};

// A line along one edge of its bounds.
class Line : public Component {
 public:
  enum class Position { Top, Bottom, Left, Right };
  Position position = Position::Top;
  QColor pen = Qt::black;
  double penWidth = 1;
  void paint(QPainter& painter, const QRectF& rect, const QStringList& lines) const override;
};

// A child report printed inside a band, over its own rows: its title, detail
// and summary bands stack from the component's top and grow the band.
class SubReport : public Component {
 public:
  SubReport();
  ~SubReport() override;
  std::unique_ptr<Report> child;
  bool stretches() const override { return true; }
  void paint(QPainter&, const QRectF&, const QStringList&) const override {}
};

}  // namespace platform::report
