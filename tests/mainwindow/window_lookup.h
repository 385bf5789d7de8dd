// Tests find the main window's controls and commands by the objectNames a user's
// translation and the pictures know them by.
#pragma once

#include "mainwindow/solver.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>

// The control of the client area with that name; null when there is none.
inline QWidget* ControlNamed(const TSolver& Window, const QString& Name) {
  QWidget* client = Window.centralWidget();
  if (!client) return nullptr;
  if (client->objectName() == Name) return client;
  return client->findChild<QWidget*>(Name);
}

// The window's command with that name (a menu's own item for a submenu); null when
// there is none.
inline QAction* CommandNamed(const TSolver& Window, const QString& Name) {
  for (QAction* a : Window.actions())
    if (a->objectName() == Name) return a;
  for (QAction* a : Window.menuBar()->actions())
    if (a->objectName() == Name) return a;
  if (auto* menu = Window.menuBar()->findChild<QMenu*>(Name)) return menu->menuAction();
  return nullptr;
}
