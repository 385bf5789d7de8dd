#include "controls/message_box_feedback.h"

#include "core/translations.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

namespace {

// A message box grows with its text and is never cut by the window system: a list of
// thousands of problems made a box far taller than the screen, its OK button out of
// reach. The text is cut to what the screen holds, with the count of lines left out,
// and a word wider than the box (a long path, a line of a binary file) is shortened
// in its middle.
QString FittedText(const QString& text, const QFont& font, const QRect& screen) {
  const QFontMetrics metrics(font);
  // Where the box wraps its text: it grows to half the screen's width (500 pixels at
  // most) before it wraps, less its icon and margins. A word wider than that is cut.
  const int wrap = std::max(150, std::min(screen.width() / 2, 500) - 120);
  const auto heightOf = [&metrics, wrap](const QString& line) {
    return line.isEmpty() ? metrics.lineSpacing()
                          : metrics.boundingRect(QRect(0, 0, wrap, 1 << 20), Qt::TextWordWrap, line).height();
  };
  // The title bar, the icon's margins and the button row.
  const int tallest = std::max(metrics.lineSpacing() * 4, screen.height() - 220);
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  const QStringList lines = text.split(breaks);
  QStringList shown;
  int height = 0;
  qsizetype k = 0;
  for (; k < lines.size(); ++k) {
    QStringList words = lines.at(k).split(QLatin1Char(' '));
    for (QString& word : words)
      if (metrics.horizontalAdvance(word) > wrap) word = metrics.elidedText(word, Qt::ElideMiddle, wrap);
    const QString line = words.join(QLatin1Char(' '));
    // Room is kept for the line that says how many more there are.
    const int room = tallest - height - (k + 1 < lines.size() ? metrics.lineSpacing() * 2 : 0);
    const int lineHeight = heightOf(line);
    if (lineHeight > room) {
      // One line taller than the room left (a list of thousands of numbers): as many of
      // its words as fit.
      qsizetype fit = 0;
      for (qsizetype low = 1, high = words.size() - 1; low <= high;) {
        const qsizetype middle = (low + high) / 2;
        if (heightOf(QStringList(words.mid(0, middle)).join(QLatin1Char(' ')) + QStringLiteral(" \u2026")) <= room) {
          fit = middle;
          low = middle + 1;
        } else {
          high = middle - 1;
        }
      }
      if (fit > 0) {
        shown << QStringList(words.mid(0, fit)).join(QLatin1Char(' ')) + QStringLiteral(" \u2026");
        ++k;
      }
      break;
    }
    height += lineHeight;
    shown << line;
  }
  if (k < lines.size()) {
    while (!shown.isEmpty() && shown.last().trimmed().isEmpty()) shown.removeLast();
    const qsizetype left = std::count_if(lines.begin() + k, lines.end(),
                                         [](const QString& line) { return !line.trimmed().isEmpty(); });
    if (left > 0) shown << QString() << Tr("texts.pbn_andmore").arg(left);
  }
  return shown.join(QLatin1Char('\n'));
}

int Show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault) {
  QMessageBox box(icon, title, QString(), buttons, parent);
  // Texts quote files and pages: a line that looks like markup is shown as it stands.
  box.setTextFormat(Qt::PlainText);
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  box.setText(screen ? FittedText(text, box.font(), screen->availableGeometry()) : text);
  if (byDefault != QMessageBox::NoButton) box.setDefaultButton(byDefault);
  return box.exec();
}

}  // namespace

QString MessageBoxFeedback::Title(const QString& caption) const {
  return caption.isEmpty() ? QApplication::applicationName() : caption;
}

void MessageBoxFeedback::Information(const QString& text, const QString& caption) {
  Show(parent_, QMessageBox::Information, Title(caption), text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxFeedback::Warning(const QString& text, const QString& caption) {
  Show(parent_, QMessageBox::Warning, Title(caption), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxFeedback::YesNo(const QString& text, const QString& caption) {
  return Show(parent_, QMessageBox::Question, Title(caption), text, QMessageBox::Yes | QMessageBox::No,
              QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxFeedback::RetryCancel(const QString& text, const QString& caption) {
  return Show(parent_, QMessageBox::Warning, Title(caption), text, QMessageBox::Retry | QMessageBox::Cancel,
              QMessageBox::Retry) == QMessageBox::Retry;
}
