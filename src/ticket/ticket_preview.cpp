// The control panel's ticket preview: the picture that keeps the drawn ticket, its copy menu, the
// company list and the toggle that widens the window to show them.
#include "ticket_preview.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ticket {

namespace {

// The picture's size before any plugin sets its own.
constexpr QSize kDefaultPreviewSize(224, 120);

}  // namespace

SeirikenPicture::SeirikenPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picSeirikenPrev"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetPictureSize(kDefaultPreviewSize);
}

QImage& SeirikenPicture::image() {
  MatchImageToSize();
  return image_;
}

QMenu* SeirikenPicture::MnuHide() {
  if (menu_ == nullptr) {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("MnuHide"));
    copy_ = menu_->addAction(QString::fromUtf8("コピー(&C)"));
    copy_->setObjectName(QStringLiteral("MnuHideCopy"));
    connect(copy_, &QAction::triggered, this, &SeirikenPicture::CopyToClipboard);
  }
  return menu_;
}

QAction* SeirikenPicture::MnuHideCopy() {
  MnuHide();
  return copy_;
}

void SeirikenPicture::SetPictureSize(QSize size) {
  setFixedSize(size);
  // An image already drawn into takes the new size at once, as a blank ticket.
  if (!image_.isNull()) MatchImageToSize();
}

void SeirikenPicture::Clear() {
  image().fill(Qt::white);
  update();
}

void SeirikenPicture::CopyToClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setImage(image());
}

void SeirikenPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image());
}

void SeirikenPicture::resizeEvent(QResizeEvent*) {
  if (!image_.isNull()) MatchImageToSize();
}

void SeirikenPicture::MatchImageToSize() {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = size() * ratio;
  if (image_.size() == pixels && image_.devicePixelRatio() == ratio) return;
  // A new size starts a blank ticket; the next stop draws into it.
  image_ = QImage(pixels, QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
  image_.fill(Qt::white);
}

void SeirikenPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    MnuHide()->popup(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

TicketPreviewPane::TicketPreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TicketPreviewPane"));
  picture_ = new SeirikenPicture(this);
  label_ = new QLabel(QString::fromUtf8("整理券プレビュー"), this);
  label_->setObjectName(QStringLiteral("lblSeirikenPrev"));
  label_->setAlignment(Qt::AlignCenter);
  companies_ = new QComboBox(this);
  companies_->setObjectName(QStringLiteral("Combo1"));
  auto* layout = new QVBoxLayout(this);
  // The pane fills the strip right of the controls, which is as tall as the control panel.
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  layout->addWidget(picture_, 0, Qt::AlignHCenter);
  layout->addWidget(label_);
  layout->addWidget(companies_);
  layout->addStretch();
}

void TicketPreviewPane::SetPreviewSize(QSize size) {
  picture_->SetPictureSize(size);
  // Placed by hand in the control panel, the pane follows its picture's size itself; a hidden pane
  // does so when it is shown, so a plugin loaded at start-up lays out no text.
  if (isVisible()) {
    adjustSize();
  } else {
    sizeStale_ = true;
  }
}

void TicketPreviewPane::showEvent(QShowEvent* event) {
  if (sizeStale_) {
    sizeStale_ = false;
    adjustSize();
  }
  QWidget::showEvent(event);
}

qint16 TicketPreviewPane::SelectedCompanyIndex() const {
  return static_cast<qint16>(companies_->currentIndex());
}

void ApplyPreviewToggle(QAbstractButton& check4, QWidget& window, bool open,
                        int closedClientWidth) {
  const PreviewToggleLook& look = open ? kPreviewOpenLook : kPreviewClosedLook;
  if (check4.isCheckable() && check4.isChecked() != open) check4.setChecked(open);
  check4.setText(QString::fromLatin1(look.caption));
  check4.setToolTip(QString::fromUtf8(look.toolTip));
  window.setFixedWidth(closedClientWidth + (open ? kPreviewAreaWidth : 0));
}

TicketPreview::TicketPreview(QWidget& window)
    : QObject(&window),
      window_(window),
      closedClientWidth_(window.width()),
      check4_(new QPushButton(&window)),
      pane_(new TicketPreviewPane(&window)) {
  check4_->setObjectName(QStringLiteral("Check4"));
  check4_->setCheckable(true);
  check4_->setFixedSize(24, 20);
  // The pane is shown only while the preview is open: closed, it lies beyond the window's edge,
  // and a hidden pane's layout is not worked out at start-up.
  pane_->hide();
  connect(check4_, &QPushButton::toggled, this, [this](bool open) {
    pane_->setVisible(open);
    ApplyPreviewToggle(*check4_, window_, open, closedClientWidth_);
  });
  check4_->setText(QString::fromLatin1(kPreviewClosedLook.caption));
  check4_->setToolTip(QString::fromUtf8(kPreviewClosedLook.toolTip));
}

// The window owns the toggle and the pane and deletes them with itself.
TicketPreview::~TicketPreview() = default;

bool TicketPreview::PreviewOpen() const { return check4_->isChecked(); }

void TicketPreview::SetPreviewOpen(bool open) {
  // The toggled signal widens or narrows the window; the same state changes nothing.
  check4_->setChecked(open);
}

void TicketPreview::ClearTicketPreview() { pane_->picSeirikenPrev()->Clear(); }

QImage& TicketPreview::Surface() { return pane_->picSeirikenPrev()->image(); }

void TicketPreview::RepaintTicketPreview() { pane_->picSeirikenPrev()->update(); }

}  // namespace ticket
