// The HTML score view of a deal: the results page an event's file carried, shown
// as a page that loads nothing and follows no link, with the followed player's
// entry in red.
#pragma once

#include <QTextBrowser>

// Marks Name (compared without case) in the text of Html: the text between the
// nearest ">" before its first appearance in the page's text and the next "<" after
// it is wrapped in a red span. A name that appears only inside a tag (an attribute,
// a comment) is not marked, so the page's markup stays whole; an empty name or one
// the text does not hold leaves Html unchanged.
QString MarkFollowedPlayer(const QString& Html, const QString& Name);

// Script blocks taken out: the view runs none, and their text is no part of the page.
QString WithoutScripts(const QString& Html);

// The view: every resource it is asked for (pictures, style sheets, pages behind
// links, local or remote) is refused, and links are not followed.
class TScoreBrowser : public QTextBrowser {
 public:
  explicit TScoreBrowser(QWidget* parent = nullptr);
  QVariant loadResource(int type, const QUrl& name) override;
  // The addresses the page asked for, for the record; none was loaded.
  QList<QUrl> Refused;
};
