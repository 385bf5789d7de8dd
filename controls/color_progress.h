// The progress indicator of every long operation. Long operations keep the GUI
// thread busy, so the control repaints itself synchronously whenever the whole
// percentage it shows changes, and costs nothing otherwise.
//
// Callers: SetProgress(0), SetMinValue(0), SetMaxValue(steps), then SetProgress
// once per step. Values outside MinValue..MaxValue are clamped.
#pragma once

#include "core/color.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

enum TColorProgressKind : int {
  ckText = 0,
  ckHorizontalBar = 1,
  ckHorRoundBar = 2,
  ckVerticalBar = 3,
  ckVerRoundBar = 4,
  ckPie = 5,
  ckBitmap = 6
};

class TColorProgress : public QWidget {
  Q_OBJECT

 public:
  explicit TColorProgress(QWidget* AOwner = nullptr);
  ~TColorProgress() override;

  int Progress() const { return FProgress; }
  void SetProgress(int Value);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int Value);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int Value);

  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor Value);
  TColor ForeColor() const { return FForeColor; }
  void SetForeColor(TColor Value);
  Qt::BrushStyle ForeStyle() const { return FForeStyle; }
  void SetForeStyle(Qt::BrushStyle Value);
  TColorProgressKind Kind() const { return FKind; }
  void SetKind(TColorProgressKind Value);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool Value);
  // The control keeps its own copy; the caller keeps the picture it passed.
  const QImage& ForeImage() const { return FForeImage; }
  void SetForeImage(const QImage& Value);

  // Trunc(Progress / MaxValue * 100), measured from zero, not from MinValue, so
  // it can pass 100 after MaxValue was lowered below Progress. With MaxValue 0
  // (an operation with nothing to count) it is 0.
  int PercentDone() const;
  bool ImagePrepared() const { return FImagePrepared; }
  int LastPercent() const { return FLastPercent; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void RepaintNow();
  void PaintBar(class QPainter& p, int P);
  void PaintRoundBar(QPainter& p, int P);
  void PaintPie(QPainter& p, int P);
  void PaintBitmap(QPainter& p, int P);
  void PaintPercentText(QPainter& p, int P);

  TColor FBackColor = 0xFFFFFF;
  int FProgress = 0;
  TColor FForeColor = 0;
  Qt::BrushStyle FForeStyle = Qt::SolidPattern;
  QImage FForeImage;
  TColorProgressKind FKind = ckHorizontalBar;
  int FMaxValue = 100;
  int FMinValue = 0;
  bool FShowText = true;
  bool FImagePrepared = false;
  int FLastPercent = 0;
};
