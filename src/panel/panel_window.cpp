// The fare panel window's fixed layout, its picture with the labels' rows, shape and drag.
#include "panel_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>
#include <QtMath>
#include <cstring>

#include "controls/digit/m_degit.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "lighting/label_caption.h"
#include "lighting/panel_artwork.h"

namespace panel {
namespace {

// The window's own colour where no picture lies.
const QColor kPanelGrey(0xC0, 0xC0, 0xC0);

bool SameLabels(const lighting::SeiriLabelSet& a, const lighting::SeiriLabelSet& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].caption != b[i].caption || a[i].faceName != b[i].faceName ||
        a[i].color != b[i].color || a[i].visible != b[i].visible) {
      return false;
    }
  }
  return true;
}

// A label row in the pixels of an image at `ratio`, whole pixels that hold all of the row.
QRect LabelRowPixels(int row, qreal ratio) {
  const int top = qFloor(kLabelTop[size_t(row)] * ratio);
  const int bottom = qCeil((kLabelTop[size_t(row)] + kLabelSize.height()) * ratio);
  return {0, top, qCeil(kPanelSize.width() * ratio), bottom - top};
}

// The whole device pixels of an image at `ratio` that hold all of `place`.
QRect DevicePixels(const QRect& place, qreal ratio) {
  return {QPoint(qFloor(place.left() * ratio), qFloor(place.top() * ratio)),
          QPoint(qCeil((place.right() + 1) * ratio) - 1, qCeil((place.bottom() + 1) * ratio) - 1)};
}

// The panel window to assistive technology: its title as the name, what it shows as the
// description, read from the window when asked.
class PanelWindowAccessible final : public QAccessibleWidget {
 public:
  explicit PanelWindowAccessible(PanelWindow* window)
      : QAccessibleWidget(window, QAccessible::Window) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) {
      return static_cast<const PanelWindow*>(widget())->AccessibleText();
    }
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* PanelWindowAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("panel::PanelWindow") && object->isWidgetType()) {
    return new PanelWindowAccessible(static_cast<PanelWindow*>(object));
  }
  return nullptr;
}

}  // namespace

QString ModelName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

PanelWindow::PanelWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&PanelWindowAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
  setWindowTitle(ModelName());
  setFixedSize(kPanelSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  lighting::InstallLabelFaces();
  labels_[0].visible = false;  // the template

  for (int cell = 1; cell <= kCellCount; ++cell) {
    auto* degit = new digit::M_Degit(this);
    degit->move(CellRect(cell).topLeft());
    degit->SetUserSet(true);
    // The window paints the 84 cells in its own pass, so a stop change is one repaint, not 84:
    // the cells keep their model and properties, but are not shown as widgets of their own.
    degit->setVisible(false);
    connect(degit, &digit::M_Degit::ImageChanged, this,
            [this, degit, cell] { UpdateCell(*degit, cell); });
    connect(degit, &digit::M_Degit::DblClick, this, [this, cell] { FormatCellsLike(cell); });
    cells_[size_t(cell)] = degit;
  }
  clockCells_[0].geometry = platform::kClockCellRect[0];
  clockCells_[1].geometry = platform::kClockCellRect[1];
  chimeiCtl_ = new stopname::ChimeiCtl_A(this);
  chimeiCtl_->move(kChimeiPosition);
}

PanelWindow::~PanelWindow() = default;

digit::M_Degit* PanelWindow::Degit(int cell) {
  if (cell == 0 && cells_[0] == nullptr) {
    cells_[0] = new digit::M_Degit(this);
    cells_[0]->hide();
    cells_[0]->SetZoom(zoom_);
  }
  return cells_[static_cast<size_t>(cell)];
}

void PanelWindow::ModifyLabels(const std::function<void(lighting::SeiriLabelSet&)>& change) {
  lighting::SeiriLabelSet changed = labels_;
  change(changed);
  if (SameLabels(changed, labels_)) return;
  labels_ = std::move(changed);
  Invalidate();
}

void PanelWindow::SetPanelPicture(const QImage& picture) {
  if (picture.cacheKey() == picture_.cacheKey()) return;  // the same picture: nothing to draw
  picture_ = picture;
  background_ = QImage();
  Invalidate();
}

QSize PanelWindow::ZoomedPanelSize() const {
  return zoom_ == 1.0 ? kPanelSize : (QSizeF(kPanelSize) * zoom_).toSize();
}

QPoint PanelWindow::ToWindow(QPoint designPoint) const {
  return origin_ + (zoom_ == 1.0 ? designPoint : (QPointF(designPoint) * zoom_).toPoint());
}

void PanelWindow::SetZoom(qreal zoom) {
  if (zoom <= 0 || zoom == zoom_) return;
  zoom_ = zoom;
  background_ = QImage();
  Layout();
  Invalidate();
}

void PanelWindow::SetFullScreenArea(QSize area) {
  if (area.isEmpty()) area = QSize();
  if (area == fullScreenArea_) return;
  if (fullScreenArea_.isEmpty()) windowedPosition_ = pos();
  const bool leaving = area.isEmpty();
  fullScreenArea_ = area;
  Layout();
  if (leaving) move(windowedPosition_);
  update();
}

void PanelWindow::Layout() {
  const QSize panel = ZoomedPanelSize();
  if (fullScreenArea_.isEmpty()) {
    origin_ = QPoint();
    setFixedSize(panel);
    if (shaped_) ShapeWindow();
  } else {
    origin_ = QPoint((fullScreenArea_.width() - panel.width()) / 2,
                     (fullScreenArea_.height() - panel.height()) / 2);
    setFixedSize(fullScreenArea_);
    clearMask();
  }
  PlaceParts();
}

void PanelWindow::PlaceParts() {
  for (int cell = 0; cell <= kCellCount; ++cell) {
    if (cells_[size_t(cell)] == nullptr) continue;
    cells_[size_t(cell)]->SetZoom(zoom_);
    if (cell > 0) cells_[size_t(cell)]->move(ToWindow(CellRect(cell).topLeft()));
  }
  cellRowsStale_ = true;
  chimeiCtl_->SetZoom(zoom_);
  chimeiCtl_->move(ToWindow(kChimeiPosition));
}

QImage PanelWindow::ZoomedBackground() const {
  // The built-in artwork is painted again at the zoomed size; a user's picture is only pixels,
  // so it is scaled smoothly, at its own size times the zoom from the top-left over the grey.
  if (!picture_.text(QString::fromLatin1(lighting::kArtworkKey)).isEmpty()) {
    QImage artwork = lighting::DrawPanelArtwork(zoom_);
    if (artwork.size() == ZoomedPanelSize()) return artwork;
  }
  QImage zoomed(ZoomedPanelSize(), QImage::Format_RGB32);
  zoomed.fill(kPanelGrey);
  if (!picture_.isNull()) {
    QPainter painter(&zoomed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(zoom_, zoom_);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(picture_.size()) / picture_.devicePixelRatio()),
                      picture_);
  }
  return zoomed;
}

const QImage& PanelWindow::Background() {
  if (!background_.isNull()) return background_;
  if (zoom_ != 1.0) {
    background_ = ZoomedBackground();
    return background_;
  }
  // At its own size from the top-left: a larger picture is cut at the right and bottom, and where
  // a smaller or translucent one leaves room the window's grey shows.
  const QSize logicalSize = picture_.size() / picture_.devicePixelRatio();
  const bool coversWindow =
      picture_.format() == QImage::Format_RGB32 && picture_.devicePixelRatio() == 1.0 &&
      logicalSize.width() >= kPanelSize.width() && logicalSize.height() >= kPanelSize.height();
  if (coversWindow) {
    background_ = picture_;
  } else {
    background_ = QImage(kPanelSize, QImage::Format_RGB32);
    background_.fill(kPanelGrey);
    QPainter painter(&background_);
    if (!picture_.isNull()) painter.drawImage(QRect(QPoint(0, 0), logicalSize), picture_);
  }
  return background_;
}

void PanelWindow::SetLabelColor(platform::ColorRef colorRef) {
  ModifyLabels(
      [colorRef](lighting::SeiriLabelSet& labels) { lighting::SetLabelColor(labels, colorRef); });
}

void PanelWindow::Invalidate() {
  labelRowsStale_ = true;
  cellRowsStale_ = true;
  update();
}

const QImage& PanelWindow::LabelRow(int row) {
  if (labelRowsStale_ || !qFuzzyCompare(labelRows_[0].devicePixelRatio(), devicePixelRatioF())) {
    ComposeLabelRows();
  }
  return labelRows_[size_t(row)];
}

void PanelWindow::ComposeLabelRows() {
  // Each row is drawn as it lies in the whole window at the screen's pixel ratio, moved up by
  // whole pixels, so its background and text fall on the pixels a whole-window image would have.
  // At a zoom the rows are drawn at the screen's ratio times the zoom, the text from its font at
  // the new size, and kept at the screen's ratio: they then show pixel for pixel.
  const QImage& background = Background();
  const qreal screenRatio = devicePixelRatioF();
  const qreal ratio = screenRatio * zoom_;
  for (int row = 0; row < kLabelRows; ++row) {
    const QRect pixels = LabelRowPixels(row, ratio);
    QImage& image = labelRows_[size_t(row)];
    image = QImage(pixels.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.translate(0, -pixels.top());
    painter.scale(ratio, ratio);
    if (zoom_ == 1.0) {
      painter.drawImage(QRect(QPoint(0, 0), background.size()), background);
    } else {
      painter.drawImage(QRectF(QPointF(0, 0), QSizeF(background.size()) / zoom_), background);
    }
    // At pixel ratio 1 the captions are blended in from their glyphs' coverage once the painter
    // is done, without a font; at other ratios they are drawn from their font.
    const bool fromCoverage = ratio == 1.0;
    const auto eachShownLabel = [this, row](const auto& show) {
      for (int cell = row * kPanelColumns + 1; cell <= (row + 1) * kPanelColumns; ++cell) {
        const lighting::SeiriLabel& label = labels_[size_t(cell)];
        if (label.visible && !label.caption.isEmpty()) show(cell, label);
      }
    };
    if (!fromCoverage) {
      eachShownLabel([&painter](int cell, const lighting::SeiriLabel& label) {
        lighting::DrawLabelCaption(painter, LabelRect(cell), label);
      });
    }
    painter.end();
    if (fromCoverage) {
      eachShownLabel([&image, &pixels](int cell, const lighting::SeiriLabel& label) {
        lighting::ComposeCaption(image, LabelRect(cell).topLeft() - QPoint(0, pixels.top()), label);
      });
    }
    image.setDevicePixelRatio(screenRatio);
  }
  labelRowsStale_ = false;
}

void PanelWindow::PaintBehindCells(QPainter& painter, const QRect& area) {
  LabelRow(0);  // every row up to date
  painter.drawImage(area, Background(), area);
  const qreal ratio = labelRows_[0].devicePixelRatio();
  for (int row = 0; row < kLabelRows; ++row) {
    const QRect pixels = LabelRowPixels(row, ratio * zoom_);
    const QRectF logical(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio);
    if (logical.intersects(area)) painter.drawImage(logical.topLeft(), labelRows_[size_t(row)]);
  }
}

QImage PanelWindow::Shown() {
  const qreal ratio = devicePixelRatioF();
  QImage image(ZoomedPanelSize() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  PaintBehindCells(painter, QRect(QPoint(0, 0), ZoomedPanelSize()));
  return image;
}

void PanelWindow::ComposeCellRows() {
  // Each row is drawn as the window's own pass would draw its place, on whole device pixels of
  // the window, so that copying it back gives the same pixels.
  const qreal ratio = devicePixelRatioF();
  const QRect panel(origin_, ZoomedPanelSize());
  // The cells may draw into the rows being replaced: those stay until the cells have moved out.
  const std::array<QImage, platform::kPanelRows> previousRows = std::move(cellRows_);
  cellRowArea_ = QRegion();
  for (int row = 0; row < platform::kPanelRows; ++row) {
    QRect place;
    for (int column = 0; column < kPanelColumns; ++column) {
      place |= cells_[size_t(row * kPanelColumns + column + 1)]->geometry();
    }
    const QRect pixels = DevicePixels(place, ratio);
    cellRowPixels_[size_t(row)] = pixels;
    cellRowPlace_[size_t(row)] = place;
    cellRowArea_ += place;
    QImage& image = cellRows_[size_t(row)];
    image = QImage(pixels.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(-QPointF(pixels.topLeft()) / ratio);
    painter.translate(origin_);
    const QRect behind =
        QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio).toAlignedRect();
    PaintBehindCells(painter, behind.intersected(panel).translated(-origin_));
    painter.translate(-origin_);
    std::array<QRect, kPanelColumns> inRow{};
    for (int column = 0; column < kPanelColumns; ++column) {
      const digit::M_Degit& degit = *cells_[size_t(row * kPanelColumns + column + 1)];
      const QRect placed = CellPixelsInRow(degit, row);
      if (image.rect().contains(placed)) {
        inRow[size_t(column)] = placed;
      } else {
        degit.PaintOn(painter, degit.geometry());
      }
    }
    painter.end();
    // A cell that lies on whole device pixels of its row draws into the row itself from now on.
    for (int column = 0; column < kPanelColumns; ++column) {
      const int cell = row * kPanelColumns + column + 1;
      digit::M_Degit& degit = *cells_[size_t(cell)];
      const QRect& at = inRow[size_t(column)];
      const uchar* const previous = cellPixels_[size_t(cell)];
      cellPixels_[size_t(cell)] = nullptr;
      if (!at.isNull()) {
        QImage inImage(image.bits() + at.top() * image.bytesPerLine() + at.left() * 4, at.width(),
                       at.height(), image.bytesPerLine(), image.format());
        inImage.setDevicePixelRatio(degit.Image().devicePixelRatio());
        const uchar* const bits = inImage.constBits();
        if (degit.DrawInto(std::move(inImage))) {
          cellPixels_[size_t(cell)] = bits;
          continue;
        }
      }
      // A cell still drawing into a row being replaced takes its pixels back.
      if (previous != nullptr && degit.Image().constBits() == previous) degit.DrawInto(QImage());
    }
  }
  cellRowsStale_ = false;
}

void PanelWindow::UpdateCell(const digit::M_Degit& degit, int cell) {
  const int row = (cell - 1) / kPanelColumns;
  const QRect geometry = degit.geometry();
  // A cell that drew into its row is shown as it is; another is copied in, and where its pixels
  // cannot be copied as they are, every row is drawn again at the paint.
  const bool drawnInRow = degit.Image().constBits() == cellPixels_[size_t(cell)];
  if (!cellRowsStale_ && !drawnInRow && !CopyCellIntoRow(degit, row)) cellRowsStale_ = true;
  if (cellRowsStale_) {
    update(cellRowPlace_[size_t(row)].contains(geometry) ? geometry : rect());
    return;
  }
  // The changed part of a row is repainted as one rectangle: a region of many rectangles would
  // clip every copy against each of them, and be sent to the screen piecewise.
  const QRect& band = cellRowPlace_[size_t(row)];
  changedInRow_[size_t(row)] |= QRect(geometry.left(), band.top(), geometry.width(), band.height());
  // Only the first change since the last repaint asks for one; the others join it just before it
  // is made (see event), so that a stop change asks once, not once a cell.
  if (!repaintAsked_ && isVisible()) {
    repaintAsked_ = true;
    update(changedInRow_[size_t(row)]);
  }
}

void PanelWindow::AskRepaintOfChangedRows() {
  repaintAsked_ = false;
  for (const QRect& changed : changedInRow_) {
    if (!changed.isNull()) update(changed);
  }
}

QRect PanelWindow::CellPixelsInRow(const digit::M_Degit& degit, int row) const {
  const QImage& image = cellRows_[size_t(row)];
  const QImage& face = degit.Image();
  const qreal ratio = image.devicePixelRatio();
  const QPointF device =
      QPointF(degit.geometry().topLeft()) * ratio - QPointF(cellRowPixels_[size_t(row)].topLeft());
  const QPoint at = device.toPoint();
  // The cell's image holds its place pixel for pixel: on whole device pixels of its row it is
  // copied as it is, as drawing it there would.
  if (!cellRowPlace_[size_t(row)].contains(degit.geometry()) || face.format() != image.format() ||
      device != QPointF(at) || !qFuzzyCompare(face.devicePixelRatio(), ratio * zoom_)) {
    return {};
  }
  return QRect(at, face.size());
}

bool PanelWindow::CopyCellIntoRow(const digit::M_Degit& degit, int row) {
  const QRect placed = CellPixelsInRow(degit, row);
  if (placed.isNull()) return false;
  QImage& image = cellRows_[size_t(row)];
  const QImage& face = degit.Image();
  const QRect target = placed.intersected(image.rect());
  const QPoint at = placed.topLeft();
  const qsizetype rowBytes = image.bytesPerLine();
  const qsizetype faceBytes = face.bytesPerLine();
  uchar* to = image.bits() + target.top() * rowBytes + target.left() * 4;
  const uchar* from =
      face.constBits() + (target.top() - at.y()) * faceBytes + (target.left() - at.x()) * 4;
  for (int y = 0; y < target.height(); ++y, to += rowBytes, from += faceBytes) {
    std::memcpy(to, from, size_t(target.width()) * 4);
  }
  return true;
}

int PanelWindow::CellAt(const QPoint& position) const {
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cells_[size_t(cell)]->geometry().contains(position)) return cell;
  }
  return 0;
}

void PanelWindow::paintEvent(QPaintEvent* event) {
  const QRegion& region = event->region();
  bool changesLeft = false;
  for (QRect& changed : changedInRow_) {
    if (region.contains(changed)) changed = QRect();
    changesLeft |= !changed.isNull();
  }
  if (!changesLeft) repaintAsked_ = false;
  if (cellRowsStale_ || !qFuzzyCompare(cellRows_[0].devicePixelRatio(), devicePixelRatioF())) {
    ComposeCellRows();
  }
  QPainter painter(this);
  // What the rows of cells leave of the area: the picture, the labels and around a full-screen
  // panel the black; a stop change repaints only cells, so this is empty then.
  const QRect behind = region.subtracted(cellRowArea_).boundingRect();
  if (!behind.isEmpty()) {
    if (origin_.isNull()) {
      PaintBehindCells(painter, behind);
    } else {
      const QRect panel(origin_, ZoomedPanelSize());
      painter.fillRect(QRegion(behind).subtracted(panel).boundingRect(), Qt::black);
      painter.translate(origin_);
      PaintBehindCells(painter, behind.intersected(panel).translated(-origin_));
      painter.resetTransform();
    }
  }
  // The rows of fare cells, in the same pass, each copied as it is kept: clipped to one rectangle
  // of the region at a time, a row is copied as a block, not span by span through the region.
  const qreal ratio = cellRows_[0].devicePixelRatio();
  for (const QRect& area : region) {
    bool clipped = false;
    for (int row = 0; row < platform::kPanelRows; ++row) {
      const QRect& pixels = cellRowPixels_[size_t(row)];
      const QRectF place(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio);
      if (!place.intersects(area)) continue;
      if (!clipped) painter.setClipRect(area);
      clipped = true;
      painter.drawImage(place.topLeft(), cellRows_[size_t(row)]);
    }
  }
}

void PanelWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  QWidget::mouseDoubleClickEvent(event);
  if (const int cell = CellAt(event->position().toPoint()); cell != 0) {
    emit cells_[size_t(cell)]->DblClick();
  }
}

bool PanelWindow::event(QEvent* event) {
  // The cells are never shown themselves, so they hear of the screen they draw for from here.
  const QEvent::Type type = event->type();
  if (type == QEvent::UpdateRequest && repaintAsked_) AskRepaintOfChangedRows();
  if (type == QEvent::ScreenChangeInternal || type == QEvent::Show) {
    cellRowsStale_ = true;
    for (int cell = 1; cell <= kCellCount; ++cell) {
      QEvent forwarded(QEvent::ScreenChangeInternal);
      QCoreApplication::sendEvent(cells_[size_t(cell)], &forwarded);
    }
  }
  return QWidget::event(event);
}

void PanelWindow::ShapeWindow() {
  // A rounded rectangle with 12 × 12 corner ellipses (at the zoom): only its inside is drawn and
  // takes the mouse. Full screen has no shape; it comes back when the window does.
  shaped_ = true;
  if (!fullScreenArea_.isEmpty()) return;
  const qreal radius = kOutlineCorner * zoom_ / 2.0;
  QPainterPath outline;
  outline.addRoundedRect(QRectF(rect()), radius, radius);
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
  update();
}

void PanelWindow::FormatCellsLike(int cell) {
  if (cell < 1 || cell > kCellCount) return;
  digit::M_Degit& source = *cells_[size_t(cell)];
  if (!source.UserSet()) return;
  emit FormatDialogShown(true);
  const qint32 result = showSetDlg ? showSetDlg(source) : source.ShowSetDlg();
  if (result == 1) {
    const qint16 zeroMode = source.ZeroMode();
    const qint16 shift = source.Shift();
    const qint16 fillZero = source.FillZero();
    for (int i = 1; i <= kCellCount; ++i) {
      digit::M_Degit& target = *cells_[size_t(i)];
      const QVariant value = target.Value();
      target.SetShift(shift);
      target.SetFillZero(fillZero);
      target.SetZeroMode(zeroMode);
      target.SetValue(value);
    }
  }
  emit FormatDialogShown(false);
}

QString PanelWindow::AccessibleText() const {
  QStringList fares;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const auto& drawing = cells_[size_t(cell)]->LastDrawing();
    const QString shown = drawing ? drawing->shownText.trimmed() : QString();
    if (shown.isEmpty()) continue;
    const QString ticket =
        labels_[size_t(cell)].visible ? labels_[size_t(cell)].caption : QString::number(cell);
    fares << QStringLiteral("%1 %2").arg(ticket, shown);
  }
  return QStringLiteral("停留所：%1\n運賃：%2")
      .arg(shownStopName_, fares.join(QStringLiteral("、")));
}

settings::FormInfo PanelWindow::GetFormInfo() const {
  const QPoint place = fullScreenArea_.isEmpty() ? pos() : windowedPosition_;
  return {platform::TwipsFromPixels(place.x()), platform::TwipsFromPixels(place.y())};
}

void PanelWindow::SetFormInfo(const settings::FormInfo& info) {
  const QPoint place(platform::PixelsFromTwips(info.PanelLeft),
                     platform::PixelsFromTwips(info.PanelTop));
  if (fullScreenArea_.isEmpty()) {
    move(place);
  } else {
    windowedPosition_ = place;
  }
}

bool PanelWindow::OnLabel(const QPoint& position) const {
  const QPointF zoomed = QPointF(position - origin_) / zoom_;
  const QPoint design(qFloor(zoomed.x()), qFloor(zoomed.y()));
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (labels_[size_t(cell)].visible && LabelRect(cell).contains(design)) return true;
  }
  return false;
}

void PanelWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  emit CloseRequested();
}

void PanelWindow::mousePressEvent(QMouseEvent* event) {
  manualDrag_ = false;
  // Only the background moves the window: a press that a cell or the strip passed on is theirs,
  // and a move started there would swallow the cell's double-click.
  const QPoint position = event->position().toPoint();
  if (event->button() != Qt::LeftButton || childAt(position) != nullptr || CellAt(position) != 0 ||
      OnLabel(position)) {
    return;
  }
  if (!fullScreenArea_.isEmpty()) return;  // a full screen stays where it is
  // The window system moves the window as if its title bar were held; where it cannot, we do.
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
