/*
 * One report state for the whole run, made on its first call.
 */
#include "deals/report_state.h"

TReportState& ReportState() {
  static TReportState state;
  return state;
}
