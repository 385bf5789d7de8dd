#include "mainwindow/score_html.h"

#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// Where Needle first appears in the text of Html (outside every tag and comment), -1
// when it does not.
qsizetype FindInText(const QString& Html, const QString& Needle) {
  if (Needle.isEmpty()) return -1;
  qsizetype i = 0;
  const qsizetype n = Html.size();
  while (i < n) {
    if (Html.at(i) == QLatin1Char('<')) {
      if (Html.mid(i, 4) == QStringLiteral("<!--")) {
        const qsizetype end = Html.indexOf(QStringLiteral("-->"), i + 4);
        if (end < 0) return -1;
        i = end + 3;
        continue;
      }
      // Inside a tag: quoted attribute values may hold ">".
      QChar quote;
      ++i;
      while (i < n) {
        const QChar c = Html.at(i);
        if (!quote.isNull()) {
          if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
          quote = c;
        } else if (c == QLatin1Char('>')) {
          break;
        }
        ++i;
      }
      ++i;
      continue;
    }
    // A run of text up to the next tag.
    qsizetype end = Html.indexOf(QLatin1Char('<'), i);
    if (end < 0) end = n;
    const qsizetype at = Html.mid(i, end - i).indexOf(Needle, 0, Qt::CaseInsensitive);
    if (at >= 0) return i + at;
    i = end;
  }
  return -1;
}

}  // namespace

QString MarkFollowedPlayer(const QString& Html, const QString& Name) {
  const QString name = Name.trimmed();
  if (name.isEmpty()) return Html;
  qsizetype at = FindInText(Html, name);
  qsizetype length = name.size();
  if (at < 0) {
    // A name with "&" or "<" stands escaped in the page.
    const QString escaped = name.toHtmlEscaped();
    if (escaped == name) return Html;
    at = FindInText(Html, escaped);
    length = escaped.size();
    if (at < 0) return Html;
  }
  const qsizetype open = Html.lastIndexOf(QLatin1Char('>'), at);
  const qsizetype start = open < 0 ? 0 : open + 1;
  qsizetype end = Html.indexOf(QLatin1Char('<'), at + length);
  if (end < 0) end = Html.size();
  return Html.left(start) + QStringLiteral("<span style=\"color: red\">") + Html.mid(start, end - start) +
         QStringLiteral(" </span>") + Html.mid(end);
}

QString WithoutScripts(const QString& Html) {
  static const QRegularExpression script(
      QStringLiteral("<script\\b[^>]*>.*?(</script\\s*>|$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  QString out = Html;
  out.remove(script);
  return out;
}

TScoreBrowser::TScoreBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
}

QVariant TScoreBrowser::loadResource(int type, const QUrl& name) {
  Refused.append(name);
  // Not an empty answer: the document would then read a local file itself. A blank
  // picture or text stands in for whatever was asked.
  if (type == QTextDocument::ImageResource) {
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
  }
  return QStringLiteral(" ");
}
