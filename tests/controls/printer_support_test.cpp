/*
 * Checks that the program's PDF output is registered as the last printer name, only once, and can
 * be made current. With it current, a QPrinter set up for it needs a file name, reports 600 dpi,
 * and writes a file beginning with the PDF header. Once the name list holds only another printer,
 * SetUpPrinter fails even when given a file name. The fixture resets the printer names after each
 * test, so names registered or set in one test do not carry into the next.
 */
#include "controls/printer_support.h"

#include "core/recording_feedback.h"
#include "core/screen_helpers.h"
#include "core/suit_markup_paint.h"
#include "platform/printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

class PrinterSupport : public ::testing::Test {
 protected:
  void TearDown() override { platform::ResetPrinterNames(); }
};

TEST_F(PrinterSupport, TheProgramsPdfOutputComesLastAndIsChosen) {
  RegisterSystemPrinters();
  const QStringList names = platform::PrinterNames();
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(names.last(), platform::kPdfPrinterName);
  EXPECT_EQ(names.count(platform::kPdfPrinterName), 1);
  RecordingFeedback feedback;
  EXPECT_TRUE(SelectPDFPrinter());
  EXPECT_EQ(platform::CurrentPrinterName(), platform::kPdfPrinterName);
}

TEST_F(PrinterSupport, PrintsATestPageThroughQPrinter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("page.pdf");
  RecordingFeedback feedback;
  ASSERT_TRUE(SelectPDFPrinter());
  QPrinter printer;
  // The first call has no file name and must fail; the second call repeats setup on the same
  // printer with a path inside the temporary directory.
  EXPECT_FALSE(SetUpPrinter(printer)) << "the PDF output needs a file name";
  ASSERT_TRUE(SetUpPrinter(printer, file));
  EXPECT_TRUE(IsPDFPrinter(printer));
  EXPECT_EQ(printer.resolution(), 600);
  {
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    // Positions are given in screen units and scaled by ScreenToPrinter, because the printer works
    // at 600 dpi.
    const QRect line(ScreenToPrinter(40), ScreenToPrinter(60), ScreenToPrinter(300), ScreenToPrinter(20));
    EXPECT_GT(DrawMarkupText(painter, line, 0, 0, "4!S 3!H", true, true), 0);
  }
  // The painter's scope has closed by now, and its destructor ends the page, so the file is
  // complete before it is read back.
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST_F(PrinterSupport, NothingCurrentSetsNothingUp) {
  platform::SetPrinterNames({"HP LaserJet"});
  QPrinter printer;
  EXPECT_FALSE(SetUpPrinter(printer, "x.pdf"));
}

}  // namespace
