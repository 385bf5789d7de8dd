#include "mainwindow/solver.h"

#include "core/bridge_types.h"

#include <QCloseEvent>
#include <QShowEvent>

TSolver* Solver = nullptr;

TSolver::TSolver(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Solver");
  Solver = this;
  FormCreate();
}

TSolver::~TSolver() {
  if (Solver == this) Solver = nullptr;
}

void TSolver::FormCreate() {
  resize(1024, 720);
}

void TSolver::FormShow() {
  setWindowTitle("Quorbel " + ProgramVersion);
}

void TSolver::FormClose() {}

void TSolver::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    FormShow();
  }
}

void TSolver::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}
