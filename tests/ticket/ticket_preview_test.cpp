// The control panel's preview: the toggle's widths, captions and tooltips, the copy menu, and
// the picture that keeps what the plugin drew.
#include "ticket/ticket_preview.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include "ticket_plugin/plugin_fixtures.h"
#include "zod4ori/ticket_host.h"

namespace {

using ticket_test::SamplePath;

TEST(PreviewToggle, OpensAndClosesThePreviewAreaWithItsCaptionAndTooltip) {
  // The control panel's client width with the preview closed: 5385 twips less a 6-pixel frame.
  QWidget window;
  QPushButton check4(&window);
  check4.setCheckable(true);
  window.resize(353, 173);
  struct Case {
    const char* name;
    bool open;
    int width;
    const char* caption;
    const char* toolTip;
  };
  const Case cases[] = {
      {"open", true, 594, "<<", "整理券プレビューを隠します"},
      {"closed", false, 353, ">>", "整理券プレビューを開きます"},
      {"open again", true, 594, "<<", "整理券プレビューを隠します"},
  };
  for (const Case& c : cases) {
    ticket::ApplyPreviewToggle(check4, window, c.open, 353);
    EXPECT_EQ(window.width(), c.width) << c.name << ": " << c.width + 6 << " with the frame";
    EXPECT_EQ(check4.text(), QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(check4.toolTip(), QString::fromUtf8(c.toolTip)) << c.name;
    EXPECT_EQ(check4.isChecked(), c.open) << c.name;
  }
}

TEST(PreviewPicture, KeepsTheDrawnTicketAndCopiesItToTheClipboard) {
  ticket::TicketPreviewPane pane;
  pane.SetPreviewSize(QSize(224, 120));
  pane.show();
  ticket::SeirikenPicture& picture = *pane.picSeirikenPrev();
  ASSERT_EQ(picture.image().size(), QSize(224, 120) * picture.devicePixelRatioF());
  ASSERT_EQ(ZoD4Ori::Rz4_DrawSeiriken(SamplePath("seiriken.4SP"), picture.image(),
                                      QStringLiteral("岬口"), QStringLiteral("04-01-2008"),
                                      QStringLiteral("08:30:00"), 12, 3, 24, -1),
            1);
  const QImage drawn = picture.image().copy();

  // The right button opens the hidden menu, built then; its one item copies the picture.
  EXPECT_EQ(picture.findChild<QMenu*>(), nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), picture.mapToGlobal(QPointF(10, 10)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&picture, &press);
  EXPECT_TRUE(picture.MnuHide()->isVisible());
  EXPECT_EQ(picture.MnuHide()->actions(), QList<QAction*>{picture.MnuHideCopy()});
  EXPECT_EQ(picture.MnuHideCopy()->text(), QString::fromUtf8("コピー(&C)"));
  picture.MnuHide()->hide();
  QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
  picture.MnuHideCopy()->trigger();
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
            drawn.convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty()) << "the clipboard was emptied first";

  // A stop clears the ticket to white.
  picture.Clear();
  QImage white(picture.image().size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_EQ(picture.image().convertToFormat(QImage::Format_RGB32), white);
}

TEST(PreviewPane, HoldsTheLabelAndAnEmptyCompanyList) {
  ticket::TicketPreviewPane pane;
  EXPECT_EQ(pane.Combo1()->count(), 0);
  EXPECT_EQ(pane.SelectedCompanyIndex(), -1);
  pane.Combo1()->addItems({QStringLiteral("A"), QStringLiteral("B")});
  pane.Combo1()->setCurrentIndex(1);
  EXPECT_EQ(pane.SelectedCompanyIndex(), 1);
  bool labelled = false;
  for (const QLabel* label : pane.findChildren<QLabel*>()) {
    labelled = labelled || label->text() == QString::fromUtf8("整理券プレビュー");
  }
  EXPECT_TRUE(labelled);
}

}  // namespace

namespace {

TEST(TicketPreview, Check4OpensTheWindowAndPreviewOpenRestoresIt) {
  QWidget window;
  window.resize(353, 173);
  ticket::TicketPreview preview(window);
  EXPECT_FALSE(preview.PreviewOpen());
  EXPECT_EQ(preview.Check4()->text(), QStringLiteral(">>"));

  preview.Check4()->click();
  EXPECT_TRUE(preview.PreviewOpen());
  EXPECT_EQ(window.width(), 353 + 241);
  EXPECT_EQ(preview.Check4()->text(), QStringLiteral("<<"));

  // Restoring the saved state puts the window and the caption back as well.
  preview.SetPreviewOpen(false);
  EXPECT_EQ(window.width(), 353);
  EXPECT_EQ(preview.Check4()->toolTip(), QString::fromUtf8("整理券プレビューを開きます"));
  preview.SetPreviewOpen(true);
  EXPECT_EQ(window.width(), 353 + 241);

  // Each stop starts from a white picture, whether or not a ticket is drawn on it.
  preview.Surface().fill(Qt::black);
  preview.ClearTicketPreview();
  EXPECT_EQ(preview.Surface().pixel(5, 5), qRgb(255, 255, 255));
  EXPECT_EQ(preview.SelectedCompanyIndex(), -1);
}

// A plugin loaded while the preview is closed sizes the pane when it opens; an open pane follows
// the plugin at once.
TEST(PreviewPane, FitsThePluginsPictureWhenItIsShownAndWhileItIsOpen) {
  QWidget window;
  auto* pane = new ticket::TicketPreviewPane(&window);
  pane->hide();
  window.show();
  pane->SetPreviewSize(QSize(300, 150));
  pane->show();
  EXPECT_EQ(pane->picSeirikenPrev()->size(), QSize(300, 150));
  EXPECT_EQ(pane->size(), pane->sizeHint());
  EXPECT_GE(pane->width(), 300);

  pane->SetPreviewSize(QSize(200, 90));
  EXPECT_EQ(pane->size(), pane->sizeHint());
}

}  // namespace
