// Draws the card pictures the program embeds and writes them, with the resource
// list that names them, into the folder given on the command line.
//
//   card_art OUTPUT_FOLDER
//
// Files: DECK4.png (the strip, 95 pixels high, 75 cells of 71), DECK4X3.png (the
// same strip at three times the resolution, for large zooms and dense screens),
// C<rank><suit>.png (sixty faces of 200 x 306, rank from "VX23456789TJQKA"),
// CBACK.png (the back) and CHKBOX.png (grid check boxes), listed in cards.qrc
// under the prefix "/cards".
#include "card_painter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr char kRankChars[] = "VX23456789TJQKA";
constexpr char kSuitLetters[] = "CDHS";
constexpr int kStripCells = 75;

QImage PaintStrip(int scale) {
  const QSizeF cell = DesignSize(FaceLayout::Strip);
  QImage strip(int(cell.width()) * kStripCells * scale, int(cell.height()) * scale, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  for (int suit = 0; suit < 4; ++suit) {
    for (int rank = 0; rank < 15; ++rank) {
      p.save();
      p.scale(scale, scale);
      p.translate(cell.width() * (15 * suit + rank), 0);
      PaintFace(p, FaceLayout::Strip, suit, rank);
      p.restore();
    }
  }
  return strip;
}

QImage PaintPictureFace(int suit, int rank) {
  const QSizeF size = DesignSize(FaceLayout::Picture);
  QImage face(int(size.width()), int(size.height()), QImage::Format_ARGB32);
  face.fill(Qt::transparent);
  QPainter p(&face);
  PaintFace(p, FaceLayout::Picture, suit, rank);
  return face;
}

bool Save(const QImage& image, const QDir& dir, const QString& name, QStringList& written) {
  if (!image.save(dir.filePath(name), "PNG")) {
    std::fprintf(stderr, "card_art: cannot write %s\n", qPrintable(dir.filePath(name)));
    return false;
  }
  written << name;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Text is drawn through the font database, which needs a GUI application;
  // the offscreen platform lets the build run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: card_art OUTPUT_FOLDER\n");
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "card_art: cannot create %s\n", argv[1]);
    return 1;
  }

  QStringList written;
  bool ok = Save(PaintStrip(1), dir, QStringLiteral("DECK4.png"), written) &&
            Save(PaintStrip(3), dir, QStringLiteral("DECK4X3.png"), written);
  for (int suit = 0; ok && suit < 4; ++suit)
    for (int rank = 0; ok && rank < 15; ++rank)
      ok = Save(PaintPictureFace(suit, rank), dir,
                QStringLiteral("C%1%2.png").arg(QChar(kRankChars[rank])).arg(QChar(kSuitLetters[suit])),
                written);
  ok = ok && Save(PaintBack(), dir, QStringLiteral("CBACK.png"), written) &&
       Save(PaintCheckBoxes(), dir, QStringLiteral("CHKBOX.png"), written);
  if (!ok) return 1;

  QFile qrc(dir.filePath(QStringLiteral("cards.qrc")));
  if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    std::fprintf(stderr, "card_art: cannot write cards.qrc\n");
    return 1;
  }
  QTextStream out(&qrc);
  out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/cards\">\n";
  for (const QString& name : written) out << "  <file>" << name << "</file>\n";
  out << "</qresource>\n</RCC>\n";
  return 0;
}
