// The main window.
#pragma once

#include <QMainWindow>

class TSolver : public QMainWindow {
  Q_OBJECT

 public:
  explicit TSolver(QWidget* parent = nullptr);
  ~TSolver() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormClose();
  bool shownOnce_ = false;
};

// The main window once created; other windows and services reach it here.
extern TSolver* Solver;
