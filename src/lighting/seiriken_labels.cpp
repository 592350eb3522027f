// Captions of the ticket-number labels by numbering style, and their stand-in faces.
#include "seiriken_labels.h"

#include <QFont>
#include <QStringList>

namespace lighting {
namespace {

// Full-width forms lie at a fixed distance from ASCII 0x21..0x7E; the space has its own.
QString ToFullWidth(const QString& text) {
  QString wide;
  wide.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u' ') {
      wide += QChar(u'\u3000');
    } else if (u >= 0x21 && u <= 0x7E) {
      wide += QChar(static_cast<char16_t>(u - 0x21 + 0xFF01));
    } else {
      wide += c;
    }
  }
  return wide;
}

}  // namespace

QString SeiriNumberText(int number, bool zeroFill) {
  const QString plain =
      zeroFill ? QStringLiteral("%1").arg(number, 2, 10, QChar(u'0')) : QString::number(number);
  return ToFullWidth(plain);
}

QString NoTicketWord(int style) {
  switch (style) {
    case 2:
    case 3:
      return QStringLiteral("な し");
    case 4:
    case 5:
      return QStringLiteral("無 券");
    case 6:
    case 7:
      return QStringLiteral("券なし");
    case 8:
    case 9:
      return QStringLiteral("券無し");
    default:
      return QString();
  }
}

void SeirikenNumSet(SeiriLabelSet& labels, qint16 style, qint16 zeroFill) {
  SeiriLabel& first = labels[1];
  if (style < 2) {
    first.faceName = kSeiriDigitFace;
  } else {
    first.faceName = kSeiriWordFace;
    first.caption = NoTicketWord(style);
  }
  if (style < 0 || style > 11) return;
  // Even styles (and style 1) count from 0 at label 1; odd ones (and style 0) from 1.
  const bool fromZero = style == 1 || (style >= 2 && style % 2 == 0);
  const int firstNumbered = style < 2 ? 1 : 2;
  const bool fill = zeroFill != 0;
  for (int i = firstNumbered; i <= kLabelCount; ++i) {
    labels[static_cast<size_t>(i)].caption = SeiriNumberText(fromZero ? i - 1 : i, fill);
  }
}

void SetLabelColor(SeiriLabelSet& labels, platform::ColorRef colorRef) {
  for (int i = 1; i <= kLabelCount; ++i) labels[static_cast<size_t>(i)].color = colorRef;
}

void InstallLabelFaces() {
  static const bool installed = [] {
    // A bold sans-serif with even, open digits reads like the printed numerals of a fare panel.
    QFont::insertSubstitutions(kSeiriDigitFace, QStringList{QStringLiteral("Noto Sans CJK JP"),
                                                            QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(kSeiriWordFace, QStringList{QStringLiteral("IPAPGothic"),
                                                           QStringLiteral("Noto Sans CJK JP")});
    return true;
  }();
  (void)installed;
}

}  // namespace lighting
