#include "mainwindow/screen_pdf.h"

#include "core/translations.h"
#include "core/whole_file.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

bool WriteScreenPdf(const QImage& Picture, const QString& FileName, QPageSize::PageSizeId PageSize,
                    QString& Reason) {
  if (Picture.isNull() || Picture.width() <= 0 || Picture.height() <= 0) {
    Reason = Tr("texts.sp_nopicture");
    return false;
  }
  // The page is made in memory and written in one piece, so that a short write (a full
  // disk) is seen: the PDF writer itself reports no write errors.
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Quorbel"));
    writer.setTitle(QStringLiteral("Quorbel"));
    writer.setResolution(600);
    // The margins are ours: the page layout's own would shrink the painter's page.
    writer.setPageLayout(
        QPageLayout(QPageSize(PageSize), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Inch));
    QPainter painter;
    if (!painter.begin(&writer)) {
      Reason = Tr("texts.sp_nostart");
      return false;
    }
    const double margin = 0.75 * writer.resolution();
    const double width = writer.width() - 2 * margin, height = writer.height() - 2 * margin;
    const double scale = std::min(width / Picture.width(), height / Picture.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(margin, margin, Picture.width() * scale, Picture.height() * scale), Picture);
    painter.end();
  }
  return SaveBytesWhole(pdf, FileName, Reason);
}
