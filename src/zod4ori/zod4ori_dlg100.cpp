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

// Runs the modal dialog that edits how a cell shows its digits. Call_dlg100 has the Make functions
// build the controls, and those it reads later are kept as pointers in one Dlg100Controls; its
// lambdas then read them to redraw the preview on each change. The caller's three values are
// written from the same controls once the user accepts. The widgets belong to the dialog, which
// lives on the stack, so the pointers are valid just for that call.
struct ZeroModeChoice {
  // Doubles as the button's id in the group, so checkedId gives the mode back directly; it must
  // not be negative, as -1 means no button is checked.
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
  // When true the preview gets an empty string and `number` is not used.
  bool emptyText;
};
constexpr SampleValue kSampleValues[] = {
    {"120", 120, false}, {"5", 5, false}, {"0", 0, false}, {"-1", -1, false}, {"（空）", 0, true},
};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The dialog's controls that the preview and the result read.
struct Dlg100Controls {
  QButtonGroup* zeroButtons = nullptr;
  QSpinBox* shiftBox = nullptr;
  QSpinBox* fillBox = nullptr;
  QComboBox* sampleBox = nullptr;
  digit::M_Degit* preview = nullptr;
};

// One radio button per zero mode, the current one checked.
QGroupBox* MakeZeroGroup(QDialog& dialog, qint16 zeroMode, Dlg100Controls& controls) {
  auto* zeroGroup = new QGroupBox(Utf8("ゼロの表示"), &dialog);
  auto* zeroLayout = new QVBoxLayout(zeroGroup);
  controls.zeroButtons = new QButtonGroup(&dialog);
  for (const ZeroModeChoice& choice : kZeroModeChoices) {
    auto* button = new QRadioButton(Utf8(choice.text), zeroGroup);
    button->setObjectName(QStringLiteral("zeroMode%1").arg(choice.mode));
    // A mode outside 0 to 3 checks no button, and the group's checkedId is then -1.
    button->setChecked(choice.mode == zeroMode);
    controls.zeroButtons->addButton(button, choice.mode);
    zeroLayout->addWidget(button);
  }
  return zeroGroup;
}

// Shift and zero fill, limited to the cell's positions.
QFormLayout* MakePositionForm(QDialog& dialog, qint16 keta, qint16 shift, qint16 fillZero,
                              Dlg100Controls& controls) {
  // A cell of zero or negative width counts as one position, which keeps the ranges below from
  // turning upside down.
  const int positions = std::max<int>(keta, 1);
  controls.shiftBox = new QSpinBox(&dialog);
  controls.shiftBox->setObjectName(QStringLiteral("shift"));
  // The range must come before the value, because a spin box clamps to its current range. With
  // keta 4 the shift runs from 0 to 3, so a given 6 becomes 3, and OK then returns 3.
  controls.shiftBox->setRange(0, positions - 1);
  controls.shiftBox->setValue(shift);
  controls.shiftBox->setSuffix(Utf8(" 桁"));
  controls.fillBox = new QSpinBox(&dialog);
  controls.fillBox->setObjectName(QStringLiteral("fillZero"));
  controls.fillBox->setRange(0, positions);
  controls.fillBox->setValue(fillZero);
  controls.fillBox->setSuffix(Utf8(" 桁"));
  // Shown in place of the number at the minimum, 0.
  controls.fillBox->setSpecialValueText(Utf8("しない"));
  // It has no parent here; addLayout in Call_dlg100 hands it to the dialog's layout.
  auto* form = new QFormLayout;
  form->addRow(Utf8("桁ずらし（右端から左へ）："), controls.shiftBox);
  form->addRow(Utf8("ゼロ埋め（最小の桁数）："), controls.fillBox);
  return form;
}

// A cell of the same positions showing a chosen sample value.
QGroupBox* MakePreviewGroup(QDialog& dialog, qint16 keta, Dlg100Controls& controls) {
  auto* previewGroup = new QGroupBox(Utf8("プレビュー"), &dialog);
  controls.sampleBox = new QComboBox(previewGroup);
  controls.sampleBox->setObjectName(QStringLiteral("sample"));
  // Entries go in array order, so the box's index is also the index into kSampleValues.
  for (const SampleValue& sample : kSampleValues) controls.sampleBox->addItem(Utf8(sample.label));
  controls.preview = new digit::M_Degit(previewGroup);
  controls.preview->setObjectName(QStringLiteral("preview"));
  controls.preview->SetUserSet(false);
  controls.preview->SetKeta(keta);
  // Taken after SetKeta, so the layout holds the cell at the size it has by then.
  controls.preview->setFixedSize(controls.preview->size());
  auto* previewLayout = new QHBoxLayout(previewGroup);
  previewLayout->addWidget(new QLabel(Utf8("見本の値："), previewGroup));
  previewLayout->addWidget(controls.sampleBox);
  previewLayout->addStretch();
  previewLayout->addWidget(controls.preview);
  return previewGroup;
}

QDialogButtonBox* MakeButtons(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(Utf8("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(Utf8("キャンセル"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

qint32 Call_dlg100(QWidget* owner, qint16 keta, qint16& zeroMode, qint16& shift, qint16& fillZero) {
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("dlg100"));
  dialog.setWindowTitle(Utf8("数字の表示設定"));
  dialog.setModal(true);

  Dlg100Controls controls;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(MakeZeroGroup(dialog, zeroMode, controls));
  layout->addLayout(MakePositionForm(dialog, keta, shift, fillZero, controls));
  layout->addWidget(MakePreviewGroup(dialog, keta, controls));
  layout->addWidget(MakeButtons(dialog));

  // The preview formats like the cell: the format first, then the value, which redraws.
  const qint16 initialZeroMode = zeroMode;
  // Falls back to the mode passed in when no button is checked, so accepting without a choice
  // returns an unknown mode, such as 7, unchanged.
  auto chosenZeroMode = [&] {
    const int id = controls.zeroButtons->checkedId();
    return id >= 0 ? static_cast<qint16>(id) : initialZeroMode;
  };
  auto refresh = [&] {
    controls.preview->SetShift(static_cast<qint16>(controls.shiftBox->value()));
    controls.preview->SetFillZero(static_cast<qint16>(controls.fillBox->value()));
    controls.preview->SetZeroMode(chosenZeroMode());
    // currentIndex is -1 when nothing is selected; the first sample stands in for it.
    const SampleValue& sample = kSampleValues[std::max(controls.sampleBox->currentIndex(), 0)];
    controls.preview->SetValue(sample.emptyText ? QVariant(QString())
                                                : QVariant::fromValue(sample.number));
  };
  QObject::connect(controls.zeroButtons, &QButtonGroup::idClicked, &dialog, refresh);
  QObject::connect(controls.shiftBox, &QSpinBox::valueChanged, &dialog, refresh);
  QObject::connect(controls.fillBox, &QSpinBox::valueChanged, &dialog, refresh);
  QObject::connect(controls.sampleBox, &QComboBox::currentIndexChanged, &dialog, refresh);
  // The initial values were set before the connections existed, so the first drawing has to be
  // asked for.
  refresh();

  if (dialog.exec() != QDialog::Accepted) return 0;
  zeroMode = chosenZeroMode();
  shift = static_cast<qint16>(controls.shiftBox->value());
  fillZero = static_cast<qint16>(controls.fillBox->value());
  return 1;
}

}  // namespace ZoD4Ori
