// The digit-format dialog of the resource library: zero mode, shift and zero fill of one cell, with
// a live preview cell.
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/digit/m_degit.h"
#include "zod4ori.h"

namespace ZoD4Ori {

namespace {

struct ZeroModeChoice {
  qint16 mode;
  const char* text;  // UTF-8
};
constexpr ZeroModeChoice kZeroModeChoices[] = {
    {0, "0：0 と空の値は表示しない"},
    {1, "1：0 と空の値は「0」と表示する"},
    {2, "2：-1 は「0」、0 は表示しない"},
    {3, "3：-1、0、空の値はすべて「0」と表示する"},
};

// Values the preview can show, so that each zero mode can be seen at work.
struct SampleValue {
  const char* label;  // UTF-8
  qint16 number;
  bool emptyText;
};
constexpr SampleValue kSampleValues[] = {
    {"120", 120, false}, {"5", 5, false}, {"0", 0, false}, {"-1", -1, false}, {"（空）", 0, true},
};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

qint32 Call_dlg100(QWidget* owner, qint16 keta, qint16& zeroMode, qint16& shift, qint16& fillZero) {
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("dlg100"));
  dialog.setWindowTitle(Utf8("数字の表示設定"));
  dialog.setModal(true);

  auto* zeroGroup = new QGroupBox(Utf8("ゼロの表示"), &dialog);
  auto* zeroLayout = new QVBoxLayout(zeroGroup);
  auto* zeroButtons = new QButtonGroup(&dialog);
  for (const ZeroModeChoice& choice : kZeroModeChoices) {
    auto* button = new QRadioButton(Utf8(choice.text), zeroGroup);
    button->setObjectName(QStringLiteral("zeroMode%1").arg(choice.mode));
    button->setChecked(choice.mode == zeroMode);
    zeroButtons->addButton(button, choice.mode);
    zeroLayout->addWidget(button);
  }

  const int positions = std::max<int>(keta, 1);
  auto* shiftBox = new QSpinBox(&dialog);
  shiftBox->setObjectName(QStringLiteral("shift"));
  shiftBox->setRange(0, positions - 1);
  shiftBox->setValue(shift);
  shiftBox->setSuffix(Utf8(" 桁"));
  auto* fillBox = new QSpinBox(&dialog);
  fillBox->setObjectName(QStringLiteral("fillZero"));
  fillBox->setRange(0, positions);
  fillBox->setValue(fillZero);
  fillBox->setSuffix(Utf8(" 桁"));
  fillBox->setSpecialValueText(Utf8("しない"));
  auto* form = new QFormLayout;
  form->addRow(Utf8("桁ずらし（右端から左へ）："), shiftBox);
  form->addRow(Utf8("ゼロ埋め（最小の桁数）："), fillBox);

  auto* previewGroup = new QGroupBox(Utf8("プレビュー"), &dialog);
  auto* sampleBox = new QComboBox(previewGroup);
  sampleBox->setObjectName(QStringLiteral("sample"));
  for (const SampleValue& sample : kSampleValues) sampleBox->addItem(Utf8(sample.label));
  auto* preview = new digit::M_Degit(previewGroup);
  preview->setObjectName(QStringLiteral("preview"));
  preview->SetUserSet(false);
  preview->SetKeta(keta);
  preview->setFixedSize(preview->size());
  auto* previewLayout = new QHBoxLayout(previewGroup);
  previewLayout->addWidget(new QLabel(Utf8("見本の値："), previewGroup));
  previewLayout->addWidget(sampleBox);
  previewLayout->addStretch();
  previewLayout->addWidget(preview);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(Utf8("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(Utf8("キャンセル"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(zeroGroup);
  layout->addLayout(form);
  layout->addWidget(previewGroup);
  layout->addWidget(buttons);

  // The preview formats like the cell: the format first, then the value, which redraws.
  const qint16 initialZeroMode = zeroMode;
  auto chosenZeroMode = [&] {
    const int id = zeroButtons->checkedId();
    return id >= 0 ? static_cast<qint16>(id) : initialZeroMode;
  };
  auto refresh = [&] {
    preview->SetShift(static_cast<qint16>(shiftBox->value()));
    preview->SetFillZero(static_cast<qint16>(fillBox->value()));
    preview->SetZeroMode(chosenZeroMode());
    const SampleValue& sample = kSampleValues[std::max(sampleBox->currentIndex(), 0)];
    preview->SetValue(sample.emptyText ? QVariant(QString()) : QVariant::fromValue(sample.number));
  };
  QObject::connect(zeroButtons, &QButtonGroup::idClicked, &dialog, refresh);
  QObject::connect(shiftBox, &QSpinBox::valueChanged, &dialog, refresh);
  QObject::connect(fillBox, &QSpinBox::valueChanged, &dialog, refresh);
  QObject::connect(sampleBox, &QComboBox::currentIndexChanged, &dialog, refresh);
  refresh();

  if (dialog.exec() != QDialog::Accepted) return 0;
  zeroMode = chosenZeroMode();
  shift = static_cast<qint16>(shiftBox->value());
  fillZero = static_cast<qint16>(fillBox->value());
  return 1;
}

}  // namespace ZoD4Ori
