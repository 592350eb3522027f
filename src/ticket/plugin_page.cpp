// Loading a ticket plugin into the options page and the control panel's company list.
#include "plugin_page.h"

#include <QComboBox>

#include "platform_ui/message_box.h"

namespace ticket {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Only exactly 1 counts as possible; any other value, 2 included, reads as not possible.
QString Possible(qint32 flag) { return Utf8(flag == 1 ? "---> 可能" : "---> 不可"); }

}  // namespace

// Builds the property lines in display order: six for a plugin that prints no barcode, ten for one
// that does.
QStringList PlgInfoLines(const ticket_plugin::PlgInfo& info) {
  QStringList lines{
      Utf8("日付の印字 ") + Possible(info.DatePrint),
      Utf8("時刻の印字 ") + Possible(info.TimePrint),
      Utf8("系統番号の印字 ") + Possible(info.RoutePrint),
      Utf8("停名の印字 ") + Possible(info.StopNamePrint),
      Utf8("バーコード印字 ") + Possible(info.BarcodePrint),
  };
  if (info.BarcodePrint == 1) {
    lines << Utf8("バーコード本数 ---> ") + QString::number(info.BarcodeCount)
          << Utf8("バーコード系統方式 ") +
                 Utf8(info.BarcodeRouteMethod == 1 ? "---> 連番式" : "---> 系統番号＋往復フラグ")
          << Utf8("設定可能な系統範囲 ---> 1 ～ ") + QString::number(info.HighestRoute)
          << Utf8("停留所認識範囲 ---> ") + QString::number(info.StopRangeFrom) + Utf8(" ～ ") +
                 QString::number(info.StopRangeTo);
  }
  // Any value from 1 up means that switching is offered, so it is reduced to 1 or 0 for Possible,
  // which would show 2 as not possible.
  lines << Utf8("社名切り替え:") + Possible(info.CompanySwitching >= 1 ? 1 : 0);
  return lines;
}

// Month and day are padded to two digits: year 2024, month 3, day 5 gives 2024/03/05.
QString FixedDateText(const ZoD4Ori::DateRecord& date) {
  return QStringLiteral("%1/%2/%3")
      .arg(date.Year)
      .arg(date.Month, 2, 10, QLatin1Char('0'))
      .arg(date.Day, 2, 10, QLatin1Char('0'));
}

// Label and pattern each end in a NUL, and one more NUL ends the list. The NULs are appended one
// by one because a C string handed to Utf8 would end at the first of them.
QString PluginFileFilter() {
  QString filter = Utf8("整理券プラグイン(*.4SP)");
  filter += QChar(0);
  filter += QStringLiteral("*.4SP");
  filter += QChar(0);
  filter += QChar(0);
  return filter;
}

QString PluginFileTitle() { return Utf8("プラグインの選択"); }
QString PluginLoadErrorTitle() { return Utf8("プラグインロードエラー"); }
QString PluginLoadErrorText() {
  return Utf8("指定したファイルはプラグインでないか、内容が不正です");
}

// Both dialogs are called through members that get their defaults here, so ChoosePlugin and
// ChooseFixedDate name no particular dialog.
PluginPage::PluginPage(PluginPageView& view, PreviewTarget& preview)
    : dateDialog(ZoD4Ori::Call_dlg111),
      showCritical([](QWidget* owner, const QString& title, const QString& text) {
        platform_ui::ShowMessage(owner, text, QMessageBox::Critical, title);
      }),
      view_(view),
      preview_(preview) {}

// Returns 2 when the plugin was read and 0 otherwise. The preview is touched only after the
// information was read, so a failure leaves its size and company list as they were.
qint32 LoadPluginIntoPreview(const QString& path, PreviewTarget& preview,
                             ticket_plugin::PlgInfo& info) {
  if (path.isEmpty()) return 0;
  if (ZoD4Ori::Rz4_GetPlgInfo(path, info) == 0) return 0;
  preview.SetPreviewSize(QSize(info.PreviewWidth, info.PreviewHeight));
  if (info.CompanySwitching >= 1) ZoD4Ori::Rz4_SetCorpAddList(path, preview.CompanyList());
  return 2;
}

// Passes on the 0 or 2 of the load. The comment and property lines change only after success, so a
// refused file leaves the page showing what it showed before.
qint32 PluginPage::SetPlgin(const QString& path) {
  ticket_plugin::PlgInfo info{};
  if (LoadPluginIntoPreview(path, preview_, info) == 0) return 0;
  ZoD4Ori::Rz4_SetPlgComment(path, view_.PluginCommentBox());
  view_.SetPropertyLines(PlgInfoLines(info));
  return 2;
}

// Fills the same page fields as SetPlgin but leaves the preview and its company list alone, and
// returns without a message when the file cannot be read.
void PluginPage::ShowOnPage(const QString& path) {
  ticket_plugin::PlgInfo info{};
  if (path.isEmpty() || ZoD4Ori::Rz4_GetPlgInfo(path, info) == 0) return;
  ZoD4Ori::Rz4_SetPlgComment(path, view_.PluginCommentBox());
  view_.SetPropertyLines(PlgInfoLines(info));
}

void PluginPage::ChoosePlugin() {
  const QString path = view_.Rz3FileDlg(PluginFileFilter(), PluginFileTitle());
  // The list is cleared before loading because SetPlgin fills it only for a plugin that offers
  // company switching; otherwise the names of the previous plugin would stay.
  if (QComboBox* companies = preview_.CompanyList()) companies->clear();
  if (SetPlgin(path) == 2) {
    view_.SetPluginPathText(path);
  } else {
    showCritical(view_.OptionsWindow(), PluginLoadErrorTitle(), PluginLoadErrorText());
  }
}

void PluginPage::ChooseFixedDate() {
  ZoD4Ori::DateRecord date{};
  // A result of 0 from the dialog leaves the date shown on the page unchanged.
  if (dateDialog(view_.OptionsWindow(), date) == 0) return;
  view_.SetFixedDateText(FixedDateText(date));
}

// Empties the path, property lines and comment on the page; the preview and the company list are
// not changed.
void PluginPage::ClearPlugin() {
  view_.SetPluginPathText(QString());
  view_.SetPropertyLines({});
  view_.ClearPluginComment();
}

}  // namespace ticket
