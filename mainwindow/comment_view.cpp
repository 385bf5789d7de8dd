#include "mainwindow/comment_view.h"

#include <QByteArray>
#include <QTextDocument>
#include <QUrl>

TCommentView::TCommentView(QWidget* Parent) : QTextBrowser(Parent) {
  setObjectName(QStringLiteral("HtmlViewer1"));
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  // No provider may stand in for the view either.
  document()->setResourceProvider([this](const QUrl&) {
    ++refused_;
    return QVariant(QByteArray());
  });
  QPalette pal = palette();
  pal.setColor(QPalette::Base, QColor(0xE3, 0xE3, 0xE3));  // the light 3-D face of the design
  setPalette(pal);
  QFont font(QStringLiteral("Times New Roman"));
  setFont(font);
  document()->setDefaultFont(font);
}

QVariant TCommentView::loadResource(int, const QUrl&) {
  ++refused_;
  return QVariant(QByteArray());
}

void TCommentView::ShowPage(const QString& Page) {
  refused_ = 0;
  setHtml(Page);
}
