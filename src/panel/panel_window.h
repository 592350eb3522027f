// The fare panel window: 84 fare cells with their ticket-number labels and the stop-name strip.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
namespace digit {
class M_Degit;
}
namespace stopname {
class ChimeiCtl_A;
}

namespace panel {

// The model name is the executable's base name; it titles the windows.
QString ModelName();

class PanelWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCellCount = 84;

  explicit PanelWindow(QWidget* parent = nullptr);

  // Fare cell 1 to 84.
  digit::M_Degit* Degit(int cell) const { return cells_[static_cast<size_t>(cell)]; }
  stopname::ChimeiCtl_A* ChimeiCtl() const { return chimeiCtl_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::array<digit::M_Degit*, kCellCount + 1> cells_{};
  std::array<QLabel*, kCellCount + 1> labels_{};
  stopname::ChimeiCtl_A* chimeiCtl_ = nullptr;
  QPoint dragOffset_;
  bool manualDrag_ = false;
};

}  // namespace panel
