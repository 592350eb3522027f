// The version box: the program's icon beside the lines of text, and one OK button.
#include "zod4ori_dlg110.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace ZoD4Ori {

qint32 Call_dlg110(QWidget* owner, qint32 kind, const QString& text) {
  QDialog box(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
  box.setObjectName(QStringLiteral("Call_dlg110"));
  box.setWindowTitle(QStringLiteral("バージョン情報"));
  box.setModal(true);

  auto* icon = new QLabel(&box);
  QIcon programIcon = QApplication::windowIcon();
  if (programIcon.isNull())
    programIcon = box.style()->standardIcon(QStyle::SP_MessageBoxInformation);
  icon->setPixmap(programIcon.pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);

  // The lines end in CR LF; the box shows them as lines, without a trailing empty one.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (shown.endsWith(u'\n')) shown.chop(1);
  auto* lines = new QLabel(shown, &box);
  lines->setObjectName(QStringLiteral("versionText"));
  lines->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addSpacing(12);
  row->addWidget(lines, 1);
  auto* layout = new QVBoxLayout(&box);
  layout->addLayout(row);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  (void)kind;
  box.exec();
  return 0;
}

}  // namespace ZoD4Ori
