#include "mainwindow/form_switch.h"

#include <array>
#include <utility>

int NextForm = MainForm;

namespace {

std::array<TShowSwitchForm, MainForm> registered;

}  // namespace

void RegisterSwitchForm(int Form, TShowSwitchForm Show) {
  if (Form >= 0 && Form < MainForm) registered[size_t(Form)] = std::move(Show);
}

bool ShowSwitchForm(int Form, QWidget* Main) {
  if (Form < 0 || Form >= MainForm || !registered[size_t(Form)]) {
    NextForm = MainForm;
    return false;
  }
  // A copy: the window may register again while it is shown.
  const TShowSwitchForm show = registered[size_t(Form)];
  show(Main);
  return true;
}
