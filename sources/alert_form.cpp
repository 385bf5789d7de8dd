/*
 * A non-modal two-column grid under a fixed header row: column 0 holds an alert's reference "(n)",
 * column 1 the explanation the user types. AddAlert writes alert n into row n. RemoveAlert empties
 * a row by matching the start of its reference. Texts reads the numbers back out of the
 * references.
 */
#include "sources/alert_form.h"

#include "controls/bridge_grid.h"
#include "controls/form_texts.h"
#include "core/translations.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TAlertForm::TAlertForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("AlertForm"));
  SetTitleId(this, "AlertForm.Caption");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  AlertBox = new TBridgeGrid(this);
  AlertBox->setObjectName(QStringLiteral("AlertBox"));
  SetHintId(AlertBox, "AlertForm.AlertBox.Hint");
  AlertBox->SetFont(TFont(QStringLiteral("Verdana"), 10, 0x000000));
  layout->addWidget(AlertBox);
  resize(300, 180);
  InitAlerts();
  // The column titles are set again whenever the language changes, beyond the first setting in
  // InitAlerts.
  KeepTranslated(this, [this] {
    AlertBox->SetCells(0, 0, Tr("AlertForm.ColRef"));
    AlertBox->SetCells(1, 0, Tr("AlertForm.ColAlert"));
  });
}

void TAlertForm::InitAlerts() {
  AlertBox->SetColCount(2);
  AlertBox->SetRowCount(5);
  AlertBox->SetFixedRows(1);
  AlertBox->SetCells(0, 0, Tr("AlertForm.ColRef"));
  AlertBox->SetCells(1, 0, Tr("AlertForm.ColAlert"));
  for (int r = 1; r < 5; ++r) {
    AlertBox->SetCells(0, r, QString());
    AlertBox->SetCells(1, r, QString());
  }
  AlertBox->SetColWidths(0, 30);
  // The explanation column gets the width left beside the 30 pixel reference column, but at least
  // 60 pixels.
  AlertBox->SetColWidths(1, std::max(60, width() - 65));
  AlertBox->SetEditing(true);
}

void TAlertForm::AddAlert(int n, const QString& ref) {
  // The grid grows to n+1 rows but never below 5, so alert n always lands in row n.
  AlertBox->SetRowCount(std::max(n + 1, 5));
  AlertBox->SetCells(0, n, ref);
  AlertBox->SetCells(1, n, QString());
  AlertBox->SetCurrentCell(1, n);
  show();
  raise();
  AlertBox->setFocus();
}

void TAlertForm::RemoveAlert(const QString& ref) {
  for (int r = 1; r < AlertBox->RowCount(); ++r) {
    // An empty ref matches nothing. Otherwise the first row whose reference starts with ref is
    // emptied, and the row count drops by one, never below 2.
    if (!ref.isEmpty() && AlertBox->Cells(0, r).startsWith(ref)) {
      AlertBox->SetCells(0, r, QString());
      AlertBox->SetCells(1, r, QString());
      AlertBox->SetRowCount(std::max(AlertBox->RowCount() - 1, 2));
      return;
    }
  }
}

std::map<int, QString> TAlertForm::Texts() const {
  std::map<int, QString> texts;
  for (int r = 1; r < AlertBox->RowCount(); ++r) {
    const QString ref = AlertBox->Cells(0, r);
    // The number between the first and last characters is parsed: "(12)" gives 12, while "(x)" and
    // anything of two characters or fewer are skipped.
    if (ref.size() > 2) {
      bool ok = false;
      const int n = ref.mid(1, ref.size() - 2).toInt(&ok);
      if (ok) {
        texts[n] = AlertBox->Cells(1, r);
      }
    }
  }
  return texts;
}

void TAlertForm::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape ends the window with result 11.
    done(11);
    return;
  }
  QDialog::keyReleaseEvent(event);
}
