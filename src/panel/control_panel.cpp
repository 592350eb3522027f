// The control panel's widgets at their pixel places, their looks, keyboard and tooltips.
#include "control_panel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>

#include "platform_ui/fixed_text_font.h"
#include "window_placement.h"

namespace panel {
namespace {

// Faces the layout names, mapped onto installed faces once.
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

void InstallWindowFaces() {
  static const bool installed = [] {
    QFont::insertSubstitutions(kGothic, QStringList{QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(kPGothic, QStringList{QStringLiteral("IPAPGothic")});
    return true;
  }();
  (void)installed;
}

// Point sizes at 96 dots per inch, as pixel sizes so the layout holds on every screen. Every text
// of this window is a fixed caption or digits in the Gothic faces.
QFont Face(const QString& family, int pixelSize, bool bold = false) {
  return platform_ui::FixedTextFont(family, pixelSize, bold);
}

// `look` names the button's rule in the window's one style sheet; empty keeps the platform look.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry,
                        const char* look = nullptr) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(geometry);
  button->setAccessibleName(QString(caption).remove(u'\n'));
  button->setFont(Face(kPGothic, 12));
  if (look != nullptr) button->setProperty("look", QString::fromLatin1(look));
  return button;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry,
                  const char* look = "caption") {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setFont(Face(kPGothic, 12));
  label->setProperty("look", QString::fromLatin1(look));
  return label;
}

// The whole window's looks in one style sheet, parsed once: colours of the layout table.
const QString kWindowStyle = QStringLiteral(
    "#frmCtl, #listFrame, #keypadFrame { background: black; }"
    "QLabel[look=\"caption\"] { color: white; background: transparent; }"
    "QLabel[look=\"value\"] { color: #FFC080; background: black; }"
    "QLabel[look=\"dash\"] { color: #FF8000; background: transparent; }"
    "QLabel[look=\"display\"] { color: #FF8000; background: black; border: 1px solid #404040;"
    " padding-right: 2px; }"
    "#listFrame QListWidget { background: #101010; color: #FF8000; border: 1px solid #606060; }"
    "#listFrame QListWidget::item:selected { background: #FF8000; color: black; }"
    "QPushButton[look=\"yellow\"], QPushButton[look=\"yellowKey\"] { background: #FFFF00;"
    " color: black; border: 1px solid #808000; border-radius: 3px; }"
    "QPushButton[look=\"key\"] { background: #E0E0E0; color: black; border: 1px solid #606060;"
    " border-radius: 3px; }"
    "QPushButton[look=\"yellow\"]:pressed, QPushButton[look=\"yellowKey\"]:pressed"
    " { background: #C0C000; }"
    "QPushButton[look=\"key\"]:pressed { background: #A0A0A0; }"
    "QPushButton[look=\"yellow\"]:disabled { background: #808060; color: #404040; }"
    "QPushButton[look=\"key\"]:disabled { background: #8A8A8A; color: #505050; }"
    "QPushButton[look=\"yellowKey\"]:disabled { background: #808060; color: #404040; }"
    "#listFrame QListWidget:disabled { background: #101010; color: #704018;"
    " border: 1px solid #383838; }"
    "#listFrame QListWidget::item:selected:disabled { background: #704018; color: black; }"
    "QLabel[look=\"display\"]:disabled { color: #704018; }"
    "QPushButton[look=\"green\"] { background: #00C000; color: black; border: 1px solid #006000; }"
    "QPushButton[look=\"green\"]:pressed { background: #008000; }"
    "QPushButton[look=\"green\"]:disabled { background: #6A806A; color: #404040; }"
    "QPushButton[look^=\"backlight\"] { background: #E0E0E0; border: 2px outset #F0F0F0;"
    " font-weight: bold; }"
    "QPushButton[look^=\"backlight\"]:checked { background: #B0B0B0; border: 2px inset #808080; }"
    "QPushButton[look=\"backlightOff\"] { color: black; }"
    "QPushButton[look=\"backlightOn1\"] { color: red; }"
    "QPushButton[look=\"backlightOn2\"] { color: blue; }"
    "#grpM_Tape { background: #969696; color: #FFFF00; border: 1px solid #505050;"
    " margin-top: 6px; }"
    "#grpM_Tape::title { subcontrol-origin: margin; left: 4px; padding: 0 2px; color: #FFFF00;"
    " background: #969696; }"
    "#grpBacklight { background: black; color: white; border: 1px solid #606060;"
    " margin-top: 6px; }"
    "#grpBacklight::title { subcontrol-origin: margin; left: 4px; padding: 0 2px; color: white; }"
    "#scrollGroup { background: black; border: 1px solid #606060; }"
    "#scrollGroup QCheckBox { color: white; }"
    "#scrollGroup QCheckBox:disabled { color: #808080; }"
    // The tick box drawn in full: the platform's box takes the caption's white for the tick.
    "#scrollGroup QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid #C0C0C0;"
    " background: white; }"
    "#scrollGroup QCheckBox::indicator:checked { background: #FF8000;"
    " border: 1px solid white; image: none; }"
    "#scrollGroup QCheckBox::indicator:disabled { background: #606060; }");

// Digit keys 7 8 9 / 4 5 6 / 1 2 3 / 0, in the keypad frame's own pixels.
QRect DigitKeyRect(int digit) {
  if (digit == 0) return {4, 124, 30, 27};
  const int row = 2 - (digit - 1) / 3;
  const int column = (digit - 1) % 3;
  return {4 + column * 32, 40 + row * 28, 30, 26};
}

}  // namespace

FrmCtl::FrmCtl(ControlPanelLogic& logic, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      logic_(logic) {
  InstallWindowFaces();
  setWindowTitle(QStringLiteral("集中操作盤"));
  setObjectName(QStringLiteral("frmCtl"));
  setFixedSize(kControlPanelSize);
  setStyleSheet(kWindowStyle);
  setAttribute(Qt::WA_StyledBackground);

  // The keypad frame first, so the list frame lies above it at start-up.
  BuildKeypadFrame();
  BuildListFrame();
  BuildButtons();
  BuildGroups();
  BuildShortcuts();
  focusRing_ = new FocusRing(*this);

  SetTabOrder();
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(true);

  connect(&logic_, &ControlPanelLogic::StateChanged, this, &FrmCtl::ShowState);
  ShowState();
}

void FrmCtl::SetTabOrder() {
  // Entry, stepping, tape, backlight, scroll, options; the lists once they are built.
  QList<QWidget*> order;
  if (listControlsBuilt_) {
    for (QListWidget* list : routeLists_) order << list;
    for (QListWidget* list : sectionLists_) order << list;
    order << resetButtons_[0];
  }
  for (int key : {kKeyRoute, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, kKeySection})
    order << keys_[size_t(key)];
  order << resetButtons_[1] << displayClear_ << stepButtons_[0] << stepButtons_[1];
  for (QPushButton* button : tapeButtons_) order << button;
  for (QPushButton* button : backlightButtons_) order << button;
  order << speedBar_ << intervalBar_ << lateNight_ << optionsButton_ << versionButton_;
  // The chain is laid from the window itself, which takes Tab focus only meanwhile: lists built
  // late then come first, and the window's activation focuses them, as when built with it.
  const Qt::FocusPolicy ownPolicy = focusPolicy();
  setFocusPolicy(Qt::TabFocus);
  setTabOrder(this, order.first());
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  setFocusPolicy(ownPolicy);
}

void FrmCtl::BuildListFrame() {
  auto* frame = new QFrame(this);
  frame->setGeometry(2, -4, 133, 175);
  frame->setObjectName(QStringLiteral("listFrame"));
  frame->installEventFilter(this);
  frames_[0] = frame;
}

void FrmCtl::BuildListFrameControls() {
  if (listControlsBuilt_) return;
  listControlsBuilt_ = true;
  QFrame* frame = frames_[0];
  auto* title = MakeLabel(frame, QStringLiteral("系統設定"), {4, 6, 125, 14});
  title->setFont(Face(kPGothic, 12, true));
  MakeLabel(frame, QStringLiteral("系　統"), {4, 22, 60, 13});
  MakeLabel(frame, QStringLiteral("区間"), {4, 96, 40, 13});

  auto makeList = [frame](int x, int y) {
    auto* list = new QListWidget(frame);
    list->setGeometry(x, y, 24, 56);
    list->setFont(Face(kGothic, 12, true));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Ten one-digit items of one face are all the same size: the first one's is not asked again.
    list->setUniformItemSizes(true);
    for (int digit = 0; digit <= 9; ++digit) {
      auto* item = new QListWidgetItem(QString::number(digit), list);
      item->setTextAlignment(Qt::AlignCenter);
    }
    // No current item, set as the view's own choice: otherwise keyboard focus arriving with the
    // window's activation makes the first digit current, which reads as the user picking it.
    list->setCurrentIndex(QModelIndex());
    list->clearSelection();
    return list;
  };
  for (int i = 0; i < kRouteListCount; ++i) {
    routeLists_[size_t(i)] = makeList(4 + i * 25, 36);
    routeLists_[size_t(i)]->setAccessibleName(QStringLiteral("系統 %1桁目").arg(i + 1));
    connect(routeLists_[size_t(i)], &QListWidget::currentRowChanged, this,
            [this, i](int row) { logic_.SelectRouteDigit(i, row); });
  }
  for (int i = 0; i < kSectionListCount; ++i) {
    sectionLists_[size_t(i)] = makeList(4 + i * 25, 110);
    sectionLists_[size_t(i)]->setAccessibleName(QStringLiteral("区間 %1桁目").arg(i + 1));
    connect(sectionLists_[size_t(i)], &QListWidget::currentRowChanged, this,
            [this, i](int row) { logic_.SelectSectionDigit(i, row); });
  }
  resetButtons_[0] = MakeButton(frame, QStringLiteral("リセット"), {80, 110, 49, 56}, "yellow");
  resetButtons_[0]->setToolTip(QStringLiteral("系統と区間を設定します"));
  resetButtons_[0]->setAutoDefault(true);
  connect(resetButtons_[0], &QPushButton::clicked, this, [this] { logic_.Reset(0); });

  SetTabOrder();
  ShowListState();
}

QListWidget* FrmCtl::RouteList(int list) {
  BuildListFrameControls();
  return routeLists_[size_t(list)];
}

QListWidget* FrmCtl::SectionList(int list) {
  BuildListFrameControls();
  return sectionLists_[size_t(list)];
}

QPushButton* FrmCtl::ResetButton(int frame) {
  if (frame == 0) BuildListFrameControls();
  return resetButtons_[size_t(frame)];
}

void FrmCtl::BuildKeypadFrame() {
  auto* frame = new QFrame(this);
  frame->setGeometry(2, -4, 133, 175);
  frame->setObjectName(QStringLiteral("keypadFrame"));
  frame->installEventFilter(this);
  frames_[1] = frame;

  routeDisplay_ = new QLabel(frame);
  routeDisplay_->setGeometry(4, 10, 68, 24);
  routeDisplay_->setAccessibleName(QStringLiteral("系統番号"));
  sectionDisplay_ = new QLabel(frame);
  sectionDisplay_->setGeometry(84, 10, 46, 24);
  sectionDisplay_->setAccessibleName(QStringLiteral("区間番号"));
  for (QLabel* label : {routeDisplay_, sectionDisplay_}) {
    label->setFont(Face(kGothic, 19));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setProperty("look", QStringLiteral("display"));
  }
  auto* dash = MakeLabel(frame, QStringLiteral("-"), {72, 10, 12, 24}, "dash");
  dash->setFont(Face(kGothic, 19));
  dash->setAlignment(Qt::AlignCenter);

  for (int digit = 0; digit <= 9; ++digit) {
    QPushButton* key = MakeButton(frame, QString::number(digit), DigitKeyRect(digit), "key");
    key->setFont(Face(kPGothic, 21, true));
    key->setToolTip(QStringLiteral("キー %1").arg(digit));
    keys_[size_t(digit)] = key;
  }
  keys_[kKeyRoute] = MakeButton(frame, QStringLiteral("系統"), {100, 40, 30, 26}, "yellowKey");
  keys_[kKeyRoute]->setToolTip(QStringLiteral("系統番号を入力します"));
  keys_[kKeySection] = MakeButton(frame, QStringLiteral("区間"), {100, 68, 30, 26}, "yellowKey");
  keys_[kKeySection]->setToolTip(QStringLiteral("区間番号を入力します"));
  for (int key : {kKeyRoute, kKeySection}) keys_[size_t(key)]->setFont(Face(kPGothic, 11));
  for (int key = 0; key <= kKeySection; ++key) {
    connect(keys_[size_t(key)], &QPushButton::clicked, this, [this, key] { logic_.PressKey(key); });
  }
  resetButtons_[1] = MakeButton(frame, QStringLiteral("リセット"), {36, 124, 94, 27}, "yellow");
  resetButtons_[1]->setToolTip(QStringLiteral("系統と区間を設定します (Enter)"));
  connect(resetButtons_[1], &QPushButton::clicked, this, [this] { logic_.Reset(1); });
}

void FrmCtl::BuildButtons() {
  displayClear_ = MakeButton(this, QStringLiteral("表示消去"), {142, 5, 85, 25});
  displayClear_->setCheckable(true);
  displayClear_->setToolTip(QStringLiteral("表示を消去します。もう一度押すと戻ります"));
  connect(displayClear_, &QPushButton::toggled, this,
          [this](bool pressed) { logic_.SetDisplayCleared(pressed); });

  stepButtons_[0] = MakeButton(this, QStringLiteral("データ\n戻し"), {138, 33, 43, 50}, "yellow");
  stepButtons_[0]->setToolTip(QStringLiteral("一つ前の停留所へ戻します"));
  stepButtons_[1] = MakeButton(this, QStringLiteral("データ\n送り"), {182, 33, 46, 50}, "yellow");
  stepButtons_[1]->setToolTip(QStringLiteral("次の停留所へ送ります"));
  for (int direction : {0, 1}) {
    connect(stepButtons_[size_t(direction)], &QPushButton::clicked, this,
            [this, direction] { logic_.StepStop(direction); });
  }

  optionsButton_ = MakeButton(this, QStringLiteral("設定..."), {230, 150, 56, 20});
  optionsButton_->setToolTip(QStringLiteral("オプションを設定します"));
  connect(optionsButton_, &QPushButton::clicked, this, [this] { logic_.ShowOptions(); });
  versionButton_ = MakeButton(this, QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), {286, 150, 58, 20});
  versionButton_->setToolTip(QStringLiteral("バージョン情報を表示します"));
  connect(versionButton_, &QPushButton::clicked, this,
          [this] { logic_.ShowVersion(modelName_, QDate::currentDate().year()); });
}

void FrmCtl::BuildGroups() {
  // Each group takes its font before its title, which it measures at once: a title in the
  // application's font would set up that font's faces at start-up for nothing.
  tapeGroup_ = new QGroupBox(this);
  tapeGroup_->setObjectName(QStringLiteral("grpM_Tape"));
  tapeGroup_->setGeometry(139, 84, 86, 85);
  tapeGroup_->setFont(Face(kPGothic, 11));
  tapeGroup_->setTitle(QStringLiteral("音合使用不可"));
  const std::array<QString, 4> tapeCaptions{QStringLiteral("戻し"), QStringLiteral("送り"),
                                            QStringLiteral("■"), QStringLiteral("調整")};
  const std::array<QRect, 4> tapePlaces{QRect(4, 16, 38, 32), QRect(44, 16, 38, 32),
                                        QRect(4, 51, 38, 29), QRect(44, 51, 38, 29)};
  for (size_t i = 0; i < 4; ++i) {
    tapeButtons_[i] =
        MakeButton(tapeGroup_, tapeCaptions[i], tapePlaces[i], i < 2 ? "green" : nullptr);
  }
  tapeButtons_[0]->setToolTip(QStringLiteral("前の放送"));
  tapeButtons_[1]->setToolTip(QStringLiteral("次の放送"));
  tapeButtons_[2]->setToolTip(QStringLiteral("放送を止めます"));
  tapeButtons_[3]->setToolTip(QStringLiteral("音声の調節"));
  connect(tapeButtons_[0], &QPushButton::clicked, this, [this] { logic_.TapeBackButton(); });
  connect(tapeButtons_[1], &QPushButton::clicked, this, [this] { logic_.TapeNextButton(); });
  connect(tapeButtons_[2], &QPushButton::clicked, this, [this] { logic_.TapeStopButton(); });
  connect(tapeButtons_[3], &QPushButton::clicked, this, [this] { logic_.TapeAdjustButton(); });

  backlightGroup_ = new QGroupBox(this);
  backlightGroup_->setObjectName(QStringLiteral("grpBacklight"));
  backlightGroup_->setGeometry(231, 4, 113, 48);
  backlightGroup_->setFont(Face(kPGothic, 11));
  backlightGroup_->setTitle(QStringLiteral("バックライト"));
  const std::array<QString, 3> backlightCaptions{QStringLiteral("OFF"), QStringLiteral("ON1"),
                                                 QStringLiteral("ON2")};
  // Captions in black, red and blue.
  const std::array<const char*, 3> looks{"backlightOff", "backlightOn1", "backlightOn2"};
  for (size_t i = 0; i < 3; ++i) {
    QPushButton* button = MakeButton(backlightGroup_, backlightCaptions[i],
                                     QRect(5 + int(i) * 35, 16, 33, 26), looks[i]);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setToolTip(QStringLiteral("バックライト %1").arg(backlightCaptions[i]));
    const auto state = static_cast<qint16>(i);
    connect(button, &QPushButton::clicked, this, [this, state] { logic_.SelectBacklight(state); });
    backlightButtons_[i] = button;
  }

  scrollGroup_ = new QFrame(this);
  scrollGroup_->setObjectName(QStringLiteral("scrollGroup"));
  scrollGroup_->setGeometry(230, 52, 115, 94);
  MakeLabel(scrollGroup_, QStringLiteral("ｽｸﾛｰﾙ速度"), {4, 3, 70, 14});
  MakeLabel(scrollGroup_, QStringLiteral("ｽｸﾛｰﾙ間隔"), {4, 37, 70, 14});
  speedLabel_ = MakeLabel(scrollGroup_, QStringLiteral("1"), {72, 3, 38, 14}, "value");
  intervalLabel_ = MakeLabel(scrollGroup_, QStringLiteral("0"), {72, 37, 38, 14}, "value");
  for (QLabel* label : {speedLabel_, intervalLabel_}) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Both bars grow to the left: the slowest scroll and the longest pause are at the left end.
  speedBar_ = new ReversedScrollBar(kSpeedMinimum, kSpeedMaximum, scrollGroup_);
  speedBar_->setGeometry(4, 18, 107, 16);
  speedBar_->setPageStep(100);
  speedBar_->setToolTip(QStringLiteral("停名のスクロール速度"));
  speedBar_->setAccessibleName(QStringLiteral("ｽｸﾛｰﾙ速度"));
  intervalBar_ = new ReversedScrollBar(kIntervalMinimum, kIntervalMaximum, scrollGroup_);
  intervalBar_->setGeometry(4, 52, 107, 16);
  intervalBar_->setPageStep(100);
  intervalBar_->setToolTip(QStringLiteral("スクロール開始までの間隔（ミリ秒）"));
  intervalBar_->setAccessibleName(QStringLiteral("ｽｸﾛｰﾙ間隔"));
  connect(speedBar_, &ReversedScrollBar::ValueChanged, this,
          [this](int v) { logic_.SetSpeedBar(v); });
  connect(intervalBar_, &ReversedScrollBar::ValueChanged, this,
          [this](int v) { logic_.SetIntervalBar(v); });
  lateNight_ = new QCheckBox(QStringLiteral("深夜料金"), scrollGroup_);
  lateNight_->setGeometry(4, 72, 100, 18);
  lateNight_->setFont(Face(kPGothic, 12));
  lateNight_->setAccessibleName(QStringLiteral("深夜料金"));
  lateNight_->setToolTip(QStringLiteral("運賃を深夜料金（2倍）で表示します"));
  connect(lateNight_, &QCheckBox::toggled, this, [this](bool on) { logic_.SetLateNightFare(on); });
}

void FrmCtl::BuildShortcuts() {
  // The panel window hands every key it does not take itself to these shortcuts, so the same keys
  // work from either window.
  auto bind = [this](const QKeySequence& keys, const std::function<void()>& action) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, action);
    return shortcut;
  };
  // The keypad's keys act only while its frame is in front; otherwise digits reach the lists.
  auto keypad = [this, &bind](const QKeySequence& keys, QAbstractButton* button) {
    keypadShortcuts_.push_back(bind(keys, [this, button] { PressIfUsable(button); }));
  };
  for (int digit = 0; digit <= 9; ++digit) {
    keypad(QKeySequence(Qt::Key_0 + digit), keys_[size_t(digit)]);
    keypad(QKeySequence(Qt::KeypadModifier | (Qt::Key_0 + digit)), keys_[size_t(digit)]);
  }
  // Enter: the keypad's "リセット" while it is in front, else the focused button.
  const auto enter = [this] {
    if (logic_.state().frontFrame == 1) {
      PressIfUsable(resetButtons_[1]);
    } else if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
      PressIfUsable(button);
    }
  };
  bind(QKeySequence(Qt::Key_Return), enter);
  bind(QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), enter);

  // Every other key presses its control exactly as a click does, and says so in its tooltip.
  struct ControlKeys {
    QAbstractButton* control;
    std::vector<Qt::Key> keys;
    const char* shown;  // as the tooltip and the documentation write the keys
    bool keypadOnly;
  };
  const ControlKeys table[] = {
      {keys_[kKeyRoute], {Qt::Key_F1}, "F1", true},
      {keys_[kKeySection], {Qt::Key_F2}, "F2", true},
      {stepButtons_[1], {Qt::Key_Right, Qt::Key_PageDown}, "→ / PageDown", false},
      {stepButtons_[0], {Qt::Key_Left, Qt::Key_PageUp}, "← / PageUp", false},
      {displayClear_, {Qt::Key_Delete}, "Delete", false},
      {lateNight_, {Qt::Key_F3}, "F3", false},
      {tapeButtons_[0], {Qt::Key_F5}, "F5", false},
      {tapeButtons_[1], {Qt::Key_F6}, "F6", false},
      {tapeButtons_[2], {Qt::Key_F7}, "F7", false},
      {backlightButtons_[0], {Qt::Key_F8}, "F8", false},
      {backlightButtons_[1], {Qt::Key_F9}, "F9", false},
      {backlightButtons_[2], {Qt::Key_F10}, "F10", false},
  };
  for (const ControlKeys& entry : table) {
    QAbstractButton* control = entry.control;
    for (Qt::Key key : entry.keys) {
      if (entry.keypadOnly) {
        keypad(QKeySequence(key), control);
      } else {
        bind(QKeySequence(key), [this, control] { PressIfUsable(control); });
      }
    }
    control->setToolTip(
        QStringLiteral("%1 (%2)").arg(control->toolTip(), QString::fromUtf8(entry.shown)));
  }
  // Quitting by key asks the quit question, as closing the window does.
  bind(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
}

void FrmCtl::PressIfUsable(QAbstractButton* button) {
  if (button->isEnabled() && button->isVisibleTo(this)) button->click();
}

bool FrmCtl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int frame : {0, 1}) {
      if (watched == frames_[size_t(frame)]) {
        logic_.SetCtlEntry(frame);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FrmCtl::closeEvent(QCloseEvent* event) {
  // Closing is quitting: the question decides, and on Yes the program ends inside the request.
  event->ignore();
  logic_.RequestQuit();
}

void FrmCtl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Widened for the ticket preview near the screen's right edge, the window moves left so the
  // preview shows.
  if (isVisible() && event->size().width() > event->oldSize().width()) KeepFrameOnScreen(*this);
}

void FrmCtl::Open(const QString& modelName) {
  modelName_ = modelName;
  logic_.Open(modelName);
  // The keys' outline: a rounded rectangle from (2, 2) to (28, 25) with 2 × 2 corner ellipses.
  QPainterPath outline;
  outline.addRoundedRect(QRectF(2, 2, 26, 23), 1, 1);
  const QRegion shape(outline.toFillPolygon().toPolygon());
  for (QPushButton* key : keys_) key->setMask(shape);
}

void FrmCtl::ShowState() {
  const ControlPanelState& s = logic_.state();
  frames_[size_t(s.frontFrame)]->raise();
  frames_[size_t(1 - s.frontFrame)]->stackUnder(frames_[size_t(s.frontFrame)]);
  // The frame behind is covered whole: hidden, so neither Tab nor a key reaches its controls.
  if (s.frontFrame == 0 && !entryFramesHeld_) BuildListFrameControls();
  frames_[size_t(s.frontFrame)]->setVisible(!entryFramesHeld_);
  frames_[size_t(1 - s.frontFrame)]->hide();
  for (QFrame* frame : frames_) frame->setEnabled(s.entryEnabled);
  ShowListState();
  routeDisplay_->setText(s.routeDisplay);
  sectionDisplay_->setText(s.sectionDisplay);
  for (QPushButton* button : stepButtons_) button->setEnabled(s.stepEnabled);
  displayClear_->setEnabled(s.displayClearEnabled);
  {
    const QSignalBlocker block(displayClear_);
    displayClear_->setChecked(s.displayCleared);
  }
  tapeGroup_->setTitle(s.tapeCaption);
  tapeGroup_->setEnabled(s.tapeGroupEnabled);
  for (QPushButton* button : tapeButtons_) button->setEnabled(s.tapeButtonsEnabled);
  scrollGroup_->setEnabled(s.scrollGroupEnabled);
  {
    const QSignalBlocker blockSpeed(speedBar_);
    const QSignalBlocker blockInterval(intervalBar_);
    speedBar_->SetValue(s.speed);
    intervalBar_->SetValue(s.interval);
  }
  speedLabel_->setText(s.speedLabel);
  intervalLabel_->setText(s.intervalLabel);
  {
    const QSignalBlocker block(lateNight_);
    lateNight_->setChecked(s.lateNightFare);
  }
  backlightButtons_[size_t(s.backlight)]->setChecked(true);
  for (QShortcut* shortcut : keypadShortcuts_) shortcut->setEnabled(s.frontFrame == 1);
  // Raising the front frame must not put it over the focus frame.
  if (focusRing_ != nullptr) focusRing_->raise();
}

void FrmCtl::ShowListState() {
  if (!listControlsBuilt_) return;
  const ControlPanelState& s = logic_.state();
  for (int i = 0; i < kRouteListCount; ++i) {
    const QSignalBlocker block(routeLists_[size_t(i)]);
    routeLists_[size_t(i)]->setCurrentRow(s.routeLists[size_t(i)]);
  }
  for (int i = 0; i < kSectionListCount; ++i) {
    const QSignalBlocker block(sectionLists_[size_t(i)]);
    sectionLists_[size_t(i)]->setCurrentRow(s.sectionLists[size_t(i)]);
  }
}

void FrmCtl::HoldEntryFrames(bool held) {
  if (held == entryFramesHeld_) return;
  entryFramesHeld_ = held;
  if (held) focusBeforeHold_ = focusWidget();
  ShowState();
  // Activated while held, the window put its focus on a control outside the frames; it goes to
  // the first control of the order, as an activation with the frames shown puts it.
  if (QWidget* given = focusWidget(); !held && given != nullptr && given != focusBeforeHold_) {
    for (QWidget* widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
      if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()) {
        widget->setFocus(Qt::TabFocusReason);
        break;
      }
    }
  }
}

void FrmCtl::MountTicketPreview(QWidget* toggle, QWidget* pane) {
  if (toggle != nullptr) {
    if (toggle->accessibleName().isEmpty())
      toggle->setAccessibleName(QStringLiteral("整理券プレビュー"));
    toggle->setParent(this);
    toggle->setFont(Face(kPGothic, 12));
    toggle->move(329, 3);
    toggle->show();
  }
  // The pane's owner shows it while the preview is open.
  if (pane != nullptr) {
    for (QComboBox* list : pane->findChildren<QComboBox*>()) {
      if (list->accessibleName().isEmpty()) list->setAccessibleName(QStringLiteral("会社"));
    }
    const bool shown = !pane->isHidden();
    pane->setParent(this);
    pane->move(359, 0);
    pane->setVisible(shown);
  }
}

}  // namespace panel
