// The date dialog of the resource library: a calendar that fills the 16-byte date record.
#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "ticket_host.h"

namespace ZoD4Ori {

// Lets the user pick a day in a modal calendar and writes it into the caller's record. The
// record's year, month and day choose the day first selected, and the record is written after OK
// or a double-click, which both end in accept. Cancel returns before the write.
qint32 Call_dlg111(QWidget* owner, DateRecord& date) {
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("dlg111"));
  dialog.setWindowTitle(QString::fromUtf8("日付の選択"));
  dialog.setModal(true);

  auto* calendar = new QCalendarWidget(&dialog);
  calendar->setObjectName(QStringLiteral("calendar"));
  calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  calendar->setFirstDayOfWeek(Qt::Sunday);
  calendar->setGridVisible(true);
  // A zero record makes an invalid QDate, as does an impossible day such as 30 February.
  const QDate given(date.Year, date.Month, date.Day);
  calendar->setSelectedDate(given.isValid() ? given : QDate::currentDate());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A double-click on a day picks it at once.
  QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(calendar);
  layout->addWidget(buttons);

  if (dialog.exec() != QDialog::Accepted) return 0;
  const QDate picked = calendar->selectedDate();
  // Clears the time of day too, since the calendar supplies none.
  date = DateRecord{};
  date.Year = qint16(picked.year());
  date.Month = qint16(picked.month());
  // Qt counts Monday 1 to Sunday 7, the record Sunday 0 to Saturday 6: 7 % 7 gives 0 and the other
  // days keep their number.
  date.DayOfWeek = qint16(picked.dayOfWeek() % 7);
  date.Day = qint16(picked.day());
  return 1;
}

}  // namespace ZoD4Ori
