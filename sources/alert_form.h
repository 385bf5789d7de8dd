// The alerts window beside the custom dealer: one row per alerted call, its
// reference "(n)" and the explanation the user types.
#pragma once

#include <QDialog>
#include <map>

class TBridgeGrid;

class TAlertForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAlertForm(QWidget* AOwner);

  TBridgeGrid* AlertBox = nullptr;

  // 5 rows, one fixed; no alerts.
  void InitAlerts();
  // Adds row n with the reference, selects its explanation and shows the window.
  void AddAlert(int n, const QString& ref);
  // Empties the row whose reference starts with ref and takes one row away.
  void RemoveAlert(const QString& ref);
  // The explanations by alert number.
  std::map<int, QString> Texts() const;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
};
