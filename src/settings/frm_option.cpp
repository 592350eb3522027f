// The options dialog: six pages of controls that hold the settings, their enabling rules, the
// choosers, and the option records of the settings file into and out of the controls.
#include "settings/frm_option.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "controls/digit/m_degit.h"
#include "platform_ui/message_box.h"
#include "settings/color_button.h"

namespace settings {

namespace {

// Builds the options dialog in code and carries settings between an Options record and the
// controls. Controls that hold settings have object names such as Text2(0), which the constructor
// matches with the control names in SettingFields; GetOptionInfo and SetOptionInfo then walk the
// fields through that map. A change in a control refreshes the working copy controls_ and runs the
// enabling rules. ShowModal loads the live options, and OK checks the texts, writes the options
// back and passes them to the panel. The pages must be built before the map is filled, and the map
// before the controls are read.
QString Indexed(const char* name, int index) {
  return QString::fromLatin1(name) + u'(' + QString::number(index) + u')';
}

// Description and pattern pairs, each piece ended by a NUL, and one more NUL to close the list.
QString FilterList(std::initializer_list<std::pair<const char*, const char*>> filters) {
  // For the pairs A, *.a and B, *.b the result is A, NUL, *.a, NUL, B, NUL, *.b, NUL, NUL. Each
  // NUL is appended as a QChar, since a C string would end at it.
  QString list;
  for (const auto& [description, pattern] : filters) {
    list +=
        QString::fromUtf8(description) + QChar(u'\0') + QString::fromUtf8(pattern) + QChar(u'\0');
  }
  return list + QChar(u'\0');
}

const QString& SoundFilter() {
  // Built at the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const QString filter = FilterList({{"Waveサウンド(*.wav)", "*.wav"},
                                            {"MP3サウンド(*.mp3)", "*.mp3"},
                                            {"MIDIシーケンス(*.mid)", "*.mid"}});
  return filter;
}

const QString& PictureFilter() {
  static const QString filter = FilterList({{"ビットマップ(*.bmp)", "*.bmp"},
                                            {"GIF画像(*.gif)", "*.gif"},
                                            {"JPEG画像(*.jpg)", "*.jpg"}});
  return filter;
}

struct StylePrefix {
  const char* prefix;  // UTF-8
  int number;
};
// Combo2 is filled in this order and combo boxes are read by index, so moving an entry would
// change what a saved index means. The array's size is fixed by kSeiriNumStyles: too few entries
// would still compile and leave null prefixes at the end.
constexpr StylePrefix kStylePrefixes[kSeiriNumStyles] = {
    {"1,2,3...", 84},           {"0,1,2...", 83},           {"「なし」、1,2...", 83},
    {"「なし」、2,3...", 84},   {"「無券」、1,2...", 83},   {"「無券」、2,3...", 84},
    {"「券なし」、1,2...", 83}, {"「券なし」、2,3...", 84}, {"「券無し」、1,2...", 83},
    {"「券無し」、2,3...", 84}, {"(無地)、1,2...", 83},     {"(無地)、2,3...", 84},
};

// Combo3 is filled in this order, so the same holds here: entries keep their places, and a missing
// one would be a null caption.
constexpr const char* kChimeiFontItems[kChimeiFontModes] = {
    "ゴシック体", "明朝体", "漢字はゴシック、それ以外は明朝", "漢字は明朝、それ以外はゴシック",
    "英数字はゴシック、それ以外は明朝"};

// The page buttons' captions; their full-width spaces break them into lines.
constexpr const char* kPageCaptions[6] = {"運賃データと　放送用データ",
                                          "パネルと整理券番号表示",
                                          "デジタル部品と情報用数字",
                                          "停名の設定",
                                          "サウンド",
                                          "　　整理券　　　プレビュー"};

// Splits at the full-width space U+3000. Leading and repeated spaces give empty parts, which are
// dropped, so the last page's caption becomes the two lines 整理券 and プレビュー.
QString PageButtonText(const QString& caption) {
  QStringList lines = caption.split(QChar(0x3000), Qt::SkipEmptyParts);
  // A caption without gaps is broken after its "と", as a narrow button wraps it.
  if (lines.size() == 1 && lines[0].size() > 7) {
    // パネルと整理券番号表示 has 11 characters with と at index 3, so after is 4 and the lines are パネルと and
    // 整理券番号表示. Without a と, indexOf gives -1 and after is 0, which leaves the caption whole. A と
    // at the very end is left alone too, as the second line would be empty.
    const qsizetype after = lines[0].indexOf(u'と') + 1;
    if (after > 0 && after < lines[0].size()) lines = {lines[0].left(after), lines[0].mid(after)};
  }
  return lines.join(u'\n');
}

// A long option caption broken into lines after a "、" or before a "（" once a line is long enough,
// as the caption wraps in its box; the text stays the same apart from the line breaks.
QString BrokenCaption(const QString& caption, qsizetype lineLength = 30) {
  QString out;
  // An index into out, not into caption, because out also holds the inserted breaks. A break is
  // allowed from half of lineLength on, which is 15 characters by default. The step sound's long
  // caption shows both cases: its first line ends with the 、 as the 28th character, and the next
  // one has exactly 15 characters before the （, so it breaks there as well.
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption[i];
    if (c == u'（' && out.size() - lineStart >= lineLength / 2) {
      out += u'\n';
      lineStart = out.size();
    }
    out += c;
    // The 、 itself already counts here, as it has just been added. The last test keeps a caption
    // that ends in 、 from gaining an empty line.
    if (c == u'、' && out.size() - lineStart >= lineLength / 2 && i + 1 < caption.size()) {
      out += u'\n';
      lineStart = out.size();
    }
  }
  return out;
}

qint16 CheckValue(const QCheckBox* box) {
  switch (box->checkState()) {
    case Qt::Checked:
      return kCheckOn;
    case Qt::PartiallyChecked:
      return kCheckGreyed;
    default:
      return kCheckOff;
  }
}

// The greyed state is only ever set from a stored value; a click leaves it for good.
void SetCheckValue(QCheckBox* box, qint16 value) {
  // Set from the value each time, so a box that was greyed before does not stay tri-state when an
  // on or off value is loaded. A value that is neither on nor greyed ends as unchecked.
  box->setTristate(value == kCheckGreyed);
  box->setCheckState(value == kCheckOn       ? Qt::Checked
                     : value == kCheckGreyed ? Qt::PartiallyChecked
                                             : Qt::Unchecked);
}

// A stored choice field: any non-zero value selects the button; 0 clears it if it was selected,
// which can leave its group with no button on.
void SetOptionButton(QAbstractButton* button, qint16 stored) {
  if (stored != 0) {
    button->setChecked(true);
    return;
  }
  // Already off, so the group and its exclusivity need not be touched.
  if (!button->isChecked()) return;
  QButtonGroup* group = button->group();
  // An exclusive group does not let its checked button be switched off, so exclusivity is lifted
  // for just this change and then put back.
  if (group) group->setExclusive(false);
  button->setChecked(false);
  if (group) group->setExclusive(true);
}

template <class Choice>
Choice ChoiceOf(const QButtonGroup* group) {
  return static_cast<Choice>(group->checkedId());
}

// The caption of each text box, as "OK" names a text the file cannot hold.
constexpr std::pair<const char*, const char*> kTextCaptions[] = {
    {"Text2(0)", "運賃データ(*.hy3)のあるフォルダー"},
    {"Text2(1)", "放送用データ(*****Tp.csv)のあるフォルダー"},
    {"txtSelectPanel(0)", "バックライトOFF時の画像"},
    {"txtSelectPanel(1)", "ON1の画像"},
    {"txtSelectPanel(2)", "ON2の画像"},
    {"txtSelectSound(0)", "系統設定時のサウンド"},
    {"txtSelectSound(1)", "リセット時のサウンド"},
    {"txtSelectSound(7)", "送り・戻し時のサウンド"},
    {"txtSelectSound(8)", "送り・戻し時のサウンド「1」の場合"},
    {"txtSelectSound(9)", "送り・戻し時のサウンド「2」の場合"},
    {"txtSelectSound(10)", "送り・戻し時のサウンド「3」の場合"},
    {"txtSelectSound(3)", "放送前のサウンド"},
    {"txtSelectSound(4)", "放送前のサウンド「1」の場合"},
    {"txtSelectSound(5)", "放送前のサウンド「2」の場合"},
    {"txtSelectSound(6)", "放送前のサウンド「3」の場合"},
    {"txtSeiriPlgDir", "整理券プラグイン"},
};

// A control without an entry in the table is named by its control name, so the message from
// UnfitText still points at something.
QString TextCaption(const QString& control) {
  for (const auto& [name, caption] : kTextCaptions) {
    if (control == QLatin1String(name)) return QString::fromUtf8(caption);
  }
  return control;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// The items show 1 to count while their indexes run from 0, so the item 5 is read and set as index
// 4.
QComboBox* NumberList(const QString& name, int count, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  for (int i = 1; i <= count; ++i) list->addItem(QString::number(i));
  list->setMaxVisibleItems(20);
  return list;
}

QPushButton* EllipsisButton(const QString& name, QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setObjectName(name);
  button->setFixedWidth(32);
  return button;
}

}  // namespace

void OptionChoosers::ShowOptionMessage(QWidget* owner, const QString& text) {
  platform_ui::ShowMessage(owner, text, QMessageBox::Warning);
}

void OptionChoosers::ShowFolderInFileManager(const QString& folder) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// Returns whether the text names an existing folder, even when show is empty and nothing is
// opened. A relative path is resolved against the current folder before it is handed on.
bool OpenFolderIfExists(const QString& text, const std::function<void(const QString&)>& show) {
  if (text.isEmpty()) return false;
  const QFileInfo info(text);
  if (!info.isDir()) return false;
  if (show) show(info.absoluteFilePath());
  return true;
}

// Item 0 reads "1,2,3... 84 （既定の表示）" and item 1 "0,1,2... 83"; only the first gets the note that
// it is the default.
QStringList SeiriNumStyleItems() {
  QStringList items;
  for (int i = 0; i < kSeiriNumStyles; ++i) {
    items << QString::fromUtf8(kStylePrefixes[i].prefix) + u' ' +
                 QString::number(kStylePrefixes[i].number) +
                 (i == 0 ? QStringLiteral(" （既定の表示）") : QString());
  }
  return items;
}

FrmOption::FrmOption(OptionChoosers choosers, const QDate& today, QWidget* parent)
    : QDialog(parent), choosers_(std::move(choosers)) {
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(QStringLiteral("オプション"));
  // A title and nothing else: no close, minimise or maximise box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);

  auto* pageColumn = new QVBoxLayout;
  pageButtons_ = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    const QString caption = QString::fromUtf8(kPageCaptions[i]);
    auto* button = new QPushButton(PageButtonText(caption), this);
    button->setObjectName(Indexed("Option1", i));
    // The button's text now contains line breaks, so the accessible name keeps the caption in one
    // piece.
    button->setAccessibleName(caption);
    button->setCheckable(true);
    button->setMinimumSize(104, 52);
    // The id is also the page's index in pages_, which lets idClicked drive setCurrentIndex
    // directly.
    pageButtons_->addButton(button, i);
    pageColumn->addWidget(button);
  }
  pageColumn->addStretch();

  pages_ = new QStackedWidget(this);
  // Calls in a braced list run from left to right, so the pages enter the stack as 0 to 5 and
  // match the button ids.
  for (QWidget* page :
       {BuildPage0(), BuildPage1(), BuildPage2(), BuildPage3(), BuildPage4(), BuildPage5()}) {
    pages_->addWidget(LaidOutLater(page));
  }
  pages_->setMinimumSize(560, 380);
  connect(pageButtons_, &QButtonGroup::idClicked, pages_, &QStackedWidget::setCurrentIndex);
  // Only marks the button, as setChecked does not emit idClicked. The stack already shows page 0,
  // the first page it was given.
  pageButtons_->button(0)->setChecked(true);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Command4"));
  ok->setDefault(true);
  ok->setMinimumWidth(96);
  connect(ok, &QPushButton::clicked, this, &FrmOption::OnOk);

  auto* body = new QHBoxLayout;
  body->addLayout(pageColumn);
  body->addWidget(pages_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ok);
  auto* root = new QVBoxLayout(this);
  root->addLayout(body);
  root->addLayout(bottom);

  // Creation steps: preview size, the cell and column lists, the numbering styles, today's date.
  M_Degit1_->SetDegitSize(0);
  // Takes the size the widget has after SetDegitSize and pins it, so that the layout cannot
  // stretch the preview. The two lines cannot change places.
  M_Degit1_->setFixedSize(M_Degit1_->size());
  for (QComboBox* list : Combo4_) list->setCurrentIndex(0);
  Combo1_->setCurrentIndex(0);
  Combo2_->addItems(SeiriNumStyleItems());  // AddComboItem
  Combo2_->setCurrentIndex(0);
  Label10_->setText(FormatSeiriDate(today));
  // A field with no control name, or whose control is not found, stays out of the map. Control
  // then gives null for it, and its setting passes through the dialog unchanged.
  for (const SettingField& field : SettingFields()) {
    if (field.control.isEmpty()) continue;
    if (auto* control = findChild<QWidget*>(field.control)) {
      controlsByName_.insert(field.control, control);
    }
  }
  // A text box takes as much as the file can hold; "OK" names a text that still does not fit.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setMaxLength(0xFFFF);

  // Connected only now, so that filling the lists and setting the first choices did not run the
  // change handler for each step. The calls below do that work once for all controls.
  ConnectSettings();
  ReadControls();
  RunEnablingRules();
  UpdatePreview();
}

FrmOption::~FrmOption() = default;

QWidget* FrmOption::LaidOutLater(QWidget* page) {
  // Showing a widget lays it out even inside a hidden dialog: a stack shows the page it holds
  // first, and the settings show and hide groups of controls, each time measuring every caption
  // at start-up, long before anyone opens the options. The layouts of a page and of everything
  // on it wait until the dialog itself is first polished (shown, sized or drawn).
  QList<QWidget*> widgets = page->findChildren<QWidget*>();
  // findChildren gives only the descendants, so the page itself is added by hand.
  widgets.prepend(page);
  for (QWidget* widget : widgets) {
    // A layout that is already disabled has been listed before: BuildPage4 sends its two sound
    // panels here first, and the constructor then sends the whole page that contains them. The
    // test keeps each layout in the list once.
    if (QLayout* layout = widget->layout(); layout != nullptr && layout->isEnabled()) {
      layout->setEnabled(false);
      layoutsLaterPending_.append(layout);
    }
  }
  return page;
}

bool FrmOption::event(QEvent* event) {
  if (event->type() == QEvent::Polish && !layoutsLaterPending_.isEmpty()) {
    // The exchange empties the list before the loop starts, so a later polish finds nothing to do,
    // and an event raised in the loop cannot walk the same list. The layouts are enabled before
    // QDialog gets the event.
    for (QLayout* layout : std::exchange(layoutsLaterPending_, {})) layout->setEnabled(true);
  }
  return QDialog::event(event);
}

QWidget* FrmOption::BuildPage0() {
  // Made without a parent, like the other pages; the stack takes ownership when the constructor
  // adds it.
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  const char* captions[2] = {"運賃データ(*.hy3)のあるフォルダー：",
                             "放送用データ(*****Tp.csv)のあるフォルダー："};
  const char* explorer[2] = {"上記運賃データの場所をエクスプローラで開く",
                             "上記放送用データの場所をエクスプローラで開く"};
  for (int i = 0; i < 2; ++i) {
    layout->addWidget(new QLabel(QString::fromUtf8(captions[i]), page));
    auto* row = new QHBoxLayout;
    Text2_[i] = new QLineEdit(page);
    Text2_[i]->setObjectName(Indexed("Text2", i));
    auto* choose = EllipsisButton(Indexed("Command3", i), page);
    row->addWidget(Text2_[i]);
    row->addWidget(choose);
    layout->addLayout(row);
    auto* open = new QPushButton(QString::fromUtf8(explorer[i]), page);
    open->setObjectName(Indexed("Command10", i));
    auto* openRow = new QHBoxLayout;
    openRow->addStretch();
    openRow->addWidget(open);
    layout->addLayout(openRow);
    layout->addSpacing(16);

    QLineEdit* text = Text2_[i];
    connect(choose, &QPushButton::clicked, this, [this, text] {
      // GetPathString: the default path is not used.
      const QString folder = choosers_.folder(this, QStringLiteral("フォルダーを選択してください"));
      // An empty result means that no folder was chosen, and the box keeps its text. A new text
      // reaches controls_ through textChanged, so nothing more is needed here.
      if (!folder.isEmpty()) text->setText(folder);
    });
    connect(open, &QPushButton::clicked, this,
            [this, text] { OpenFolderIfExists(text->text(), choosers_.showFolder); });
  }
  layout->addStretch();
  return page;
}

QWidget* FrmOption::BuildPage1() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* left = new QVBoxLayout;
  Check1_ = new QCheckBox(QStringLiteral("整理券番号自動表示機能を使用"), page);
  Check1_->setObjectName(QStringLiteral("Check1"));
  left->addWidget(Check1_);
  seiriNumGroup_ = new QGroupBox(page);
  seiriNumGroup_->setObjectName(QStringLiteral("grpSeiriNum"));
  auto* group = new QVBoxLayout(seiriNumGroup_);
  group->addWidget(WrappedLabel(
      QStringLiteral(
          "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"),
      seiriNumGroup_));
  group->addWidget(
      new QLabel(QStringLiteral("整理券番号のバックライトカラー(文字色)"), seiriNumGroup_));
  auto* colors = new QGridLayout;
  const char* stateLabels[3] = {"OFF：", "ON1：", "ON2："};
  for (int s = 0; s < kBacklightStates; ++s) {
    // These first colours come from kSeiriNumColorInitial, while ApplyPanelDefaults takes its
    // colours from a default Options. Changing one does not change the other.
    Command5_[s] = new ColorButton(kSeiriNumColorInitial[s], seiriNumGroup_);
    Command5_[s]->setObjectName(Indexed("Command5", s));
    colors->addWidget(new QLabel(QString::fromUtf8(stateLabels[s]), seiriNumGroup_), s, 0,
                      Qt::AlignRight);
    colors->addWidget(Command5_[s], s, 1);
    connect(Command5_[s], &QPushButton::clicked, this, [this, s] { ChooseColor(Command5_[s]); });
  }
  colors->setColumnStretch(2, 1);
  group->addLayout(colors);
  group->addWidget(new QLabel(QStringLiteral("整理券番号表示設定"), seiriNumGroup_));
  Combo2_ = new QComboBox(seiriNumGroup_);
  Combo2_->setObjectName(QStringLiteral("Combo2"));
  group->addWidget(Combo2_);
  Check2_ = new QCheckBox(QStringLiteral("数字が1桁の番号は頭に0を付け足す"), seiriNumGroup_);
  Check2_->setObjectName(QStringLiteral("Check2"));
  group->addWidget(Check2_);
  group->addStretch();
  left->addWidget(seiriNumGroup_, 1);
  grid->addLayout(left, 0, 0);

  auto* panelGroup = new QGroupBox(QStringLiteral("本体パネル"), page);
  panelGroup->setObjectName(QStringLiteral("grpPanel"));
  auto* right = new QVBoxLayout(panelGroup);
  panelAssignGroup_ = new QButtonGroup(this);
  const char* assignCaptions[2] = {"内蔵しているパネルを自動で割り当てる", "個別に設定する"};
  for (int i = 0; i < 2; ++i) {
    Option3_[i] = new QRadioButton(QString::fromUtf8(assignCaptions[i]), panelGroup);
    Option3_[i]->setObjectName(Indexed("Option3", i));
    panelAssignGroup_->addButton(Option3_[i], i);
    right->addWidget(Option3_[i]);
  }
  Option3_[0]->setChecked(true);

  // Per backlight state: the group's caption and its built-in and user-picture buttons.
  struct PictureGroup {
    const char* caption;
    int builtIn;
    int user;
  };
  // The numbers are indexes into Option3_ and parts of the control names, so they have to stay out
  // of order: 7 and 6 for OFF, 3 and 2 for ON1, 4 and 5 for ON2. 0 and 1 are the assignment
  // buttons above.
  constexpr PictureGroup kPictureGroups[3] = {
      {"バックライトOFF時の画像：", 7, 6}, {"ON1の画像：", 3, 2}, {"ON2の画像：", 4, 5}};
  for (int s = 0; s < kBacklightStates; ++s) {
    const PictureGroup& g = kPictureGroups[s];
    auto* box = new QGroupBox(QString::fromUtf8(g.caption), panelGroup);
    box->setObjectName(Indexed("grpPicture", s));
    pictureGroups_[s] = box;
    auto* boxLayout = new QGridLayout(box);
    panelSourceGroups_[s] = new QButtonGroup(this);
    Option3_[g.builtIn] = new QRadioButton(QStringLiteral("内蔵"), box);
    Option3_[g.user] = new QRadioButton(QStringLiteral("ユーザーパネル"), box);
    Option3_[g.builtIn]->setObjectName(Indexed("Option3", g.builtIn));
    Option3_[g.user]->setObjectName(Indexed("Option3", g.user));
    // Inside each group the ids are 0 for built-in and 1 for the user's picture, whatever the
    // buttons' Option3 numbers are.
    panelSourceGroups_[s]->addButton(Option3_[g.builtIn], 0);
    panelSourceGroups_[s]->addButton(Option3_[g.user], 1);
    Option3_[g.builtIn]->setChecked(true);
    txtSelectPanel_[s] = new QLineEdit(box);
    txtSelectPanel_[s]->setObjectName(Indexed("txtSelectPanel", s));
    auto* choose = EllipsisButton(Indexed("Command6", s), box);
    boxLayout->addWidget(Option3_[g.builtIn], 0, 0);
    boxLayout->addWidget(Option3_[g.user], 0, 1);
    boxLayout->addWidget(txtSelectPanel_[s], 1, 0, 1, 2);
    boxLayout->addWidget(choose, 1, 2);
    right->addWidget(box);
    QLineEdit* target = txtSelectPanel_[s];
    connect(choose, &QPushButton::clicked, this, [this, target] {
      ChooseFile(target, PictureFilter(), QStringLiteral("パネル画像の選択"));
    });
  }
  right->addStretch();
  grid->addWidget(panelGroup, 0, 1);

  // The first line of the note stands on a yellow bar.
  auto* note = new QLabel(page);
  note->setObjectName(QStringLiteral("lblPanelNote"));
  note->setWordWrap(true);
  note->setTextFormat(Qt::RichText);
  note->setText(QStringLiteral(
      "<span style=\"background-color:#FFFF00\">※ユーザーパネルには、現在の機種に対応の画像をご使用"
      "ください。</"
      "span>大きいパネルの場合、はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合"
      "は左上から表示され、余白部分はグレーになりますのでご注意ください。"));
  grid->addWidget(note, 1, 0, 1, 2);
  return page;
}

QWidget* FrmOption::BuildPage2() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* colorGroup = new QGroupBox(
      QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"),
      page);
  auto* colorLayout = new QHBoxLayout(colorGroup);
  auto* buttons = new QGridLayout;
  const char* labels[3] = {"背景色：", "未発光時の文字色：", "発光時の文字色："};
  // The first colours are read from a default Options, so they are not written down a second time
  // here.
  const Options defaults;
  const ColorRef initial[3] = {defaults.DegitBackColor, defaults.DegitUnlitColor,
                               defaults.DegitLitColor};
  for (int i = 0; i < 3; ++i) {
    Command8_[i] = new ColorButton(initial[i], colorGroup);
    Command8_[i]->setObjectName(Indexed("Command8", i));
    buttons->addWidget(new QLabel(QString::fromUtf8(labels[i]), colorGroup), i, 0, Qt::AlignRight);
    buttons->addWidget(Command8_[i], i, 1);
    // The order matters: SetColor emits ColorChanged, whose handler refreshes controls_, and
    // UpdatePreview draws from controls_. The other way round, the preview would show the colour
    // before the change.
    connect(Command8_[i], &QPushButton::clicked, this, [this, i] {
      ChooseColor(Command8_[i]);
      UpdatePreview();
    });
  }
  colorLayout->addLayout(buttons);
  colorLayout->addStretch();
  auto* preview = new QVBoxLayout;
  preview->addWidget(new QLabel(QStringLiteral("プレビュー"), colorGroup));
  M_Degit1_ = new digit::M_Degit(colorGroup);
  M_Degit1_->setObjectName(QStringLiteral("M_Degit1"));
  preview->addWidget(M_Degit1_);
  preview->addStretch();
  colorLayout->addLayout(preview);
  layout->addWidget(colorGroup);

  auto* infoGroup = new QGroupBox(QStringLiteral("情報用数字の設定"), page);
  auto* info = new QGridLayout(infoGroup);
  for (int i = 0; i < 4; ++i) {
    Combo4_[i] = NumberList(Indexed("Combo4", i), kFareCells, infoGroup);
  }
  // The first four lists pick a cell, but this one picks a column of the fare data, hence the
  // other count.
  Combo4_[4] = NumberList(Indexed("Combo4", 4), kFareColumns, infoGroup);
  for (int i = 0; i < 5; ++i) {
    Check3_[i] = new QCheckBox(infoGroup);
    Check3_[i]->setObjectName(Indexed("Check3", i));
  }
  // Each caption has gaps that hold its lists.
  auto row = [](std::initializer_list<QWidget*> parts) {
    auto* line = new QHBoxLayout;
    for (QWidget* part : parts) line->addWidget(part);
    // The stretch takes up the spare width, so the parts stand together like one sentence.
    line->addStretch();
    return line;
  };
  auto text = [infoGroup](const char* caption) {
    return new QLabel(QString::fromUtf8(caption), infoGroup);
  };
  Check3_[0]->setText(QStringLiteral("停留所の順番（区間・個数）を、"));
  Check3_[1]->setText(QStringLiteral("整理券番号を、"));
  Check3_[2]->setText(QStringLiteral("系統番号を、"));
  Check3_[3]->setText(QStringLiteral("データの"));
  Check3_[4]->setText(QStringLiteral("0から数える"));
  // Check3_[4] has the last number but stands on the first line, because it belongs to the stop
  // order; RunEnablingRules enables it together with Combo4_[0].
  info->addLayout(row({Check3_[0], Combo4_[0], text("コマ目に表示する。"), Check3_[4]}), 0, 0);
  info->addLayout(row({Check3_[1], Combo4_[1], text("コマ目に表示する。")}), 1, 0);
  info->addLayout(row({Check3_[2], Combo4_[2], text("コマ目に表示する。")}), 2, 0);
  // The sentence names the column before the cell, so Combo4_[4] comes ahead of Combo4_[3].
  info->addLayout(
      row({Check3_[3], Combo4_[4], text("列目の値を、"), Combo4_[3], text("コマ目に表示する。")}),
      3, 0);
  info->addWidget(
      WrappedLabel(
          QStringLiteral("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定"
                         "してください。また、これら情報用数字は運賃の表示よりも優先されます。"),
          infoGroup),
      4, 0);
  layout->addWidget(infoGroup);
  layout->addStretch();
  return page;
}

QWidget* FrmOption::BuildPage3() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const Options defaults;
  const char* labels[2] = {"背景色：", "文字色："};
  const ColorRef initial[2] = {defaults.ChimeiBackColor, defaults.ChimeiForeColor};
  for (int i = 0; i < 2; ++i) {
    Command9_[i] = new ColorButton(initial[i], page);
    Command9_[i]->setObjectName(Indexed("Command9", i));
    grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), page), i, 0, Qt::AlignRight);
    grid->addWidget(Command9_[i], i, 1, Qt::AlignLeft);
    connect(Command9_[i], &QPushButton::clicked, this, [this, i] { ChooseColor(Command9_[i]); });
  }
  grid->addWidget(new QLabel(QStringLiteral("フォントオプション："), page), 2, 0, Qt::AlignRight);
  Combo3_ = new QComboBox(page);
  Combo3_->setObjectName(QStringLiteral("Combo3"));
  for (const char* item : kChimeiFontItems) Combo3_->addItem(QString::fromUtf8(item));
  // Adding the first item to an empty list selects it, and this takes the selection back. Until an
  // item is chosen or loaded, the list's currentIndex is -1.
  Combo3_->setCurrentIndex(-1);
  grid->addWidget(Combo3_, 2, 1);
  Check4_ = new QCheckBox(QStringLiteral("太字（表示の不具合はサポート対象外）"), page);
  Check4_->setObjectName(QStringLiteral("Check4"));
  grid->addWidget(Check4_, 3, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(4, 1);
  return page;
}

// Makes the text box and the chooser button of one sound and puts the box into txtSelectSound_, so
// the caller only has to place the row. The index is the number in the control name and not a
// place on the page: 0 route setting, 1 reset, 3 to 6 before announcements, 7 to 10 stepping.
QWidget* FrmOption::SoundRow(int index) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLineEdit(row);
  text->setObjectName(Indexed("txtSelectSound", index));
  auto* choose = EllipsisButton(Indexed("cmdSelectSound", index), row);
  layout->addWidget(text, 1);
  layout->addWidget(choose);
  txtSelectSound_[index] = text;
  connect(choose, &QPushButton::clicked, this,
          [this, text] { ChooseFile(text, SoundFilter(), QStringLiteral("サウンドの選択")); });
  return row;
}

QWidget* FrmOption::BuildStepPanel() {
  auto* panel = new QGroupBox(QStringLiteral("送り・戻し時のサウンド"));
  panel->setObjectName(QStringLiteral("grpStepSound"));
  auto* layout = new QGridLayout(panel);
  auto* sync = new QGroupBox(QStringLiteral("再生方法"), panel);
  auto* syncLayout = new QVBoxLayout(sync);
  stepSyncGroup_ = new QButtonGroup(this);
  const char* syncCaptions[2] = {"同期再生(サウンドが完全に再生された後で運賃切り替え)",
                                 "非同期再生(サウンドを再生しながら運賃切り替え)"};
  for (int i = 0; i < 2; ++i) {
    Option6_[i] = new QRadioButton(QString::fromUtf8(syncCaptions[i]), sync);
    Option6_[i]->setObjectName(Indexed("Option6", i));
    stepSyncGroup_->addButton(Option6_[i], i);
    syncLayout->addWidget(Option6_[i]);
  }
  // Stepping starts with asynchronous play, whereas BuildTapePanel starts with synchronous play.
  Option6_[1]->setChecked(true);
  layout->addWidget(sync, 0, 0, 1, 3);

  stepSourceGroup_ = new QButtonGroup(this);
  Option2_[0] = new QRadioButton(QStringLiteral("常に右記のサウンドを鳴らす"), panel);
  Option2_[1] = new QRadioButton(
      BrokenCaption(QStringLiteral(
          "運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす（指定"
          "した列のデータの内容が1～3以外の場合はサウンドは鳴りません）")),
      panel);
  for (int i = 0; i < 2; ++i) {
    Option2_[i]->setObjectName(Indexed("Option2", i));
    stepSourceGroup_->addButton(Option2_[i], i);
  }
  Option2_[0]->setChecked(true);
  auto* always = new QHBoxLayout;
  always->addWidget(Option2_[0]);
  always->addWidget(SoundRow(7), 1);
  layout->addLayout(always, 1, 0, 1, 3);
  layout->addWidget(Option2_[1], 2, 0, 1, 3);
  auto* column = new QHBoxLayout;
  Combo1_ = NumberList(QStringLiteral("Combo1"), kFareColumns, panel);
  column->addWidget(new QLabel(QStringLiteral("運賃データの"), panel));
  column->addWidget(Combo1_);
  column->addWidget(new QLabel(QStringLiteral("列目"), panel));
  column->addWidget(new QLabel(QStringLiteral("のデータが、"), panel));
  column->addStretch();
  layout->addLayout(column, 3, 0, 1, 3);
  // v runs from 0 to 2 for the data values 1 to 3: v = 0 gives the label 「1」, grid row 4 and
  // txtSelectSound(8).
  for (int v = 0; v < 3; ++v) {
    layout->addWidget(new QLabel(QStringLiteral("「%1」の場合").arg(v + 1), panel), 4 + v, 0,
                      Qt::AlignRight);
    layout->addWidget(SoundRow(8 + v), 4 + v, 1, 1, 2);
  }
  return panel;
}

QWidget* FrmOption::BuildTapePanel() {
  auto* panel = new QGroupBox(QStringLiteral(
      "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"));
  panel->setObjectName(QStringLiteral("grpTapeSound"));
  auto* layout = new QGridLayout(panel);
  auto* sync = new QGroupBox(QStringLiteral("再生方法"), panel);
  auto* syncLayout = new QVBoxLayout(sync);
  tapeSyncGroup_ = new QButtonGroup(this);
  const char* syncCaptions[2] = {"同期再生(サウンドが完全に再生された後で放送開始)",
                                 "非同期再生(サウンドを再生しながら放送開始)"};
  for (int i = 0; i < 2; ++i) {
    Option7_[i] = new QRadioButton(QString::fromUtf8(syncCaptions[i]), sync);
    Option7_[i]->setObjectName(Indexed("Option7", i));
    tapeSyncGroup_->addButton(Option7_[i], i);
    syncLayout->addWidget(Option7_[i]);
  }
  Option7_[0]->setChecked(true);
  layout->addWidget(sync, 0, 0, 1, 3);

  tapeSourceGroup_ = new QButtonGroup(this);
  Option2_[2] = new QRadioButton(QStringLiteral("常に右記のサウンドを鳴らす"), panel);
  Option2_[3] = new QRadioButton(
      BrokenCaption(QStringLiteral(
          "放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす（フラグの"
          "内容が1～3以外の場合はサウンドは鳴りません）")),
      panel);
  for (int i = 2; i < 4; ++i) {
    Option2_[i]->setObjectName(Indexed("Option2", i));
    // Option2_ is shared by two panels: 0 and 1 are the step buttons, 2 and 3 these. Taking 2 off
    // gives the ids 0 and 1, so an id means the same choice in both groups.
    tapeSourceGroup_->addButton(Option2_[i], i - 2);
  }
  Option2_[2]->setChecked(true);
  auto* always = new QHBoxLayout;
  always->addWidget(Option2_[2]);
  always->addWidget(SoundRow(3), 1);
  layout->addLayout(always, 1, 0, 1, 3);
  layout->addWidget(Option2_[3], 2, 0, 1, 3);
  // Here v = 0 gives the label 「1」, grid row 3 and txtSelectSound(4). The rows start one earlier
  // than in the step panel, as there is no line for choosing a column.
  for (int v = 0; v < 3; ++v) {
    layout->addWidget(new QLabel(QStringLiteral("「%1」の場合").arg(v + 1), panel), 3 + v, 0,
                      Qt::AlignRight);
    layout->addWidget(SoundRow(4 + v), 3 + v, 1, 1, 2);
  }
  return panel;
}

QWidget* FrmOption::BuildPage4() {
  auto* page = new QGroupBox(
      QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"));
  auto* layout = new QGridLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("系統設定時のサウンド："), page), 0, 0,
                    Qt::AlignRight);
  layout->addWidget(SoundRow(0), 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("リセット時のサウンド："), page), 1, 0,
                    Qt::AlignRight);
  layout->addWidget(SoundRow(1), 1, 1);

  auto* toggles = new QHBoxLayout;
  soundPanelButtons_ = new QButtonGroup(this);
  auto* stepToggle = new QPushButton(QStringLiteral("送り・戻し時のサウンド..."), page);
  auto* tapeToggle = new QPushButton(QStringLiteral("放送前のサウンド..."), page);
  stepToggle->setObjectName(QStringLiteral("Option5(1)"));
  tapeToggle->setObjectName(QStringLiteral("Option5(0)"));
  for (QPushButton* toggle : {stepToggle, tapeToggle}) toggle->setCheckable(true);
  // The ids are the indexes in soundPanels_: 0 is the announcement panel and 1 the step panel,
  // although the step button stands first on the page. The addWidget calls below must keep to this
  // order.
  soundPanelButtons_->addButton(tapeToggle, 0);
  soundPanelButtons_->addButton(stepToggle, 1);
  toggles->addWidget(stepToggle);
  toggles->addWidget(tapeToggle);
  toggles->addStretch();
  layout->addLayout(toggles, 2, 0, 1, 2);

  soundPanels_ = new QStackedWidget(page);
  soundPanels_->addWidget(LaidOutLater(BuildTapePanel()));  // Option5(0)
  soundPanels_->addWidget(LaidOutLater(BuildStepPanel()));  // Option5(1)
  connect(soundPanelButtons_, &QButtonGroup::idClicked, soundPanels_,
          &QStackedWidget::setCurrentIndex);
  stepToggle->setChecked(true);
  // setChecked does not emit idClicked, so the stack has to be switched to the step panel by hand
  // to agree with the button.
  soundPanels_->setCurrentIndex(1);
  layout->addWidget(soundPanels_, 3, 0, 1, 2);
  layout->addWidget(
      WrappedLabel(
          QStringLiteral("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますの"
                         "で、あらかじめご了承ください。"),
          page),
      4, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  return page;
}

QWidget* FrmOption::BuildPage5() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  chkUseSeiriPrev_ = new QCheckBox(QStringLiteral("整理券プレビュー機能を使用する"), page);
  chkUseSeiriPrev_->setObjectName(QStringLiteral("chkUseSeiriPrev"));
  layout->addWidget(chkUseSeiriPrev_);

  pluginGroup_ = new QGroupBox(QStringLiteral("整理券プラグイン設定"), page);
  pluginGroup_->setObjectName(QStringLiteral("grpSeiriPlg"));
  auto* plugin = new QGridLayout(pluginGroup_);
  plugin->addWidget(
      new QLabel(
          QStringLiteral(
              "整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："),
          pluginGroup_),
      0, 0, 1, 3);
  txtSeiriPlgDir_ = new QLineEdit(pluginGroup_);
  txtSeiriPlgDir_->setObjectName(QStringLiteral("txtSeiriPlgDir"));
  Command1_ = EllipsisButton(QStringLiteral("Command1"), pluginGroup_);
  Command11_ = new QPushButton(QStringLiteral("×"), pluginGroup_);
  Command11_->setObjectName(QStringLiteral("Command11"));
  Command11_->setFixedWidth(32);
  plugin->addWidget(txtSeiriPlgDir_, 1, 0);
  plugin->addWidget(Command1_, 1, 1);
  plugin->addWidget(Command11_, 1, 2);
  plugin->addWidget(new QLabel(QStringLiteral("上記プラグインのプロパティ："), pluginGroup_), 2, 0);
  plugin->addWidget(new QLabel(QStringLiteral("上記プラグインの特記事項："), pluginGroup_), 2, 1, 1,
                    2);
  List1_ = new QListWidget(pluginGroup_);
  List1_->setObjectName(QStringLiteral("List1"));
  txtPlginComment_ = new QPlainTextEdit(pluginGroup_);
  txtPlginComment_->setObjectName(QStringLiteral("txtPlginComment"));
  txtPlginComment_->setReadOnly(true);
  txtPlginComment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette grey = txtPlginComment_->palette();
  // Base is the background role of the text area, so the change greys only this read-only box.
  grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
  txtPlginComment_->setPalette(grey);
  List1_->setMaximumHeight(96);
  txtPlginComment_->setMaximumHeight(96);
  plugin->addWidget(List1_, 3, 0);
  plugin->addWidget(txtPlginComment_, 3, 1, 1, 2);
  layout->addWidget(pluginGroup_);

  dateGroup_ = new QGroupBox(
      QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"),
      page);
  dateGroup_->setObjectName(QStringLiteral("grpSeiriDate"));
  auto* date = new QGridLayout(dateGroup_);
  dateModeGroup_ = new QButtonGroup(this);
  const char* modeCaptions[3] = {"システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）",
                                 "システムの日付を使用（系統設定した時点の日付を保持）",
                                 "右記の日付に固定"};
  for (int m = 0; m < 3; ++m) {
    Option4_[m] = new QRadioButton(QString::fromUtf8(modeCaptions[m]), dateGroup_);
    Option4_[m]->setObjectName(Indexed("Option4", m));
    dateModeGroup_->addButton(Option4_[m], m);
  }
  Option4_[0]->setChecked(true);
  date->addWidget(Option4_[0], 0, 0, 1, 3);
  date->addWidget(Option4_[1], 1, 0, 1, 3);
  auto* note = WrappedLabel(
      QStringLiteral(
          "系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付"
          "変更を行いません。"),
      dateGroup_);
  // Indents the note, as it explains the option directly above it.
  note->setContentsMargins(24, 0, 0, 0);
  date->addWidget(note, 2, 0, 1, 3);
  date->addWidget(Option4_[2], 3, 0);
  // The date stands in a label, so it cannot be typed in; SetOptionInfo and SetSeiriFixedDate
  // change it.
  Label10_ = new QLabel(dateGroup_);
  Label10_->setObjectName(QStringLiteral("Label10"));
  Label10_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Label10_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label10_->setMinimumWidth(96);
  Command7_ = new QPushButton(QStringLiteral("日付選択..."), dateGroup_);
  Command7_->setObjectName(QStringLiteral("Command7"));
  date->addWidget(Label10_, 3, 1);
  date->addWidget(Command7_, 3, 2);
  layout->addWidget(dateGroup_);
  layout->addStretch();
  return page;
}

void FrmOption::ConnectSettings() {
  // Reads all controls again instead of only the one that changed, so a single handler serves
  // every kind of control and it does not matter how often or in which order it runs.
  const auto changed = [this] {
    ReadControls();
    RunEnablingRules();
  };
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    connect(edit, &QLineEdit::textChanged, this, changed);
  }
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    connect(box, &QCheckBox::stateChanged, this, [box, changed](int state) {
      // Once the box leaves the greyed state, tri-state is switched off, so further clicks go only
      // between on and off. A greyed value that is being loaded keeps it.
      if (state != Qt::PartiallyChecked) box->setTristate(false);
      changed();
    });
  }
  for (QComboBox* list : findChildren<QComboBox*>()) {
    connect(list, &QComboBox::currentIndexChanged, this, changed);
  }
  for (QRadioButton* option : findChildren<QRadioButton*>()) {
    // Choosing one button of a group switches another off, so the handler can run twice for one
    // click. The last run sees the final state.
    connect(option, &QRadioButton::toggled, this, changed);
  }
  for (ColorButton* button : findChildren<ColorButton*>()) {
    connect(button, &ColorButton::ColorChanged, this, changed);
  }
}

// Null for a name that is not in the map; callers take it as a field without a control and pass
// over it.
QWidget* FrmOption::Control(const QString& name) const {
  return controlsByName_.value(name, nullptr);
}

void FrmOption::ReadControls() { GetOptionInfo(controls_.options); }

void FrmOption::GetOptionInfo(Options& options) const {
  SettingsFile record;
  // Starts as a copy of the caller's options, so that settings without a control come back with
  // the values they had. The fields work on a SettingsFile, hence the wrapping.
  record.options = options;
  for (const SettingField& field : SettingFields()) {
    QWidget* control = Control(field.control);
    if (control == nullptr) continue;
    if (field.encoding == FieldEncoding::Text) {
      if (auto* edit = qobject_cast<QLineEdit*>(control)) field.setText(record, edit->text());
      // The fixed date of the ticket page is shown in a label, so text fields have to accept
      // labels as well as text boxes.
      if (auto* label = qobject_cast<QLabel*>(control)) field.setText(record, label->text());
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
      field.setNumber(record, CheckValue(box));
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
      field.setNumber(record, list->currentIndex());
    } else if (auto* colour = qobject_cast<ColorButton*>(control)) {
      field.setNumber(record, colour->Color().value());
    } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
      // Each radio button is a field of its own, so a pair is kept as two values, one selected and
      // one not, instead of one number for the group.
      field.setNumber(record, option->isChecked() ? kChoiceSelected : kChoiceNotSelected);
    }
  }
  options = record.options;
}

void FrmOption::SetOptionInfo(const Options& options) {
  SettingsFile record;
  // The copy is needed because each control set below can run the change handler, which reads the
  // half-loaded dialog into controls_. The values still to come are taken from this copy, even if
  // options refers to controls_.options itself, and the ReadControls at the end picks up the
  // complete set.
  record.options = options;
  for (const SettingField& field : SettingFields()) {
    QWidget* control = Control(field.control);
    if (control == nullptr) continue;
    if (field.encoding == FieldEncoding::Text) {
      if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(field.text(record));
      if (auto* label = qobject_cast<QLabel*>(control)) label->setText(field.text(record));
      continue;
    }
    // Sixteen bits are enough for check boxes, lists and choices. The colour branch reads the
    // number again in full, since a colour such as 0xFF8040 would be cut to 0x8040.
    const auto value = static_cast<qint16>(field.number(record));
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      SetCheckValue(box, value);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
      list->setCurrentIndex(value);
    } else if (auto* colour = qobject_cast<ColorButton*>(control)) {
      colour->SetColor(ColorRef(static_cast<quint32>(field.number(record))));
    } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
      // The order of a pair's fields does not matter when one of them is selected: choosing a
      // button switches the other off through the group, and its stored 0 then finds it off
      // already. If both are stored as selected, the later field wins.
      SetOptionButton(option, value);
    }
  }
  ReadControls();
  RunEnablingRules();
  UpdatePreview();
}

// Gives the first text in field order that the file cannot hold, as the box's caption followed by
// the reason. Other kinds of control and fields without one drop out together, since the cast
// gives null for both.
std::optional<QString> FrmOption::UnfitText() const {
  for (const SettingField& field : SettingFields()) {
    const auto* edit = qobject_cast<const QLineEdit*>(Control(field.control));
    if (edit == nullptr) continue;
    if (const auto reason = TextUnfitForFile(edit->text())) {
      return QStringLiteral("「%1」の%2").arg(TextCaption(field.control), *reason);
    }
  }
  return std::nullopt;
}

// Works out the enabled and visible states from the controls alone, so it can be run again at any
// time. A greyed check box counts as off here, because only Qt::Checked is accepted.
void FrmOption::RunEnablingRules() {
  seiriNumGroup_->setEnabled(Check1_->checkState() == Qt::Checked);
  // Asks whether button 0 is off and not whether button 1 is on. Loaded options can leave neither
  // selected, and the picture groups are then shown.
  const bool individual = !Option3_[0]->isChecked();
  for (QGroupBox* group : pictureGroups_) {
    group->setEnabled(individual);
    group->setVisible(individual);
  }
  const bool stop = Check3_[0]->checkState() == Qt::Checked;
  Combo4_[0]->setEnabled(stop);
  Check3_[4]->setEnabled(stop);
  Combo4_[1]->setEnabled(Check3_[1]->checkState() == Qt::Checked);
  Combo4_[2]->setEnabled(Check3_[2]->checkState() == Qt::Checked);
  const bool columnValue = Check3_[3]->checkState() == Qt::Checked;
  Combo4_[3]->setEnabled(columnValue);
  Combo4_[4]->setEnabled(columnValue);
  // Hiding the groups does not clear them: GetOptionInfo reads controls whether they are visible
  // or not, so the plug-in and date settings outlive a preview that is switched off.
  const bool preview = chkUseSeiriPrev_->checkState() == Qt::Checked;
  for (QGroupBox* group : {pluginGroup_, dateGroup_}) {
    group->setEnabled(preview);
    group->setVisible(preview);
  }
}

// Draws from controls_ and not from the colour buttons, so ReadControls must have run since the
// last colour change. 123 is just a number to show.
void FrmOption::UpdatePreview() {
  const Options& o = controls_.options;
  M_Degit1_->SetBackColor(o.DegitBackColor);
  M_Degit1_->SetBaseForeColor(o.DegitUnlitColor);
  M_Degit1_->SetDegitForeColor(o.DegitLitColor);
  M_Degit1_->SetValue(QVariant::fromValue<qint16>(123));
}

void FrmOption::ChooseColor(ColorButton* button) {
  // GetBtnColor: the chooser opens with the button's colour and the kept custom colours.
  ColorRef color = button->Color();
  // color goes in as the starting colour and comes back as the chosen one. A result of 0 leaves
  // the button as it is.
  if (choosers_.color(this, color, *custColors_) != 0) button->SetColor(color);
}

// Serves pictures and sounds alike; the filter has the NUL-separated form that FilterList makes.
// An empty path leaves the box unchanged.
void FrmOption::ChooseFile(QLineEdit* target, const QString& filter, const QString& title) {
  const QString path = choosers_.file(this, 0, filter, QString(), title);
  if (!path.isEmpty()) target->setText(path);
}

void FrmOption::OnOk() {
  // A text the file would change is named here rather than saved with "?" or cut short.
  if (const auto unfit = UnfitText()) {
    if (choosers_.showMessage) choosers_.showMessage(this, *unfit);
    // Nothing has been written yet at this point, so the live options stay as they were and the
    // dialog stays open with the typed texts. Only the first unfit text is named; another one
    // comes up at the next OK.
    return;
  }
  if (live_) GetOptionInfo(*live_);
  // Comes after the live options are updated, so the panel gets the new values. Without live
  // options it gets the working copy, which the change handler has kept up to date.
  if (panel_) panel_->SetProp(live_ ? *live_ : controls_.options);
  hide();
  // Ends the event loop that exec runs in ShowModal.
  done(QDialog::Accepted);
}

// QDialog calls this for the Esc key. Doing nothing keeps the dialog open, so that leaving it goes
// through OnOk and its check of the texts.
void FrmOption::reject() {}

// Turns down close requests that do not need a title bar button, such as Alt+F4 on Windows, which
// would otherwise get round OnOk.
void FrmOption::closeEvent(QCloseEvent* event) { event->ignore(); }

// The controls are loaded anew at each opening, so they show the live options and not what was
// left from the last time. The call returns once the dialog is done.
void FrmOption::ShowModal() {
  if (live_) SetOptionInfo(*live_);
  exec();
}

int FrmOption::CurrentPage() const { return pages_->currentIndex(); }

QImage FrmOption::PreviewImage() const { return M_Degit1_->Image(); }

TicketPageWidgets FrmOption::TicketPage() const {
  // The widgets are matched by position, so this order must follow the members of
  // TicketPageWidgets. The ticket page's three buttons are handed out here instead of being
  // connected in BuildPage5, and the dialog goes on owning all of them.
  return {txtSeiriPlgDir_, List1_, txtPlginComment_, Label10_, Command1_, Command7_, Command11_};
}

void FrmOption::SetSeiriFixedDate(const QString& date) {
  Label10_->setText(date);
  // ConnectSettings does not listen to labels, so the new date would not reach controls_ without
  // this call.
  ReadControls();
}

// Resets only the automatic ticket number display and its three colours. The controls' change
// signals bring controls_ and the enabling rules up to date, so no ReadControls is needed; a
// colour that is already at its default emits nothing.
void FrmOption::ApplyPanelDefaults() {
  SetCheckValue(Check1_, kCheckOn);
  const Options defaults;
  for (int s = 0; s < kBacklightStates; ++s) Command5_[s]->SetColor(defaults.SeiriNumColor[s]);
}

}  // namespace settings
