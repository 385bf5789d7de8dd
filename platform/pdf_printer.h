// The PDF printer: Qt's own PDF output at 600 dots per inch, the resolution the print
// layouts assume (ScreenToPrinter). Always present, whatever printers the system has.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <memory>

class QPainter;
class QPdfWriter;

namespace platform {

// Why the last BeginDoc or EndDoc failed; the windows' layers put it in words.
enum class TPdfFailure { None, AlreadyPrinting, NoFileName, CannotWrite };

class TPdfPrinter {
 public:
  static constexpr int kResolution = 600;

  explicit TPdfPrinter(QString FileName = {});
  ~TPdfPrinter();  // ends a document still open, so the file is complete
  TPdfPrinter(const TPdfPrinter&) = delete;
  TPdfPrinter& operator=(const TPdfPrinter&) = delete;

  // Settings take effect at the next BeginDoc.
  void SetFileName(const QString& FileName) { fileName_ = FileName; }
  QString FileName() const { return fileName_; }
  void SetTitle(const QString& Title) { title_ = Title; }
  void SetPageSize(const QPageSize& Size) { pageSize_ = Size; }
  void SetOrientation(QPageLayout::Orientation Orientation) { orientation_ = Orientation; }

  // Starts a document on its first page. False when no file is named or the file
  // cannot be written; Failure then says why and nothing is open.
  bool BeginDoc();
  // False outside a document.
  bool NewPage();
  // Finishes and closes the file; false when nothing was open or writing failed.
  bool EndDoc();

  bool Printing() const { return painter_ != nullptr; }
  // The page's painter in dots; null outside a document.
  QPainter* Canvas() const { return painter_.get(); }
  // The printable area in dots.
  int PageWidth() const;
  int PageHeight() const;
  TPdfFailure Failure() const { return failure_; }

 private:
  QString fileName_;
  QString title_;
  QPageSize pageSize_{QPageSize::A4};
  QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  TPdfFailure failure_ = TPdfFailure::None;
};

}  // namespace platform
