// The fare panel window's fixed layout and its dragging.
#include "panel_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>

#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"

namespace panel {
namespace {

constexpr QSize kPanelSize{938, 284};
constexpr int kColumns = 14;
constexpr std::array<int, kColumns> kColumnLeft{129, 185, 242, 298, 355, 411, 467,
                                                524, 581, 638, 695, 752, 808, 865};
constexpr std::array<int, 6> kRowTop{47, 86, 124, 163, 202, 241};
constexpr std::array<int, 6> kLabelTop{30, 68, 106, 145, 184, 223};
constexpr QPoint kChimeiPosition{32, 43};
constexpr int kCornerDiameter = 12;

}  // namespace

QString ModelName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

PanelWindow::PanelWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle(ModelName());
  setFixedSize(kPanelSize);

  QFont labelFont(QStringLiteral("IPAGothic"));
  labelFont.setPixelSize(13);
  labelFont.setBold(true);
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const int row = (cell - 1) / kColumns;
    const int column = (cell - 1) % kColumns;
    auto* label = new QLabel(QString::number(cell), this);
    label->setGeometry(kColumnLeft[size_t(column)], kLabelTop[size_t(row)], 52, 16);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(labelFont);
    label->setStyleSheet(QStringLiteral("color: #00c000; background: transparent;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    labels_[size_t(cell)] = label;

    auto* degit = new digit::M_Degit(this);
    degit->move(kColumnLeft[size_t(column)], kRowTop[size_t(row)]);
    cells_[size_t(cell)] = degit;
  }
  chimeiCtl_ = new stopname::ChimeiCtl_A(this);
  chimeiCtl_->move(kChimeiPosition);
}

void PanelWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0x20, 0x20, 0x24));
}

void PanelWindow::resizeEvent(QResizeEvent*) {
  // The outline is a rounded rectangle: only its inside is drawn and takes the mouse.
  QPainterPath outline;
  outline.addRoundedRect(QRectF(rect()), kCornerDiameter / 2.0, kCornerDiameter / 2.0);
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void PanelWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Dragging the background moves the window, as a title bar would.
  manualDrag_ = windowHandle() == nullptr || !windowHandle()->startSystemMove();
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void PanelWindow::mouseMoveEvent(QMouseEvent* event) {
  if (manualDrag_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - dragOffset_);
  }
}

void PanelWindow::mouseReleaseEvent(QMouseEvent*) { manualDrag_ = false; }

}  // namespace panel
