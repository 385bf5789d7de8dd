/*
 * Wraps QPdfWriter and QPainter in a begin, pages, end cycle. BeginDoc creates both; NewPage and
 * Canvas work only while the painter exists. EndDoc, or the destructor, ends the painter and
 * releases both, recording any failure in failure_.
 */
#include "platform/pdf_printer.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

namespace platform {

TPdfPrinter::TPdfPrinter(QString FileName) : fileName_(std::move(FileName)) {}

TPdfPrinter::~TPdfPrinter() {
  if (Printing()) EndDoc();
}

bool TPdfPrinter::BeginDoc() {
  // Cleared first, so a successful call leaves no failure over from an earlier one.
  failure_ = TPdfFailure::None;
  if (Printing()) {
    failure_ = TPdfFailure::AlreadyPrinting;
    return false;
  }
  if (fileName_.trimmed().isEmpty()) {
    failure_ = TPdfFailure::NoFileName;
    return false;
  }
  auto writer = std::make_unique<QPdfWriter>(fileName_);
  writer->setResolution(kResolution);
  writer->setTitle(title_);
  writer->setCreator(QStringLiteral("Quorbel"));
  writer->setPageLayout(QPageLayout(pageSize_, orientation_, QMarginsF(0, 0, 0, 0)));
  auto painter = std::make_unique<QPainter>();
  // QPdfWriter opens its file only when painting begins.
  if (!painter->begin(writer.get())) {
    failure_ = TPdfFailure::CannotWrite;
    return false;
  }
  // Stored only after begin succeeded, so a failed BeginDoc leaves Printing() false and frees the
  // writer.
  writer_ = std::move(writer);
  painter_ = std::move(painter);
  return true;
}

bool TPdfPrinter::NewPage() { return Printing() && writer_->newPage(); }

bool TPdfPrinter::EndDoc() {
  if (!Printing()) return false;
  const bool ok = painter_->end();
  painter_.reset();
  writer_.reset();
  // An empty file on disk counts as a failed write even when end reported success.
  if (!ok || QFileInfo(fileName_).size() == 0) {
    failure_ = TPdfFailure::CannotWrite;
    return false;
  }
  return true;
}

int TPdfPrinter::PageWidth() const { return writer_ ? writer_->width() : 0; }

int TPdfPrinter::PageHeight() const { return writer_ ? writer_->height() : 0; }

}  // namespace platform
