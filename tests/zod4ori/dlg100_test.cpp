// The resource library's digit-format dialog: what it shows, what it hands back to the cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "controls/digit/m_degit.h"
#include "zod4ori/zod4ori.h"

namespace ZoD4Ori {
namespace {

QString Shown(const digit::M_Degit& cell) {
  return cell.LastDrawing() ? cell.LastDrawing()->shownText : QStringLiteral("<nothing drawn>");
}

// Runs `act` on the modal dialog once it is open.
void WhenDialogOpens(std::function<void(QDialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      WhenDialogOpens(act);
      return;
    }
    act(*dialog);
  });
}

// A cell that opens the resource library's dialog, as the program's cells do.
struct CellWithTheDialog {
  CellWithTheDialog() { digit::SetFormatDialog(&Call_dlg100); }
  ~CellWithTheDialog() { digit::SetFormatDialog({}); }
  digit::M_Degit cell;
};

TEST(Dlg100, AcceptStoresTheChosenFormatAndRedraws) {
  CellWithTheDialog wired;
  digit::M_Degit& cell = wired.cell;
  cell.SetValue(QVariant::fromValue<qint16>(-1));
  int changed = 0;
  QObject::connect(&cell, &digit::M_Degit::PropertyChanged, [&] { ++changed; });
  QString previewShown;
  WhenDialogOpens([&](QDialog& dialog) {
    dialog.findChild<QRadioButton*>(QStringLiteral("zeroMode2"))->click();
    dialog.findChild<QSpinBox*>(QStringLiteral("shift"))->setValue(1);
    dialog.findChild<QSpinBox*>(QStringLiteral("fillZero"))->setValue(2);
    dialog.findChild<QComboBox*>(QStringLiteral("sample"))->setCurrentIndex(3);  // -1
    previewShown = Shown(*dialog.findChild<digit::M_Degit*>(QStringLiteral("preview")));
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(cell.ShowSetDlg(), 1);
  EXPECT_EQ(previewShown, QStringLiteral("00 "));  // -1 -> 0, filled to two, shifted by one
  EXPECT_EQ(cell.ZeroMode(), 2);
  EXPECT_EQ(cell.Shift(), 1);
  EXPECT_EQ(cell.FillZero(), 2);
  EXPECT_EQ(Shown(cell), QStringLiteral("00 "));
  EXPECT_EQ(changed, 0);  // the dialog's values are not marked as changed
}

TEST(Dlg100, CancelLeavesTheFormatAsItWas) {
  CellWithTheDialog wired;
  digit::M_Degit& cell = wired.cell;
  cell.SetZeroMode(-1);  // outside the dialog's choices: kept as it is
  cell.SetShift(2);
  WhenDialogOpens([&](QDialog& dialog) {
    dialog.findChild<QRadioButton*>(QStringLiteral("zeroMode3"))->click();
    dialog.findChild<QSpinBox*>(QStringLiteral("shift"))->setValue(0);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(cell.ShowSetDlg(), 0);
  EXPECT_EQ(cell.ZeroMode(), -1);
  EXPECT_EQ(cell.Shift(), 2);
  EXPECT_EQ(cell.FillZero(), 0);
}

TEST(Dlg100, LimitsTheChoicesToTheCellsPositions) {
  qint16 zeroMode = 0;
  qint16 shift = 0;
  qint16 fillZero = 0;
  int shiftMaximum = -1;
  int fillMaximum = -1;
  WhenDialogOpens([&](QDialog& dialog) {
    shiftMaximum = dialog.findChild<QSpinBox*>(QStringLiteral("shift"))->maximum();
    fillMaximum = dialog.findChild<QSpinBox*>(QStringLiteral("fillZero"))->maximum();
    dialog.reject();
  });
  EXPECT_EQ(Call_dlg100(nullptr, 2, zeroMode, shift, fillZero), 0);
  EXPECT_EQ(shiftMaximum, 1);
  EXPECT_EQ(fillMaximum, 2);
}

}  // namespace
}  // namespace ZoD4Ori
