// The view of a deal's HTML comment. The HTML comes from the deal file, which may
// come from anyone: the view loads nothing the page names (no images, style
// sheets or pages, from the network or from files) and follows no link; it only
// lays out the text it was given.
#pragma once

#include <QTextBrowser>

class TCommentView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TCommentView(QWidget* Parent = nullptr);

  // Every resource the page asks for is answered with nothing. The answer is an
  // empty value rather than no value: with no value the document would go and read
  // a local file itself.
  QVariant loadResource(int Type, const QUrl& Name) override;

  // How many resources the page asked for since the last page was set.
  int RefusedResources() const { return refused_; }
  void ShowPage(const QString& Page);

 private:
  int refused_ = 0;
};
