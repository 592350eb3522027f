// The ticket plugin on the options dialog's page 5: loading a plugin (SetPlgin), its property
// list and remarks, the fixed date and the clear button.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "ticket_plugin/plg_info.h"
#include "zod4ori/ticket_host.h"

class QComboBox;
class QWidget;

namespace ticket {

// The controls of page 5 that the handlers read and write; the options dialog provides them.
class PluginPageView {
 public:
  virtual ~PluginPageView() = default;
  // The options window, owner of every dialog the page opens.
  virtual QWidget* OptionsWindow() = 0;
  // txtSeiriPlgDir, the setting SeiriPlgFile.
  virtual QString PluginPathText() const = 0;
  virtual void SetPluginPathText(const QString& path) = 0;
  // List1: emptied and filled with these lines (none empties it).
  virtual void SetPropertyLines(const QStringList& lines) = 0;
  // txtPlginComment, which the host writes the remarks into.
  virtual QWidget* PluginCommentBox() = 0;
  virtual void ClearPluginComment() = 0;
  // Label10, the setting SeiriFixedDate.
  virtual void SetFixedDateText(const QString& text) = 0;
  // The file dialog of the resource library, owned by the options window, mode 0, an empty
  // initial name; `filter` holds description NUL pattern NUL pairs and one more NUL. Returns the
  // chosen path, empty when none.
  virtual QString Rz3FileDlg(const QString& filter, const QString& title) = 0;
};

// The part of the control panel's preview that a loaded plugin changes.
class PreviewTarget {
 public:
  virtual ~PreviewTarget() = default;
  // picSeirikenPrev takes the plugin's preview size.
  virtual void SetPreviewSize(QSize size) = 0;
  // Combo1, the company list.
  virtual QComboBox* CompanyList() = 0;
};

// The ten property lines of List1 for a plugin with barcodes, six without.
QStringList PlgInfoLines(const ticket_plugin::PlgInfo& info);

// "yyyy/mm/dd" of a date record, the form of SeiriFixedDate.
QString FixedDateText(const ZoD4Ori::DateRecord& date);

// The filter and title of the plugin "..." button.
QString PluginFileFilter();
QString PluginFileTitle();

// The load error of the plugin "..." button.
QString PluginLoadErrorTitle();
QString PluginLoadErrorText();

// The part of SetPlgin that needs no options dialog: the plugin at `path` read, the preview sized
// for it and its companies added to the list. 2 when it is loaded, 0 for an empty path or a file
// the host rejects, which changes nothing; `info` takes what was read.
qint32 LoadPluginIntoPreview(const QString& path, PreviewTarget& preview,
                             ticket_plugin::PlgInfo& info);

class PluginPage {
 public:
  PluginPage(PluginPageView& view, PreviewTarget& preview);

  // 2 when the plugin at `path` is loaded; 0 for an empty path or a file the host rejects, which
  // changes nothing.
  qint32 SetPlgin(const QString& path);
  // The other part: the remarks and the property list of the plugin at `path` on page 5, for a
  // page made after the plugin was loaded into the preview.
  void ShowOnPage(const QString& path);

  // The plugin "..." button (Command1): choose a file, empty the company list, load it.
  void ChoosePlugin();
  // "日付選択..." (Command7): pick the fixed date.
  void ChooseFixedDate();
  // The clear button (Command11): no plugin, no properties, no remarks.
  void ClearPlugin();

  // The date dialog and the critical message box; tests replace them.
  std::function<qint32(QWidget* owner, ZoD4Ori::DateRecord& date)> dateDialog;
  std::function<void(QWidget* owner, const QString& title, const QString& text)> showCritical;

 private:
  PluginPageView& view_;
  PreviewTarget& preview_;
};

}  // namespace ticket
