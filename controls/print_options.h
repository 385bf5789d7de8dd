// A grid's print settings as the forms store them with their layout. No printing code
// reads them; they travel with the grid so that stored settings keep their place.
#pragma once

#include <QString>

struct TPrintOptions {
  QString JobTitle;
  QString SubTitle;
  QString SubSubTitle;
  QString FootNote;
  bool PageLabels = false;
  bool Center = false;
  int LineEvery = 0;
  int Copies = 0;  // stored settings default to 1
  int PreviewPage = 0;
  int FromRow = 0;
  int ToRow = 0;
};
