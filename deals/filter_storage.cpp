/*
 * Owns the global row lists and supplies each category's English row labels.
 * FillCategoryLabelLists passes those labels through a translator into CategoryLabelLists as
 * quoted, comma-separated text. SplitDDBiddingLabels then reads the double-dummy bidding text back
 * into DDBiddingLabels, falling back to English label by label.
 */
#include "deals/filter_storage.h"

// Each entry owns its list and each list owns its rows; an entry stays null until the report
// builds it.
std::array<std::unique_ptr<TFilterList>, FilterCodeCount> FilterStorage;

// Resetting an entry destroys its rows with its list; StorageReady is then false until
// SetupStorage runs.
void FreeFilterLists() {
  for (auto& list : FilterStorage) list.reset();
}

namespace {

// Gives 23 labels: "Par was bid", then the 11 kinds after "We " and the same 11 after "They ", so
// index 1 is "We missed partial" and index 12 "They missed partial".
QStringList DDBiddingEnglish() {
  static const char* const kinds[] = {
      "missed partial",       "missed game",         "missed small slam",      "missed grand slam",
      "missed best contract", "overbid - undoubled", "overbid - doubled",      "missed sacrifice",
      "wrong-side contract",  "missed double",       "doubled making contract"};
  QStringList labels{QStringLiteral("Par was bid")};
  for (const char* side : {"We ", "They "})
    for (const char* kind : kinds) labels << QLatin1String(side) + QLatin1String(kind);
  return labels;
}

// Each text is read as UTF-8.
QStringList Labels(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) list << QString::fromUtf8(t);
  return list;
}

}  // namespace

// The label order is the row order, so the first label is row 'A' in FilterCodes; codes without a
// case give an empty list.
QStringList EnglishCategoryLabels(tFilterCode Code) {
  switch (Code) {
    case tfcWho: return Labels({"We Open", "They Open", "Pass Out"});
    case tfcScores: return Labels({"With scores", "Without scores"});
    case tfcDeclarer: return Labels({"We Declare", "They Declare"});
    case tfcPGS: return Labels({"Partial bid", "Game bid", "Slam bid"});
    case tfcMade: return Labels({"Contract Made", "Contract Defeated"});
    case tfcDbl: return Labels({"Undoubled", "I double", "Partner doubles", "They double"});
    case tfcIMPs: return Labels({"IMPs", "Match Points"});
    case tfcWhere: return Labels({"Master Bridge Club", "BBO Tournament", "Team Game", "Other"});
    case tfcOpens: return Labels({"I open", "Partner opens", "LHO opens", "RHO opens"});
    case tfcBids:
      return Labels({"Passout", "1!c", "1!d", "1!h", "1!s", "1!N", "2!c", "2!d", "2!h", "2!s", "2!N",
                     "3 level", "4 level & up"});
    case tfcOpenPos:
      return Labels(
          {"Open in 1st Position", "Open in 2nd Position", "Open in 3rd Position", "Open in 4th Position"});
    case tfcVul: return Labels({"We NV vs. NV", "We NV vs. Vul", "We Vul vs. NV", "We Vul vs Vul"});
    case tfcDecVul:
      return Labels(
          {"Declarer NV vs. NV", "Declarer NV vs. Vul", "Declarer Vul vs. NV", "Declarer Vul vs Vul"});
    case tfcFinalDec:
      return Labels({"Passout", "I declare", "Partner declares", "LHO declares", "RHO declares"});
    case tfcContract:
      return Labels({"Passout", "< 1!N", "1!N", "2 level", "3 suit", "3!N", "4 minor", "4 Major", "4!N",
                     "5 minor", "5 Major", "5!N", "6 level", "7 level"});
    case tfcResult:
      return Labels({"Down 3+", "Down 2", "Down 1", "Made", "1 overtrick", "2 overtricks", "3+ overtricks"});
    case tfcOC: return Labels({"I overcall", "Partner overcalls", "LHO overcalls", "RHO overcalls"});
    case tfcOCType:
      return Labels({"No overcall", "Suit overcall", "Jump suit overcall", "Double jump+ suit overcall",
                     "NT overcall", "Jump NT overcall", "Double jump+ NT overcall", "Cue bid", "Jump cue bid",
                     "Double jump + cue bid", "Non-penalty double", "Penalty double"});
    case tfcOCDec:
      return Labels(
          {"They O.C./We declare", "They O.C./They declare", "We O.C./We declare", "We O.C./They declare"});
    case tfcSeat:
      return Labels({"Sandwich overcalls", "Balancing seat overcalls", "Unpassed hand overcalls",
                     "Passed hand overcalls"});
    case tfcLeadSuit: return Labels({"!N Contracts", "Suit Contracts"});
    case tfcDDLead: return Labels({"No play records", "Opening lead was DD", "Opening lead not DD"});
    case tfcLeadNT: return Labels({"Non-trump leads", "Trump leads"});
    case tfcLen: return Labels({"Singleton", "Doubleton", "3", "4", "5+"});
    case tfcLeadType:
      return Labels({"Honor from Ace high sequence", "Other high sequence", "Other touching honors",
                     "Interior sequence", "Other A leads", "Other K leads", "Other Q leads", "Other J leads",
                     "Low from A", "Low from K", "Low from Q", "Low from J", "Other"});
    case tfcOurResult:
      return Labels({"Our actual result > par", "Our actual result = par", "Our actual result = par +-10",
                     "Our actual result < par"});
    case tfcDDBidding: return DDBiddingEnglish();
    case tfcDDPlay: return Labels({"Passout", "Played to DD result", "We underplay DD", "They underplay DD"});
    default: return {};
  }
}

// Every code is written, so a code without English labels gets empty text, which CategoryRowLabels
// takes as no translated list. Example: a translation He said "hi" is stored as "He said ""hi"""
// in quotes.
void FillCategoryLabelLists(const std::function<QString(const QString&)>& Translate) {
  for (int code = 0; code < FilterCodeCount; ++code) {
    QStringList quoted;
    for (const QString& label : EnglishCategoryLabels(tFilterCode(code))) {
      // A null Translate keeps the English text.
      QString text = Translate ? Translate(label) : label;
      // A quote inside a label is doubled, as the list reader expects.
      text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
      quoted << QLatin1Char('"') + text + QLatin1Char('"');
    }
    CategoryLabelLists[size_t(code)] = quoted.join(QLatin1Char(','));
  }
  // Run last so DDBiddingLabels follows the text just written.
  SplitDDBiddingLabels();
}

// A list with 20 entries leaves labels 20 to 22 in English, and an empty entry also keeps its
// English text.
void SplitDDBiddingLabels() {
  QString text = CategoryLabelLists[tfcDDBidding];
  text.replace(QStringLiteral(" , "), QStringLiteral(","));
  // An empty text gives no parts, so all 23 labels fall back to English.
  const QStringList parts = text.isEmpty() ? QStringList() : SplitDelimitedText(text, QChar(','));
  const QStringList english = DDBiddingEnglish();
  for (int i = 0; i < english.size(); ++i) {
    const QString label = i < parts.size() ? parts.at(i) : QString();
    DDBiddingLabels[size_t(i)] = label.isEmpty() ? english.at(i) : label;
  }
}
