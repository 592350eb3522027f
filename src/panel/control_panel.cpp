// The control panel's entry, buttons and their actions.
#include "control_panel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "panel_window.h"

namespace panel {

ControlPanel::ControlPanel(QWidget* parent)
    : QWidget(parent, Qt::Window),
      routeDisplay_(new QLineEdit(this)),
      sectionDisplay_(new QLineEdit(this)),
      resetButton_(new QPushButton(QStringLiteral("リセット"), this)),
      backButton_(new QPushButton(QStringLiteral("データ戻し"), this)),
      forwardButton_(new QPushButton(QStringLiteral("データ送り"), this)),
      lateNightFare_(new QCheckBox(QStringLiteral("深夜料金"), this)) {
  setWindowTitle(ModelName() + QStringLiteral(" 集中操作盤"));

  // The route takes up to five digits and the section three, as on the keypad.
  routeDisplay_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
  sectionDisplay_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
  routeDisplay_->setPlaceholderText(QStringLiteral("12"));
  sectionDisplay_->setPlaceholderText(QStringLiteral("1"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("系統"), this), 0, 0);
  grid->addWidget(routeDisplay_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("区間"), this), 1, 0);
  grid->addWidget(sectionDisplay_, 1, 1);
  grid->addWidget(resetButton_, 0, 2, 2, 1);
  grid->addWidget(backButton_, 2, 0, 1, 2);
  grid->addWidget(forwardButton_, 2, 2);
  grid->addWidget(lateNightFare_, 3, 0, 1, 3);
  resetButton_->setMinimumHeight(48);

  // Stepping is possible once a route has been set.
  backButton_->setEnabled(false);
  forwardButton_->setEnabled(false);

  connect(resetButton_, &QPushButton::clicked, this, [this] {
    if (onSetRoute) onSetRoute(1);
  });
  connect(routeDisplay_, &QLineEdit::returnPressed, resetButton_, &QPushButton::click);
  connect(sectionDisplay_, &QLineEdit::returnPressed, resetButton_, &QPushButton::click);
  connect(backButton_, &QPushButton::clicked, this, [this] {
    if (onStepStop) onStepStop(0);
  });
  connect(forwardButton_, &QPushButton::clicked, this, [this] {
    if (onStepStop) onStepStop(1);
  });
}

bool ControlPanel::LateNightFare() const { return lateNightFare_->isChecked(); }

QString ControlPanel::RouteEntryText(int) { return routeDisplay_->text(); }

QString ControlPanel::SectionEntryText(int) { return sectionDisplay_->text(); }

void ControlPanel::EnableStepControls() {
  backButton_->setEnabled(true);
  forwardButton_->setEnabled(true);
}

void ControlPanel::closeEvent(QCloseEvent* event) {
  event->accept();
  if (onQuit) onQuit();
}

}  // namespace panel
