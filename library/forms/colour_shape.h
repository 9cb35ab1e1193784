// A small coloured square that asks for a new colour when clicked.
#pragma once

#include <QColor>
#include <QFrame>
#include <functional>

namespace vardbox {

class TColourShape : public QFrame {
 public:
  explicit TColourShape(QWidget* parent = nullptr);

  QColor Colour() const { return colour_; }
  void SetColour(const QColor& colour);
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor colour_;
};

}  // namespace vardbox
