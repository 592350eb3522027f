// Layout and values of the voice adjustment dialog.
#include "speech_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace sound {
namespace {

// A slider with its value shown beside it.
QSlider* AddSlider(QFormLayout* form, const QString& label, int low, int high, int step) {
  // The row, slider and label are created without a parent; adding them to the layouts hands them
  // over to the dialog, which deletes them.
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setRange(low, high);
  slider->setPageStep(step);
  slider->setMinimumWidth(200);
  auto* value = new QLabel;
  value->setMinimumWidth(32);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Set by hand because valueChanged fires only on a change: a slider already standing at `low`
  // gets no signal when the same value is set, and its label would stay blank.
  value->setNum(low);
  QObject::connect(slider, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
  layout->addWidget(slider);
  layout->addWidget(value);
  form->addRow(label, row);
  return slider;
}

}  // namespace

SpeechAdjustDialog::SpeechAdjustDialog(QWidget* owner, const QString& title,
                                       const VoiceSettings& settings)
    : QDialog(owner) {
  setWindowTitle(title);
  auto* form = new QFormLayout;
  rate_ =
      AddSlider(form, QStringLiteral("速さ"), VoiceSettings::kMinRate, VoiceSettings::kMaxRate, 20);
  pitch_ = AddSlider(form, QStringLiteral("高さ"), VoiceSettings::kMinPitch,
                     VoiceSettings::kMaxPitch, 10);
  volume_ = AddSlider(form, QStringLiteral("音量"), VoiceSettings::kMinVolume,
                      VoiceSettings::kMaxVolume, 20);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  // ActionRole neither accepts nor rejects, so pressing it leaves the dialog open for further
  // trials.
  QPushButton* preview = buttons->addButton(QStringLiteral("試聴"), QDialogButtonBox::ActionRole);
  preview->setObjectName(QStringLiteral("preview"));
  // The sliders are read at the moment of the click, so the trial carries their current positions,
  // saved or not.
  connect(preview, &QPushButton::clicked, this, [this] { emit PreviewRequested(voiceSettings()); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Set last, once the sliders and their labels are connected, so each label follows its value.
  // QSlider keeps values within its range: a rate of 500 would show as 450.
  setVoiceSettings(settings);
}

// The order must match the fields of VoiceSettings: rate, pitch, volume.
VoiceSettings SpeechAdjustDialog::voiceSettings() const {
  return {rate_->value(), pitch_->value(), volume_->value()};
}

void SpeechAdjustDialog::setVoiceSettings(const VoiceSettings& settings) {
  rate_->setValue(settings.rate);
  pitch_->setValue(settings.pitch);
  volume_->setValue(settings.volume);
}

}  // namespace sound
