// Loading a plugin on the options page: the property list, the remarks, the preview size, the
// company list, the load error, the fixed date and the clear button.
#include "ticket/plugin_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "fare/fare_rules.h"
#include "ticket/plugin_page_binding.h"
#include "ticket/ticket_preview.h"
#include "ticket_plugin/plugin_fixtures.h"

namespace {

using ticket_test::BarcodePlugin;
using ticket_test::PlainPlugin;
using ticket_test::PluginFolder;

// Page 5 as plain values, with a file dialog that answers from a queue.
class FakePage final : public ticket::PluginPageView {
 public:
  QWidget* OptionsWindow() override { return &window; }
  QString PluginPathText() const override { return path; }
  void SetPluginPathText(const QString& text) override { path = text; }
  void SetPropertyLines(const QStringList& lines) override { propertyLines = lines; }
  // The fake has no setter for the remarks: they arrive through this widget pointer, and the tests
  // read them back from `comment`.
  QWidget* PluginCommentBox() override { return &comment; }
  void ClearPluginComment() override { comment.clear(); }
  void SetFixedDateText(const QString& text) override { fixedDate = text; }
  // Takes the next queued answer and keeps the filter and title for the test to check. An empty
  // queue gives an empty string, which stands for a cancelled dialog.
  QString Rz3FileDlg(const QString& filter, const QString& title) override {
    dialogFilter = filter;
    dialogTitle = title;
    return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
  }

  QWidget window;
  // The page starts with old values in its path, list, remarks and date, so a test can tell a
  // field that was left alone from one that was emptied.
  QString path = QStringLiteral("old.4SP");
  QStringList propertyLines{QStringLiteral("old line")};
  QPlainTextEdit comment{QStringLiteral("old remarks")};
  QString fixedDate = QStringLiteral("2020/01/01");
  // One entry is used up per opened dialog, so a test that presses the button twice queues two.
  QStringList chosenFiles;
  QString dialogFilter, dialogTitle;
};

// `page` and `preview` are declared before `plugin`, which is built from them; members are
// destroyed in reverse order, so both outlive it.
struct Rig {
  FakePage page;
  ticket::TicketPreviewPane preview;
  ticket::PluginPage plugin{page, preview};
  QStringList messages;  // "title|text"

  Rig() {
    // Recording the message in place of a modal box keeps the test from waiting for a click, and
    // checks that the box would belong to the options window.
    plugin.showCritical = [this](QWidget* owner, const QString& title, const QString& text) {
      EXPECT_EQ(owner, &page.window);
      messages.append(title + u'|' + text);
    };
  }
};

QStringList Lines(std::initializer_list<const char*> lines) {
  QStringList out;
  for (const char* line : lines) out.append(QString::fromUtf8(line));
  return out;
}

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items.append(box.itemText(i));
  return items;
}

// Without barcodes there are six lines: date, time, route number, stop name, barcode and company
// switching. With them, four more come between the last two: barcode count, route method, route
// range and stop range. The expected sizes and names are those the plugin text declares.
TEST(SetPlgin, FillsTheListTheRemarksThePreviewSizeAndTheCompanies) {
  PluginFolder folder;
  struct Case {
    const char* name;
    QByteArray plugin;
    QStringList lines;
    QString comment;
    QSize previewSize;
    QStringList companies;
  };
  const Case cases[] = {
      {"without barcodes: five printing lines and company switching",
       PlainPlugin(),
       Lines({"日付の印字 ---> 可能", "時刻の印字 ---> 不可", "系統番号の印字 ---> 可能",
              "停名の印字 ---> 可能", "バーコード印字 ---> 不可", "社名切り替え:---> 不可"}),
       QStringLiteral("plain remarks"),
       QSize(100, 80),
       {}},
      {"with barcodes: ten lines, full-width tildes, numbers without blanks",
       BarcodePlugin(),
       Lines({"日付の印字 ---> 可能", "時刻の印字 ---> 可能", "系統番号の印字 ---> 可能",
              "停名の印字 ---> 可能", "バーコード印字 ---> 可能", "バーコード本数 ---> 1",
              "バーコード系統方式 ---> 連番式", "設定可能な系統範囲 ---> 1 ～ 250",
              "停留所認識範囲 ---> 3 ～ 77", "社名切り替え:---> 可能"}),
       QStringLiteral("line one\nline two"),
       QSize(120, 160),
       {QStringLiteral("First Bus"), QStringLiteral("Second Bus")}},
      {"route method other than 1 reads as route number and direction flag",
       QByteArray(BarcodePlugin()).replace("route-method = 1", "route-method = 0"),
       Lines({"日付の印字 ---> 可能", "時刻の印字 ---> 可能", "系統番号の印字 ---> 可能",
              "停名の印字 ---> 可能", "バーコード印字 ---> 可能", "バーコード本数 ---> 1",
              "バーコード系統方式 ---> 系統番号＋往復フラグ", "設定可能な系統範囲 ---> 1 ～ 250",
              "停留所認識範囲 ---> 3 ～ 77", "社名切り替え:---> 可能"}),
       QStringLiteral("line one\nline two"),
       QSize(120, 160),
       {QStringLiteral("First Bus"), QStringLiteral("Second Bus")}},
  };
  for (const Case& c : cases) {
    // A fresh rig per case matters because SetPlgin adds companies to the list without emptying
    // it. The file name can stay the same, since the file is written anew before each load.
    Rig rig;
    const QString path = folder.Write(QStringLiteral("case.4SP"), c.plugin);
    // 2 is the result of a successful load; an empty path gives 0, as a later test shows.
    EXPECT_EQ(rig.plugin.SetPlgin(path), 2) << c.name;
    EXPECT_EQ(rig.page.propertyLines, c.lines) << c.name;
    EXPECT_EQ(rig.page.comment.toPlainText(), c.comment) << c.name;
    EXPECT_EQ(rig.preview.picSeirikenPrev()->size(), c.previewSize) << c.name;
    EXPECT_EQ(Items(*rig.preview.Combo1()), c.companies) << c.name;
    // SetPlgin itself never touches the path box; the "..." button does.
    EXPECT_EQ(rig.page.path, QStringLiteral("old.4SP")) << c.name;
  }
}

TEST(SetPlgin, CompanySwitchingOffLeavesTheListEmptySoTheDrawPassesMinusOne) {
  PluginFolder folder;
  Rig rig;
  rig.page.chosenFiles = {folder.Write(QStringLiteral("plain.4SP"), PlainPlugin())};
  rig.plugin.ChoosePlugin();
  EXPECT_EQ(rig.preview.Combo1()->count(), 0);
  // -1 does not by itself mean an empty list: it is also the result when names are present but
  // none is selected.
  EXPECT_EQ(rig.preview.SelectedCompanyIndex(), -1);
}

// Two presses of the button leave two names, not four, because ChoosePlugin empties the list
// before it loads. SetPlgin called directly skips that step.
TEST(SetPlgin, TheButtonEmptiesTheCompaniesBeforeEachLoadAndStartUpDoesNot) {
  PluginFolder folder;
  const QString path = folder.Write(QStringLiteral("barcode.4SP"), BarcodePlugin());
  Rig rig;
  rig.page.chosenFiles = {path, path};
  rig.plugin.ChoosePlugin();
  rig.plugin.ChoosePlugin();
  EXPECT_EQ(Items(*rig.preview.Combo1()),
            (QStringList{QStringLiteral("First Bus"), QStringLiteral("Second Bus")}));
  EXPECT_EQ(rig.page.path, path);
  // The filter is a description and a pattern, each ended by a NUL, with one more NUL to close the
  // list. The NULs are added as QChar(0), because fromUtf8 on a plain literal would stop at the
  // first one.
  EXPECT_EQ(rig.page.dialogFilter, QString::fromUtf8("整理券プラグイン(*.4SP)") + QChar(0) +
                                       QStringLiteral("*.4SP") + QChar(0) + QChar(0));
  EXPECT_EQ(rig.page.dialogTitle, QString::fromUtf8("プラグインの選択"));
  EXPECT_EQ(rig.preview.SelectedCompanyIndex(), -1) << "names are added, none is selected";
  EXPECT_TRUE(rig.messages.isEmpty());

  // Loading the saved plugin at start-up adds to what the list already holds.
  EXPECT_EQ(rig.plugin.SetPlgin(path), 2);
  // Two names from the last button press and two from this direct load.
  EXPECT_EQ(rig.preview.Combo1()->count(), 4);
}

// The order of steps in ChoosePlugin shows here: the company list is emptied first, so a failed
// load loses it, while path, property lines and remarks keep the values of the plugin loaded
// before.
TEST(SetPlgin, ARejectedOrCancelledChoiceShowsTheLoadErrorAndKeepsTheOldPlugin) {
  PluginFolder folder;
  const QString good = folder.Write(QStringLiteral("barcode.4SP"), BarcodePlugin());
  // Without its SRM4SP text the otherwise valid plugin is refused.
  const QString bad =
      folder.Write(QStringLiteral("bad.4SP"), QByteArray(PlainPlugin()).replace("SRM4SP", "XX"));
  const QString error = QString::fromUtf8(
      "プラグインロードエラー|指定したファイルはプラグインでないか、内容が不正です");
  struct Case {
    const char* name;
    QStringList chosen;
  };
  const Case cases[] = {{"a file the host rejects", {bad}}, {"the dialog cancelled", {}}};
  for (const Case& c : cases) {
    Rig rig;
    // Something must be loaded first, otherwise there would be no old plugin whose values could
    // survive.
    ASSERT_EQ(rig.plugin.SetPlgin(good), 2);
    // Set by hand, because SetPlgin leaves the path box alone and only the button writes it.
    rig.page.path = good;
    const QStringList linesBefore = rig.page.propertyLines;
    rig.page.chosenFiles = c.chosen;
    rig.plugin.ChoosePlugin();
    // Cancelling ends in the same single message as a rejected file, for the dialog's empty answer
    // is not a loadable plugin.
    EXPECT_EQ(rig.messages, QStringList{error}) << c.name;
    EXPECT_EQ(rig.page.path, good) << c.name;
    EXPECT_EQ(rig.page.propertyLines, linesBefore) << c.name;
    EXPECT_EQ(rig.page.comment.toPlainText(), QStringLiteral("line one\nline two")) << c.name;
    EXPECT_EQ(rig.preview.Combo1()->count(), 0) << c.name << ": emptied before the load";
  }
  Rig rig;
  EXPECT_EQ(rig.plugin.SetPlgin(QString()), 0);
  // The starting line is still there, so an empty path returns before the list is written.
  EXPECT_EQ(rig.page.propertyLines, QStringList{QStringLiteral("old line")});
}

TEST(PluginPage, ClearEmptiesThePathTheListAndTheRemarks) {
  Rig rig;
  rig.plugin.ClearPlugin();
  EXPECT_EQ(rig.page.path, QString());
  EXPECT_TRUE(rig.page.propertyLines.isEmpty());
  EXPECT_EQ(rig.page.comment.toPlainText(), QString());
}

// Covers the date in three steps: the real dialog fills a record, ChooseFixedDate writes a record
// as text, and a cancelled choice changes nothing. The record picked in the first step feeds the
// second.
TEST(TicketDate, PickedInTheDialogAndWrittenForEachDateMode) {
  // The real dialog, answered once it is open: 2008-04-01 picked and confirmed.
  ZoD4Ori::DateRecord record{};
  // The timer must be set before the dialog opens, because Call_dlg111 blocks until it is closed.
  // The queued call then runs inside the dialog's own event loop, where the dialog is the active
  // modal widget.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2008, 4, 1));
    dialog->accept();
  });
  // A non-zero result means confirmed and 0 cancelled; the replacements for `dateDialog` below
  // keep to the same rule.
  ASSERT_NE(ZoD4Ori::Call_dlg111(nullptr, record), 0);
  EXPECT_EQ(record.Year, 2008);
  EXPECT_EQ(record.Month, 4);
  EXPECT_EQ(record.Day, 1);
  // The value fits both a count from Sunday as 0 and one from Monday as 1, so this check does not
  // settle the number of a Sunday.
  EXPECT_EQ(record.DayOfWeek, 2) << "a Tuesday";

  ZoD4Ori::DateRecord untouched{};
  QTimer::singleShot(0,
                     [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
  EXPECT_EQ(ZoD4Ori::Call_dlg111(nullptr, untouched), 0);
  // Rejecting leaves the zeroed record as it was, so a caller must go by the result and not by the
  // date.
  EXPECT_EQ(untouched.Year, 0);

  // Mode 2 prints the fixed date the button wrote; modes 0 and 1 print month-day-year.
  Rig rig;
  rig.plugin.dateDialog = [&record](QWidget*, ZoD4Ori::DateRecord& date) {
    EXPECT_EQ(date.Year, 0) << "the record starts zeroed";
    date = record;
    return 1;
  };
  rig.plugin.ChooseFixedDate();
  // Year first, with month and day padded to two digits; the ticket text below gives the same day
  // as month, day and year with hyphens.
  EXPECT_EQ(rig.page.fixedDate, QStringLiteral("2008/04/01"));
  EXPECT_EQ(fare::TicketDateText(QDateTime(QDate(2008, 4, 1), QTime(9, 0))),
            QStringLiteral("04-01-2008"));

  // This dialog returns 0 and leaves its record zeroed. Writing the date without looking at the
  // result would replace the text from the step before.
  rig.plugin.dateDialog = [](QWidget*, ZoD4Ori::DateRecord&) { return 0; };
  rig.plugin.ChooseFixedDate();
  EXPECT_EQ(rig.page.fixedDate, QStringLiteral("2008/04/01")) << "a cancelled dialog keeps it";
}

}  // namespace

namespace {

// The same actions as above, but through real widgets and button clicks: Command1 chooses a
// plugin, Command7 picks the date and Command11 clears.
TEST(PluginPageBinding, TheOptionsWidgetsLoadAPluginPickTheDateAndClearThePlugin) {
  PluginFolder folder;
  const QString path = folder.Write(QStringLiteral("barcode.4SP"), BarcodePlugin());
  QWidget options;
  QLineEdit pathBox;
  QListWidget list;
  QPlainTextEdit comment;
  QPushButton command1, command7, command11;
  QString fixedDate;
  QString filterSeen;
  ticket::TicketPreviewPane preview;
  // The binding gets pointers to widgets on the stack and a callback that captures locals by
  // reference, so these are declared before it and outlive it.
  ticket::PluginPageBinding binding({.optionsWindow = &options,
                                     .txtSeiriPlgDir = &pathBox,
                                     .List1 = &list,
                                     .txtPlginComment = &comment,
                                     .Command1 = &command1,
                                     .Command7 = &command7,
                                     .Command11 = &command11,
                                     .fileDialog =
                                         [&](QWidget* owner, qint32 mode, const QString& filter,
                                             const QString& initialName, const QString&) {
                                           EXPECT_EQ(owner, &options);
                                           EXPECT_EQ(mode, 0);
                                           EXPECT_TRUE(initialName.isEmpty());
                                           filterSeen = filter;
                                           // The callback stands in for the file dialog and
                                           // answers with the same plugin whenever it is asked.
                                           return path;
                                         }},
                                    preview);
  // The fixed date leaves the binding as a signal and not through one of the widgets passed in, so
  // the test has to listen before it clicks Command7.
  QObject::connect(&binding, &ticket::PluginPageBinding::FixedDateChosen,
                   [&fixedDate](const QString& date) { fixedDate = date; });
  command1.click();
  EXPECT_EQ(pathBox.text(), path);
  EXPECT_EQ(list.count(), 10);
  EXPECT_EQ(list.item(9)->text(), QString::fromUtf8("社名切り替え:---> 可能"));
  EXPECT_EQ(comment.toPlainText(), QStringLiteral("line one\nline two"));
  EXPECT_EQ(preview.Combo1()->count(), 2);
  EXPECT_EQ(filterSeen, ticket::PluginFileFilter());

  // Replaced before the click, since the real dialog is modal and would hold the test until
  // someone answered it.
  binding.page().dateDialog = [](QWidget*, ZoD4Ori::DateRecord& date) {
    date.Year = 2026;
    date.Month = 12;
    date.Day = 9;
    return 1;
  };
  command7.click();
  // Day 9 comes out as `09`, which the padded month 12 alone would not show.
  EXPECT_EQ(fixedDate, QStringLiteral("2026/12/09"));

  // Loading the saved plugin at start-up goes through the same SetPlgin.
  EXPECT_EQ(binding.SetPlgin(path), 2);
  // The click loaded two companies and the direct call added the same two again, as in the test of
  // the page without widgets.
  EXPECT_EQ(preview.Combo1()->count(), 4);

  // Clearing is checked on the path, the property list and the remarks; the company list is not
  // part of this check.
  command11.click();
  EXPECT_TRUE(pathBox.text().isEmpty());
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(comment.toPlainText().isEmpty());
}

}  // namespace
