// The options dialog: creation, enabling rules, choosers, preview, "OK", and the option records
// into the controls and back.
#include "settings/frm_option.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "fake_panel.h"
#include "settings/color_button.h"

namespace {

using settings::FrmOption;
using settings::Options;
using settings::SettingsFile;
using settings_test::FakePanel;

// Drives a real FrmOption through its named child widgets and checks the option record it yields.
// A test finds controls by object name, clicks or fills them, then reads options() or
// GetOptionInfo; the opposite direction goes through SetOptionInfo or a record bound with
// BindRecord. Choosers are replaced by callbacks and the panel by FakePanel, so a chooser answers
// at once and each push to the panel can be inspected. ShowModal blocks until "OK", so tests that
// use it queue their steps on a zero timer beforehand. The fixed date keeps the date label and the
// defaults repeatable.
const QDate kToday(2026, 12, 20);

}  // namespace

namespace settings {
// Failures show the options as the file would store them.
void PrintTo(const Options& options, std::ostream* os) {
  // gtest finds PrintTo by argument-dependent lookup, which is why it stands in the namespace of
  // Options and not in the unnamed one. The options are wrapped in a default SettingsFile because
  // the describing function takes a whole file; section keeps fields 0 to 80, so at most 81 lines
  // are printed.
  SettingsFile file;
  file.options = options;
  *os << "\n" << DescribeSettingsFile(file).section(u'\n', 0, 80).toStdString();
}
}  // namespace settings

namespace {

// Looks a child up by type and object name. A miss is recorded with EXPECT_NE, since ASSERT_NE
// cannot be used in a function that returns a value; null is still returned, so callers that use
// the result directly depend on the exact name.
template <class W>
W* Find(const FrmOption& dialog, const QString& name) {
  W* widget = dialog.findChild<W*>(name);
  EXPECT_NE(widget, nullptr) << name.toStdString();
  return widget;
}

// Choosers that record their calls and answer as told; by default every chooser is cancelled.
struct FakeChoosers {
  // The answers start out unset, which stands for cancelling. A test sets the ones it needs before
  // it clicks, because the callbacks read them at the time of the call.
  QString folderAnswer;
  QString fileAnswer;
  std::optional<quint32> colorAnswer;
  QStringList calls;
  QStringList shownFolders;

  // The callbacks capture this, so the object must outlive the dialog that gets them and must not
  // move. The tests declare it before the dialog, which makes it the later of the two to be
  // destroyed.
  settings::OptionChoosers Make() {
    settings::OptionChoosers c;
    c.folder = [this](QWidget*, const QString& prompt) {
      calls << QStringLiteral("folder ") + prompt;
      return folderAnswer;
    };
    // The filter list is recorded split into its single name filters and joined with "|", so an
    // expected string shows each filter the user would be offered, in order.
    c.file = [this](QWidget*, qint32, const QString& filter, const QString&, const QString& title) {
      calls << QStringLiteral("file ") + title + u' ' +
                   ZoD4Ori::NameFiltersFromList(filter).join(u'|');
      return fileAnswer;
    };
    // Records the colour the chooser opens with as six hex digits, padded with zeros: 0x0000C000
    // becomes "00c000". A result of 1 means that the new colour was written through the reference,
    // 0 that the user cancelled.
    c.color = [this](QWidget*, platform::ColorRef& color,
                     ZoD4Ori::CustomColorBlock& custom) -> qint32 {
      calls << QStringLiteral("color %1").arg(color.value(), 6, 16, QLatin1Char('0'));
      custom[16] = 0x00ABCDEF;  // the block is the dialog's own, kept between choosers
      // The block has already been marked at this point, so a cancelled call also changes entry
      // 16.
      if (!colorAnswer) return 0;
      color = *colorAnswer;
      return 1;
    };
    c.showFolder = [this](const QString& folder) { shownFolders << folder; };
    return c;
  }
};

// Pins the dialog as it stands right after construction and again after ApplyPanelDefaults,
// because the two differ: the ticket-number switch is off until the defaults are applied.
TEST(FrmOptionCreation, ListsCaptionsAndStartingStates) {
  FrmOption dialog({}, kToday);
  EXPECT_EQ(dialog.windowTitle(), "オプション");
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(dialog.CurrentPage(), 0);
  for (int i = 0; i < 4; ++i) {
    auto* list = Find<QComboBox>(dialog, QStringLiteral("Combo4(%1)").arg(i));
    // The lists show index plus one, so index 83 reads "84". The options hold the zero-based
    // index, and a new range has to keep that offset.
    EXPECT_EQ(list->count(), 84);
    EXPECT_EQ(list->itemText(83), "84");
    EXPECT_EQ(list->currentIndex(), 0);
  }
  EXPECT_EQ(Find<QComboBox>(dialog, "Combo4(4)")->count(), 150);
  EXPECT_EQ(Find<QComboBox>(dialog, "Combo1")->itemText(149), "150");
  auto* styles = Find<QComboBox>(dialog, "Combo2");
  ASSERT_EQ(styles->count(), 12);
  // Twelve entries give the valid indexes 0 to 11. The settings file tests rely on the same range
  // when they expect a SeiriNumStyle of 12 to be refused.
  EXPECT_EQ(styles->itemText(0), "1,2,3... 84 （既定の表示）");
  EXPECT_EQ(styles->itemText(1), "0,1,2... 83");
  EXPECT_EQ(styles->itemText(11), "(無地)、2,3... 84");
  EXPECT_EQ(styles->currentIndex(), 0);
  EXPECT_EQ(Find<QLabel>(dialog, "Label10")->text(), "2026/12/20");
  // An index of -1 means that no font is selected, and it goes into ChimeiFontMode as -1.
  EXPECT_EQ(Find<QComboBox>(dialog, "Combo3")->currentIndex(), -1);
  EXPECT_EQ(Find<QPushButton>(dialog, "Option1(5)")->accessibleName(),
            "　　整理券　　　プレビュー");
  EXPECT_EQ(Find<QPushButton>(dialog, "Option1(5)")->text(), "整理券\nプレビュー");

  // Before the model's panel defaults the ticket-number box is off with the buttons' own colours.
  EXPECT_EQ(dialog.options().SeiriNumAuto, 0);
  EXPECT_EQ(dialog.options().SeiriNumColor[2], 0x00C0FFC0u);
  dialog.ApplyPanelDefaults();
  // Both sides use the same date because DefaultOptions takes one; comparing the whole record also
  // catches a field that no line above names.
  Options expected = settings::DefaultOptions(kToday);
  EXPECT_EQ(dialog.options(), expected);
}

// Each rule: the control, the widgets it governs, whether they also hide, and how it starts.
struct RuleCase {
  const char* name;
  // Object name of the check box that switches the rule. "Option3" names no check box, which sends
  // the test to the pair of radio buttons instead.
  const char* control;
  std::vector<const char*> governed;
  bool hides;
};

// Lets gtest print the case name where it would otherwise have to use its generic output for the
// struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// The pages are laid out when the dialog is first polished (shown, sized or drawn), not while it is
// made: once it is shown, the pages' controls sit inside their pages at their laid-out sizes.
TEST(FrmOptionCreation, EveryPageIsLaidOutOnceTheDialogIsShown) {
  FrmOption dialog({}, kToday);
  dialog.show();
  for (int page = 0; page < 6; ++page) {
    // Each page is brought to the front once, and the events that the switch queued are handled
    // before the next click, so the layout of every page has run before the boxes are measured.
    dialog.findChild<QPushButton*>(QStringLiteral("Option1(%1)").arg(page))->click();
    QCoreApplication::processEvents();
  }
  for (const char* name : {"Text2(0)", "Text2(1)", "txtSelectSound(0)", "txtSelectSound(1)"}) {
    const auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    // A Qt child widget that was never laid out keeps the default size of 100 by 30, so a width
    // above 100 shows that the layout reached the box. The geometry check then makes sure it was
    // not pushed outside its parent.
    EXPECT_GT(edit->width(), 100) << name;
    EXPECT_TRUE(edit->parentWidget()->rect().contains(edit->geometry())) << name;
  }
}

class FrmOptionEnablingRule : public ::testing::TestWithParam<RuleCase> {};

// Takes one rule through four states: fresh, switched on, switched off, and restored through
// SetOptionInfo. The last one proves that the rule is not tied to user clicks alone.
TEST_P(FrmOptionEnablingRule, FollowsItsControlWhoeverChangesIt) {
  const RuleCase& c = GetParam();
  FrmOption dialog({}, kToday);
  const auto expectState = [&](bool on, const char* when) {
    for (const char* name : c.governed) {
      auto* widget = Find<QWidget>(dialog, QString::fromLatin1(name));
      EXPECT_EQ(widget->isEnabled(), on) << name << " " << when;
      if (c.hides) {
        // isHidden is asked instead of isVisible because the dialog is never shown here: isVisible
        // would be false for every child, whatever the rule did.
        EXPECT_EQ(!widget->isHidden(), on) << name << " " << when;
      }
    }
  };
  const QString control = QString::fromLatin1(c.control);
  const auto set = [&](bool on) {
    // A click toggles, so the wanted state is not set but checked afterwards. The helper works
    // only when calls alternate, starting from off.
    if (auto* box = dialog.findChild<QCheckBox*>(control)) {
      box->click();
      EXPECT_EQ(box->isChecked(), on);
    } else {
      // The picture groups follow "individual"; selecting it turns automatic off.
      Find<QRadioButton>(dialog, on ? "Option3(1)" : "Option3(0)")->click();
    }
  };
  expectState(false, "at start");
  set(true);
  expectState(true, "after on");
  set(false);
  expectState(false, "after off");

  // The restored settings run the same rule.
  Options items;
  // Fills the record with the dialog's own current values first, so that SetOptionInfo gets a
  // complete record in which only the switches below differ.
  dialog.GetOptionInfo(items);
  // The switches of all seven rules go on together, so one record serves each case; the test then
  // looks only at the widgets its own rule governs.
  items.SeiriNumAuto = 1;
  items.PanelAssign = settings::PanelAssignChoice::Individual;
  items.InfoStop = items.InfoSeiri = items.InfoRoute = items.InfoData = 1;
  items.UseSeiriPrev = 1;
  dialog.SetOptionInfo(items);
  expectState(true, "after SetOptionInfo");
}

// The case names become part of the test names, where gtest accepts only letters, digits and
// underscores. An object name such as "Check3(0)" could therefore not serve as a case name.
INSTANTIATE_TEST_SUITE_P(
    Rules, FrmOptionEnablingRule,
    ::testing::Values(
        RuleCase{"TicketNumberGroup", "Check1", {"grpSeiriNum"}, false},
        RuleCase{
            "PictureGroups", "Option3", {"grpPicture(0)", "grpPicture(1)", "grpPicture(2)"}, true},
        RuleCase{"StopOrdinal", "Check3(0)", {"Combo4(0)", "Check3(4)"}, false},
        RuleCase{"TicketNumberCell", "Check3(1)", {"Combo4(1)"}, false},
        RuleCase{"RouteCell", "Check3(2)", {"Combo4(2)"}, false},
        RuleCase{"DataColumnAndCell", "Check3(3)", {"Combo4(3)", "Combo4(4)"}, false},
        RuleCase{"PreviewGroups", "chkUseSeiriPrev", {"grpSeiriPlg", "grpSeiriDate"}, true}),
    [](const auto& p) { return std::string(p.param.name); });

// Switching a setting off must not wipe what depends on it. The first check box goes on, its
// dependents are set to 1 and 41, and it goes off again: InfoStop is then 0 while the other two
// still read 1 and 41.
TEST(FrmOptionRules, ADisabledSettingKeepsItsValue) {
  FrmOption dialog({}, kToday);
  Find<QCheckBox>(dialog, "Check3(0)")->click();
  Find<QCheckBox>(dialog, "Check3(4)")->click();
  Find<QComboBox>(dialog, "Combo4(0)")->setCurrentIndex(41);
  Find<QCheckBox>(dialog, "Check3(0)")->click();
  EXPECT_EQ(dialog.options().InfoStop, 0);
  EXPECT_EQ(dialog.options().InfoStopFromZero, 1);
  EXPECT_EQ(dialog.options().InfoStopCell, 41);
}

TEST(FrmOptionChoosers, CancelledChoosersChangeNothing) {
  FakeChoosers fake;
  FrmOption dialog(fake.Make(), kToday);
  dialog.ApplyPanelDefaults();                        // the ticket-number colours
  Find<QRadioButton>(dialog, "Option3(1)")->click();  // and the pictures can be chosen
  Find<QLineEdit>(dialog, "Text2(0)")->setText("/keep");
  Find<QLineEdit>(dialog, "txtSelectSound(8)")->setText("keep.wav");
  Find<QLineEdit>(dialog, "txtSelectPanel(1)")->setText("keep.bmp");
  // Taken after the texts are filled in, so a cancelled chooser that cleared its box would show up
  // as a difference.
  const Options before = dialog.options();
  for (const char* button : {"Command3(0)", "cmdSelectSound(8)", "Command6(1)", "Command8(2)",
                             "Command9(0)", "Command5(1)"}) {
    Find<QPushButton>(dialog, QString::fromLatin1(button))->click();
  }
  EXPECT_EQ(dialog.options(), before);
  // The calls prove that each of the six clicks reached its chooser. Without them the comparison
  // above would also hold if the buttons were disabled, since click() does nothing on a disabled
  // button. The colours listed are those the buttons held at the time.
  EXPECT_EQ(fake.calls,
            (QStringList{
                "folder フォルダーを選択してください",
                "file サウンドの選択 Waveサウンド(*.wav)|MP3サウンド(*.mp3)|MIDIシーケンス(*.mid)",
                "file パネル画像の選択 ビットマップ(*.bmp)|GIF画像(*.gif)|JPEG画像(*.jpg)",
                "color 72d2f8", "color 808080", "color 00c000"}));
}

// Follows each kind of chooser into the record: folder button 1 fills TapeDataDir, sound button 10
// fills StepSoundByValue[2], and colour button 1 of Command9 sets ChimeiForeColor. The mark in
// entry 16 shows that the chooser worked on the block that CustColors() returns.
TEST(FrmOptionChoosers, ChosenValuesGoIntoTheirControls) {
  FakeChoosers fake;
  fake.folderAnswer = QStringLiteral("/運賃");
  fake.fileAnswer = QStringLiteral("/s/ピン.wav");
  fake.colorAnswer = 0x00010203;
  FrmOption dialog(fake.Make(), kToday);
  Find<QPushButton>(dialog, "Command3(1)")->click();
  Find<QPushButton>(dialog, "cmdSelectSound(10)")->click();
  Find<QPushButton>(dialog, "Command9(1)")->click();
  EXPECT_EQ(dialog.options().TapeDataDir, "/運賃");
  EXPECT_EQ(dialog.options().StepSoundByValue[2], "/s/ピン.wav");
  EXPECT_EQ(dialog.options().ChimeiForeColor, 0x00010203u);
  EXPECT_EQ(dialog.CustColors()[16], 0x00ABCDEFu);
}

TEST(FrmOptionPreview, ADigitColourShowsInThePreviewAtOnceAndOnThePanelAfterOk) {
  FakeChoosers fake;
  // Red is in the low byte of this colour format, so 0x000000FF has to come out as QColor(255, 0,
  // 0) in the preview. Swapped channels would give blue.
  fake.colorAnswer = 0x000000FF;
  FrmOption dialog(fake.Make(), kToday);
  FakePanel panel;
  dialog.SetPanel(&panel);
  const QImage before = dialog.PreviewImage();
  Find<QPushButton>(dialog, "Command8(0)")->click();
  EXPECT_NE(dialog.PreviewImage(), before);
  EXPECT_EQ(dialog.PreviewImage().pixelColor(0, 0), QColor(255, 0, 0));
  // The preview has changed by now while the panel has received nothing; only the click on
  // Command4, the "OK" button, pushes the options.
  EXPECT_TRUE(panel.calls.isEmpty());
  Find<QPushButton>(dialog, "Command4")->click();
  ASSERT_TRUE(panel.applied.has_value());
  EXPECT_EQ(panel.applied->DegitBackColor, 0x000000FFu);
}

TEST(FrmOptionOk, AppliesToThePanelKeepsTheLastPageAndIsTheOnlyWayOut) {
  FrmOption dialog({}, kToday);
  dialog.ApplyPanelDefaults();
  FakePanel panel;
  dialog.SetPanel(&panel);
  int shown = 0;
  // Queued before ShowModal, because that call returns only once the dialog is closed. The timer
  // fires inside the dialog's own event loop, where the steps act like a user's.
  QTimer::singleShot(0, [&] {
    ++shown;
    dialog.reject();  // Escape
    EXPECT_TRUE(dialog.isVisible());
    Find<QPushButton>(dialog, "Option1(3)")->click();
    Find<QCheckBox>(dialog, "Check1")->click();  // ticket numbers off
    Find<QPushButton>(dialog, "Command4")->click();
  });
  dialog.ShowModal();
  // Guards the checks inside the callback: had it never run, they would have passed unnoticed.
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_TRUE(panel.applied.has_value());
  EXPECT_EQ(panel.applied->SeiriNumAuto, 0);
  EXPECT_EQ(panel.applied->ChimeiFontMode, -1);  // no settings file: no font selected

  // Starts at a value that is no page, so a callback that does not run cannot be taken for the
  // expected page 3.
  int pageWhenReopened = -1;
  QTimer::singleShot(0, [&] {
    pageWhenReopened = dialog.CurrentPage();
    Find<QPushButton>(dialog, "Command4")->click();
  });
  dialog.ShowModal();
  EXPECT_EQ(pageWhenReopened, 3);
}

TEST(FrmOptionFolders, OpenOnlyATextThatNamesAnExistingFolder) {
  QTemporaryDir dir;
  QFile program(dir.filePath(QStringLiteral("run.sh")));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  // The file exists and may be executed, so neither existence nor the execute bit is enough to
  // open it: the text has to name a folder.
  program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
  struct Case {
    const char* name;
    QString text;
    bool opens;
  };
  const Case cases[] = {
      {"Empty", QString(), false},
      {"Missing", dir.filePath(QStringLiteral("nothing")), false},
      {"AProgramFile", program.fileName(), false},
      {"ACommandName", QStringLiteral("sh"), false},
      {"AUrl", QStringLiteral("https://example.invalid/"), false},
      {"ACommandLine", QStringLiteral("xterm -e rm -rf ~"), false},
      {"ExistingFolder", dir.path(), true},
  };
  for (const Case& c : cases) {
    FakeChoosers fake;
    FrmOption dialog(fake.Make(), kToday);
    Find<QLineEdit>(dialog, "Text2(1)")->setText(c.text);
    Find<QPushButton>(dialog, "Command10(1)")->click();
    EXPECT_EQ(fake.shownFolders.size(), c.opens ? 1 : 0) << c.name;
    if (c.opens) {
      // Compared as QDir, so two spellings of the same folder count as equal.
      EXPECT_EQ(QDir(fake.shownFolders[0]), QDir(dir.path()));
    }
  }
}

// One setting changed through its control, as a user would.
struct ChangeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything; all they get
  // is the dialog.
  void (*change)(FrmOption&);
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

template <class W>
W* Get(FrmOption& d, const char* name) {
  return Find<W>(d, QString::fromLatin1(name));
}

// Sets the colour on the button itself, without a chooser, so the cases test saving and loading
// and nothing else.
void SetColorButton(FrmOption& d, const char* name, settings::ColorRef color) {
  Get<settings::ColorButton>(d, name)->SetColor(color);
}

class FrmOptionSaveAndLoad : public ::testing::TestWithParam<ChangeCase> {};

// Save after the change, load into a fresh dialog: every setting comes back.
TEST_P(FrmOptionSaveAndLoad, GivesTheChangedSettingBack) {
  FrmOption first({}, kToday);
  first.ApplyPanelDefaults();
  const Options defaults = first.options();
  GetParam().change(first);
  // A change that leaves the options at their defaults would make the round trip succeed without
  // testing anything, so such a case stops here.
  ASSERT_NE(first.options(), defaults) << "the change did not reach the options";

  SettingsFile saved;
  first.GetOptionInfo(saved.options);
  const QByteArray bytes = settings::WriteSettingsFile(saved);
  SettingsFile read;
  ASSERT_TRUE(settings::ReadSettingsFile(bytes, read).complete());

  // The second dialog starts on another date. A date that came from the dialog's own start and not
  // from the file would differ from the first dialog's.
  FrmOption second({}, QDate(2030, 1, 1));
  second.ApplyPanelDefaults();
  second.SetOptionInfo(read.options);
  EXPECT_EQ(second.options(), first.options());
  SettingsFile again;
  second.GetOptionInfo(again.options);
  // Writing once more must give the same bytes, which also covers a difference between
  // GetOptionInfo and options().
  EXPECT_EQ(settings::WriteSettingsFile(again), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    EverySetting, FrmOptionSaveAndLoad,
    ::testing::Values(
        ChangeCase{"FareDataDir",
                   [](FrmOption& d) { Get<QLineEdit>(d, "Text2(0)")->setText("C:\\運賃"); }},
        ChangeCase{"TapeDataDir",
                   [](FrmOption& d) { Get<QLineEdit>(d, "Text2(1)")->setText("放送"); }},
        ChangeCase{"SeiriNumAuto", [](FrmOption& d) { Get<QCheckBox>(d, "Check1")->click(); }},
        ChangeCase{"SeiriNumColor",
                   [](FrmOption& d) {
                     SetColorButton(d, "Command5(0)", 0x00010203);
                     SetColorButton(d, "Command5(1)", 0x00040506);
                     SetColorButton(d, "Command5(2)", 0x00070809);
                   }},
        ChangeCase{"SeiriNumStyle",
                   [](FrmOption& d) { Get<QComboBox>(d, "Combo2")->setCurrentIndex(11); }},
        ChangeCase{"SeiriNumZero", [](FrmOption& d) { Get<QCheckBox>(d, "Check2")->click(); }},
        ChangeCase{"PanelAssignAndSources",
                   [](FrmOption& d) {
                     // "Individual" has to be clicked first: the picture groups start disabled,
                     // and click() does nothing on a button inside a disabled group.
                     Get<QRadioButton>(d, "Option3(1)")->click();
                     Get<QRadioButton>(d, "Option3(6)")->click();
                     Get<QRadioButton>(d, "Option3(5)")->click();
                   }},
        ChangeCase{"PanelSourceOn1HiddenAgain",
                   [](FrmOption& d) {
                     Get<QRadioButton>(d, "Option3(1)")->click();
                     Get<QRadioButton>(d, "Option3(2)")->click();
                     Get<QRadioButton>(d, "Option3(0)")->click();  // hidden again, still saved
                   }},
        ChangeCase{"PanelFiles",
                   [](FrmOption& d) {
                     // setText, unlike click(), also works on a box in a disabled group, so no
                     // switch has to be turned on first.
                     Get<QLineEdit>(d, "txtSelectPanel(0)")->setText("off.bmp");
                     Get<QLineEdit>(d, "txtSelectPanel(1)")->setText("on1.gif");
                     Get<QLineEdit>(d, "txtSelectPanel(2)")->setText("画像.jpg");
                   }},
        ChangeCase{"DegitColors",
                   [](FrmOption& d) {
                     SetColorButton(d, "Command8(0)", 0x00112233);
                     SetColorButton(d, "Command8(1)", 0x00445566);
                     SetColorButton(d, "Command8(2)", 0x00778899);
                   }},
        ChangeCase{"InfoStop",
                   [](FrmOption& d) {
                     // Check3(0) comes first because it enables Check3(4), which would ignore the
                     // click while disabled. Index 83 is the last entry, "84".
                     Get<QCheckBox>(d, "Check3(0)")->click();
                     Get<QComboBox>(d, "Combo4(0)")->setCurrentIndex(83);
                     Get<QCheckBox>(d, "Check3(4)")->click();
                   }},
        ChangeCase{"InfoSeiri",
                   [](FrmOption& d) {
                     Get<QCheckBox>(d, "Check3(1)")->click();
                     Get<QComboBox>(d, "Combo4(1)")->setCurrentIndex(5);
                   }},
        ChangeCase{"InfoRoute",
                   [](FrmOption& d) {
                     Get<QCheckBox>(d, "Check3(2)")->click();
                     Get<QComboBox>(d, "Combo4(2)")->setCurrentIndex(6);
                   }},
        ChangeCase{"InfoData",
                   [](FrmOption& d) {
                     Get<QCheckBox>(d, "Check3(3)")->click();
                     // Combo4(4) has 150 entries, so 149 is its last index, while Combo4(3) ends
                     // at 83.
                     Get<QComboBox>(d, "Combo4(4)")->setCurrentIndex(149);
                     Get<QComboBox>(d, "Combo4(3)")->setCurrentIndex(7);
                   }},
        ChangeCase{"ChimeiColors",
                   [](FrmOption& d) {
                     SetColorButton(d, "Command9(0)", 0x00ABCDEF);
                     SetColorButton(d, "Command9(1)", 0x00FEDCBA);
                   }},
        ChangeCase{"ChimeiFontMode",
                   [](FrmOption& d) { Get<QComboBox>(d, "Combo3")->setCurrentIndex(4); }},
        ChangeCase{"ChimeiFontBold", [](FrmOption& d) { Get<QCheckBox>(d, "Check4")->click(); }},
        ChangeCase{"RouteSetAndResetSounds",
                   [](FrmOption& d) {
                     Get<QLineEdit>(d, "txtSelectSound(0)")->setText("系統.wav");
                     Get<QLineEdit>(d, "txtSelectSound(1)")->setText("reset.mp3");
                   }},
        ChangeCase{"StepSoundSync",
                   [](FrmOption& d) { Get<QRadioButton>(d, "Option6(0)")->click(); }},
        ChangeCase{"StepSoundByColumn",
                   [](FrmOption& d) {
                     Get<QRadioButton>(d, "Option2(1)")->click();
                     Get<QComboBox>(d, "Combo1")->setCurrentIndex(99);
                   }},
        ChangeCase{"StepSounds",
                   [](FrmOption& d) {
                     Get<QLineEdit>(d, "txtSelectSound(7)")->setText("step.mid");
                     Get<QLineEdit>(d, "txtSelectSound(8)")->setText("1.wav");
                     Get<QLineEdit>(d, "txtSelectSound(9)")->setText("2.wav");
                     Get<QLineEdit>(d, "txtSelectSound(10)")->setText("3.wav");
                   }},
        ChangeCase{"TapeSoundSync",
                   [](FrmOption& d) { Get<QRadioButton>(d, "Option7(1)")->click(); }},
        ChangeCase{"TapeSoundByFlag",
                   [](FrmOption& d) { Get<QRadioButton>(d, "Option2(3)")->click(); }},
        ChangeCase{"TapeSounds",
                   [](FrmOption& d) {
                     Get<QLineEdit>(d, "txtSelectSound(3)")->setText("tape.wav");
                     Get<QLineEdit>(d, "txtSelectSound(4)")->setText("a.wav");
                     Get<QLineEdit>(d, "txtSelectSound(5)")->setText("b.wav");
                     Get<QLineEdit>(d, "txtSelectSound(6)")->setText("c.wav");
                   }},
        ChangeCase{"UseSeiriPrevAndPlugin",
                   [](FrmOption& d) {
                     Get<QCheckBox>(d, "chkUseSeiriPrev")->click();
                     Get<QLineEdit>(d, "txtSeiriPlgDir")->setText("券.4SP");
                   }},
        ChangeCase{"SeiriDateModeRouteSet",
                   [](FrmOption& d) {
                     // The switch comes first because the preview groups are hidden and disabled
                     // until it is on.
                     Get<QCheckBox>(d, "chkUseSeiriPrev")->click();
                     Get<QRadioButton>(d, "Option4(1)")->click();
                   }},
        ChangeCase{"SeiriDateModeFixed",
                   [](FrmOption& d) {
                     Get<QCheckBox>(d, "chkUseSeiriPrev")->click();
                     Get<QRadioButton>(d, "Option4(2)")->click();
                     // The date differs from the start dates of both dialogs, so it can come back
                     // only through the file.
                     d.SetSeiriFixedDate("2001/02/03");
                   }}),
    [](const auto& p) { return std::string(p.param.name); });

// The dialog shows the live record each time it opens and writes it back only on "OK".
TEST(FrmOptionBinding, ShowsTheRecordWhenOpenedAndWritesItOnOk) {
  Options live = settings::DefaultOptions(kToday);
  settings::CustColorBlock custColors{};
  live.FareDataDir = QStringLiteral("/fares");
  live.SeiriNumStyle = 5;
  FrmOption dialog({}, kToday);
  FakePanel panel;
  dialog.SetPanel(&panel);
  // The dialog writes to the record on "OK", long after this call, so the record and the colour
  // block must outlive it. Both are declared before the dialog for that reason.
  dialog.BindRecord(live, custColors);
  QTimer::singleShot(0, &dialog, [&] {
    EXPECT_EQ(Find<QLineEdit>(dialog, "Text2(0)")->text(), "/fares");
    EXPECT_EQ(Find<QComboBox>(dialog, "Combo2")->currentIndex(), 5);
    Find<QCheckBox>(dialog, "Check4")->click();
    EXPECT_EQ(live.ChimeiFontBold, 0) << "the record changes only on OK";
    Find<QPushButton>(dialog, "Command4")->click();
  });
  dialog.ShowModal();
  EXPECT_EQ(live.ChimeiFontBold, 1);
  EXPECT_EQ(live.FareDataDir, "/fares");
  ASSERT_TRUE(panel.applied.has_value());
  // The panel and the bound record must end up with the same options, so neither is left behind
  // after "OK".
  EXPECT_EQ(*panel.applied, live);
}

// "OK" names the first text the file cannot hold as it is and keeps the dialog open; nothing is
// changed to "?" or cut short.
TEST(FrmOptionBinding, OkFlagsATextTheFileCannotHoldWithItsField) {
  struct Case {
    const char* name;
    const char* control;
    QString text;
    const char* expected;  // the start of the message
  };
  // The position in a message counts characters from 1: "/s/" takes three, so the bus is character
  // 4, and it counts once although UTF-16 stores it as two units.
  const Case cases[] = {
      {"EmojiInASoundPath", "txtSelectSound(3)", QStringLiteral("/s/🚌.wav"),
       "「放送前のサウンド」の「🚌」（4 文字目）"},
      {"HangulInTheFareFolder", "Text2(0)", QStringLiteral("서울"),
       "「運賃データ(*.hy3)のあるフォルダー」の「서」（1 文字目）"},
      {"LongerThanTheFileHolds", "txtSeiriPlgDir", QString(40000, QChar(u'券')),
       "「整理券プラグイン」の長すぎます"},
  };
  for (const Case& c : cases) {
    Options live = settings::DefaultOptions(kToday);
    settings::CustColorBlock custColors{};
    settings::OptionChoosers choosers;
    QStringList messages;
    choosers.showMessage = [&](QWidget*, const QString& text) { messages << text; };
    FrmOption dialog(choosers, kToday);
    dialog.BindRecord(live, custColors);
    // Shown without ShowModal, so the refused "OK" returns to the test at once and the open dialog
    // can be checked.
    dialog.show();
    auto* edit = Find<QLineEdit>(dialog, QString::fromLatin1(c.control));
    edit->setText(c.text);
    // QLineEdit cuts text at 32767 characters unless told otherwise. The 40000-character case
    // would then be shortened silently in the box, before "OK" could report it.
    EXPECT_EQ(edit->text(), c.text) << c.name << ": the box holds the whole text";
    Find<QPushButton>(dialog, "Command4")->click();
    ASSERT_EQ(messages.size(), 1) << c.name;
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.expected)))
        << c.name << ": " << messages[0].toStdString();
    EXPECT_TRUE(dialog.isVisible()) << c.name;
    // A refused "OK" leaves the bound record alone as a whole, not only the field with the bad
    // text.
    EXPECT_EQ(live, settings::DefaultOptions(kToday)) << c.name;
  }
}

TEST(FrmOptionSetOptionInfo, GroupsWithNoButtonOnAndGreyedChecksComeBackAsTheyWere) {
  FrmOption dialog({}, kToday);
  Options items;
  dialog.GetOptionInfo(items);
  // None means that no radio button of the group is on, a state a user cannot click back to.
  // SetOptionInfo has to produce it, and GetOptionInfo must not turn it into one of the choices.
  items.PanelAssign = settings::PanelAssignChoice::None;
  items.StepSoundSync = settings::PlayModeChoice::None;
  items.SeiriDateMode = settings::DateModeChoice::Fixed;
  items.ChimeiFontBold = 2;
  dialog.SetOptionInfo(items);
  EXPECT_EQ(dialog.options().PanelAssign, settings::PanelAssignChoice::None);
  // The picture groups start hidden, so applying None has shown them.
  EXPECT_FALSE(Find<QWidget>(dialog, "grpPicture(0)")->isHidden());
  EXPECT_EQ(dialog.options().StepSoundSync, settings::PlayModeChoice::None);
  EXPECT_EQ(dialog.options().SeiriDateMode, settings::DateModeChoice::Fixed);
  // The stored 2 is the greyed state of a check box and maps to Qt::PartiallyChecked; reading it
  // back as 1 or 0 would change the file at the next save.
  EXPECT_EQ(Find<QCheckBox>(dialog, "Check4")->checkState(), Qt::PartiallyChecked);
  Options again;
  dialog.GetOptionInfo(again);
  EXPECT_EQ(again, items);
}

}  // namespace
